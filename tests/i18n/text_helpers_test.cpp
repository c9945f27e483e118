/*
 * Checks the text helpers against tables of cases, each with a legend streamed into the failure
 * message so a failing row names itself. ExpandLineBreaks is expected to turn each single 0xB5
 * byte into CR LF and to keep every other byte as it is, embedded NUL included. FillPlaceholders
 * and FillPlaceholdersOnce both replace only the first #1 to #5 each, and both drop a placeholder
 * whose value is empty. They differ in whether a placeholder brought in by an earlier value gets
 * filled by a later step.
 */
#include "i18n/text_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace skyvane {
namespace {

struct LineBreakCase {
    const char* legend;
    std::string text;
    std::string expected;
};

// The check works on single bytes, with no decoding. So in the UTF-8 case only the second byte
// matches, and the lead byte 0xC2 stays in front of the CR LF.
TEST(ExpandLineBreaks, TurnsEachMicroSignIntoCrLf) {
    const std::vector<LineBreakCase> cases = {
        {"empty text", "", ""},
        {"no mark comes back unchanged", "Kein Empfang", "Kein Empfang"},
        {"only a mark", "\xB5", "\r\n"},
        {"between two words", "eins\xB5zwei", "eins\r\nzwei"},
        {"mark at the end", "Ende\xB5", "Ende\r\n"},
        {"mark at the start", "\xB5" "Anfang", "\r\nAnfang"},
        {"two marks give an empty line", "a\xB5\xB5" "b", "a\r\n\r\nb"},
        {"neighbour bytes stay", "\xB4\xB6\xE4", "\xB4\xB6\xE4"},
        {"a UTF-8 micro sign is two Windows-1252 characters", "\xC2\xB5", "\xC2\r\n"},
        {"NUL inside is kept", std::string("a\0\xB5" "b", 4), std::string("a\0\r\nb", 5)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExpandLineBreaks(c.text), c.expected) << c.legend;
    }
}

struct PlaceholderCase {
    const char* legend;
    std::string templ;
    std::vector<std::string> values;
    std::string expected;
};

// Pads the values to five with empty strings, so a case listing fewer values fills the rest with
// nothing. That is why "a#3b#1" with one value becomes "ab1".
std::string fill(const PlaceholderCase& c) {
    std::vector<std::string> v = c.values;
    v.resize(5);
    return FillPlaceholders(c.templ, v[0], v[1], v[2], v[3], v[4]);
}

// Step n replaces the first #n in the text as steps 1 to n-1 left it. So "#1!" with "[#2]" and
// "zwei" becomes "[#2]!" and then "[zwei]!". In "#2 #1" the template's own #2 comes first and
// takes the value. "#12" reads as #1 followed by the digit 2.
TEST(FillPlaceholders, ReplacesFirstOccurrenceOnTheEvolvingText) {
    const std::vector<PlaceholderCase> cases = {
        {"no placeholders", "Suche beendet", {"x"}, "Suche beendet"},
        {"empty template", "", {"x", "y"}, ""},
        {"all five in order", "#1-#2-#3-#4-#5", {"a", "b", "c", "d", "e"}, "a-b-c-d-e"},
        {"#2 before #1", "Port #2 mit #1 Baud", {"5", "7"}, "Port 7 mit 5 Baud"},
        {"#1 twice, only the first is filled", "#1 und #1", {"x"}, "x und #1"},
        {"#3 without a value loses its two characters", "a#3b#1", {"1"}, "ab1"},
        {"every placeholder without value vanishes", "<#1|#2|#3|#4|#5>", {}, "<||||>"},
        {"value bringing #2 is filled in step 2", "#1!", {"[#2]", "zwei"}, "[zwei]!"},
        {"an earlier #2 in the template wins", "#2 #1", {"[#2]", "zwei"}, "zwei [#2]"},
        {"value bringing #1 is not filled again", "#1", {"#1#1"}, "#1#1"},
        {"#1 followed by a digit keeps the digit", "#12 Satelliten", {"7"}, "72 Satelliten"},
        {"#0 and #6 are no placeholders", "#0 #6 #", {"x"}, "#0 #6 #"},
        {"lone # at the end", "100 #", {"x"}, "100 #"},
        {"value with line breaks and high bytes", "#1", {"\xE4\r\n\xB5"}, "\xE4\r\n\xB5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fill(c), c.expected) << c.legend;
    }
}

// The path "/tmp/#2 run.nmea" keeps its #2 here, where the evolving text of FillPlaceholders would
// have let step 2 replace it.
TEST(FillPlaceholdersOnce, FillsTheTemplatesPlaceholdersOnlyNotThoseTheValuesBring) {
    const std::vector<PlaceholderCase> cases = {
        {"a path with a #2 of its own", "File: #1, reason: #2", {"/tmp/#2 run.nmea", "full"},
         "File: /tmp/#2 run.nmea, reason: full"},
        {"#2 before #1", "Port #2 mit #1 Baud", {"5", "7"}, "Port 7 mit 5 Baud"},
        {"#1 twice, only the first is filled", "#1 und #1", {"x"}, "x und #1"},
        {"a placeholder without value vanishes", "<#1|#3>", {"a"}, "<a|>"},
        {"#0, #6 and a lone # stay", "#0 #6 #", {"x"}, "#0 #6 #"},
    };
    // Same padding to five empty values as fill, written out inline.
    for (const auto& c : cases) {
        std::vector<std::string> v = c.values;
        v.resize(5);
        EXPECT_EQ(FillPlaceholdersOnce(c.templ, v[0], v[1], v[2], v[3], v[4]), c.expected) << c.legend;
    }
}

}  // namespace
}  // namespace skyvane
