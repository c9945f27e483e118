/*
 * Runs ModemLine through a table of what the program writes, split into reads, and checks the
 * replies. A line beginning with AT in either case and ended by CR or LF gets "OK\r\n". A CR LF
 * pair counts as one line end, and other lines get no reply. Each case becomes a separate
 * parameterized test.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "tools/sim/modem.h"

using skyvane::sim::ModemLine;

namespace {

struct ModemCase {
    const char* legend;
    std::vector<std::string> reads;  // what the program wrote, read by read
    std::string answers;
};

const ModemCase ModemCases[] = {
    {"the port search's probe", {"ATV1Q0\r"}, "OK\r\n"},
    {"lower case", {"atz\r"}, "OK\r\n"},
    {"line feed ends a line too", {"AT\n"}, "OK\r\n"},
    {"command split over reads", {"A", "TV1", "Q0", "\r"}, "OK\r\n"},
    {"two commands in one read", {"AT\rATI\r"}, "OK\r\nOK\r\n"},
    {"CR LF is one line end, not an empty command", {"AT\r\n"}, "OK\r\n"},
    {"no line end yet", {"ATV1Q0"}, ""},
    {"not a command", {"HELLO\r"}, ""},
    {"A and T apart", {"A\rT\r"}, ""},
    {"junk in front of AT", {"xAT\r"}, ""},
    {"junk line, then a command", {std::string("\x01\xFF\x00zz\r", 6), "AT\r"}, "OK\r\n"},
    {"a very long line still answered by its start", {"AT" + std::string(5000, 'X') + "\r"}, "OK\r\n"},
    {"the program's TMC bytes", {"\xFF\x53\x78\x78\x53"}, ""},
};

// A fixture with no setup of its own; it only lets the cases in ModemCases run as parameterized
// tests.
class ModemAnswers : public ::testing::TestWithParam<ModemCase> {};

}  // namespace

TEST_P(ModemAnswers, OkToEachCommandLine) {
    ModemLine modem;
    std::string answers;
    for (const auto& read : GetParam().reads) answers += modem.receive(read);
    EXPECT_EQ(answers, GetParam().answers);
}

// Test names may hold only letters, digits and underscores, so every other character in a legend
// becomes '_'.
INSTANTIATE_TEST_SUITE_P(Lines, ModemAnswers, ::testing::ValuesIn(ModemCases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.legend; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});
