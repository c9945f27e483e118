// The replay of each sample must be the checked-in golden file, byte for byte, so that any
// change of what the window shows appears in review as a change of that file.
// scripts/update-golden.sh writes the files with the same options as here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tools/replay/replay.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSamples = fs::path(SKYVANE_SOURCE_DIR) / "tools/replay/samples";
const fs::path kGermanTexts = fs::path(SKYVANE_SOURCE_DIR) / "i18n/languages/German.lng";

struct GoldenCase {
    const char* sample;
    long baud;
    const char* golden;
};

// The drive at the old receivers' 4800 baud; the multi-GNSS receiver at a current module's
// 115200, where a pass decodes a backlog of many sentences.
constexpr GoldenCase kCases[] = {
    {"drive.nmea", 4800, "drive.replay.jsonl"},
    {"gnss.nmea", 115200, "gnss.replay.jsonl"},
};

std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines with what ends each of them kept, so that a missing last line end or a stray
// carriage return is a difference too.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t end = text.find('\n', from);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(from, next - from));
        from = next;
    }
    return lines;
}

// Empty when equal; otherwise the first differing line, both versions, and what to do.
std::string firstDifference(const std::string& expected, const std::string& actual, const std::string& goldenName) {
    if (expected == actual) return {};
    const auto want = linesOf(expected);
    const auto got = linesOf(actual);
    std::size_t i = 0;
    while (i < want.size() && i < got.size() && want[i] == got[i]) ++i;
    // A line as printed in the report: a carriage return made visible, the end of the text
    // told apart from a line end.
    const auto shown = [](const std::vector<std::string>& lines, std::size_t k) {
        if (k >= lines.size()) return std::string("(none: the text ends before it)\n");
        std::string text;
        for (const char ch : lines[k]) text += ch == '\r' ? std::string("\\r") : std::string(1, ch);
        return text.back() == '\n' ? text : text + " (no line end)\n";
    };
    const std::string a = i < want.size() ? want[i] : std::string();
    const std::string b = i < got.size() ? got[i] : std::string();
    std::size_t column = 0;
    while (column < a.size() && column < b.size() && a[column] == b[column]) ++column;
    std::ostringstream report;
    report << goldenName << " differs from the replay first at line " << i + 1 << ", column " << column + 1
           << ":\n  golden: " << shown(want, i) << "  replay: " << shown(got, i)
           << "If the window is meant to show this now, write the golden files anew with "
              "scripts/update-golden.sh [BUILD_DIR] and commit them with the change.";
    return report.str();
}

}  // namespace

TEST(GoldenDifference, NamesTheFirstDifferingLineAndColumn) {
    struct Case {
        const char* legend;
        std::string expected, actual;
        std::string found;  // a part of the report; empty for no report
    } cases[] = {
        {"equal", "a\nb\n", "a\nb\n", ""},
        {"second line", "a\nbcd\nx\n", "a\nbXd\nx\n", "first at line 2, column 2"},
        {"replay ends early", "a\nb\n", "a\n", "line 2, column 1:\n  golden: b\n  replay: (none"},
        {"replay goes on", "a\n", "a\nb\n", "line 2, column 1:\n  golden: (none"},
        {"last line end missing", "a\nb\n", "a\nb", "line 2, column 2:\n  golden: b\n  replay: b (no line end)"},
        {"carriage return", "a\n", "a\r\n", "line 1, column 2:\n  golden: a\n  replay: a\\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        const std::string report = firstDifference(c.expected, c.actual, "x.jsonl");
        if (c.found.empty()) {
            EXPECT_EQ(report, "");
        } else {
            EXPECT_NE(report.find(c.found), std::string::npos) << report;
            EXPECT_NE(report.find("scripts/update-golden.sh"), std::string::npos) << report;
        }
    }
}

TEST(GoldenReplay, EverySampleReplaysAsItsGoldenFile) {
    for (const GoldenCase& c : kCases) {
        SCOPED_TRACE(std::string(c.sample) + " at " + std::to_string(c.baud) + " baud");
        const fs::path golden = kSamples / c.golden;
        ASSERT_TRUE(fs::is_regular_file(golden)) << golden << " is missing; scripts/update-golden.sh writes it";
        skyvane::ReplayOptions options;
        options.file = (kSamples / c.sample).string();
        options.baud = c.baud;
        options.languageFile = kGermanTexts.string();
        std::ostringstream out, err;
        EXPECT_EQ(skyvane::runReplay(options, out, err), 0);
        EXPECT_EQ(err.str(), "");
        const std::string difference = firstDifference(slurp(golden), out.str(), c.golden);
        EXPECT_TRUE(difference.empty()) << difference;
    }
}
