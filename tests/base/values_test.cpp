/*
 * Tests the number and text helpers. LeadingNumber reads a decimal number from the start of a text
 * after dropping blanks and tabs, and NumberOf needs the whole text to be one. RoundToInt16 rounds
 * halves to even, the SignedText, Format and time formatters produce fixed text forms, and
 * commaFrom, findFrom, chars and charAt work with one-based positions. assignIf writes a field
 * only when the optional holds a text and its converted number fits, so a failed extraction leaves
 * the field as it was.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/values.h"

using namespace skyvane;

// Blanks and tabs are dropped anywhere before reading, so " 1 2\t3 " reads as 123. Reading stops
// at the first character that cannot continue the number: "1.2.3" gives 1.2, and "7e" gives 7
// because an exponent needs digits. Hexadecimal, inf and nan are not read and give 0.
TEST(LeadingNumber, ReadsTheNumberAtTheStart) {
    struct Case {
        const char* legend;
        const char* text;
        double expected;
    } cases[] = {
        {"trailing comma", "0.9,", 0.9},
        {"empty", "", 0},
        {"comma first", ",9", 0},
        {"leading zeros and letters", "005.5,N", 5.5},
        {"blanks and tabs removed everywhere", " 1 2\t3 ", 123},
        {"sign", "-3.25", -3.25},
        {"plus sign", "+7", 7},
        {"point without leading digit", ".5x", 0.5},
        {"point alone", ".", 0},
        {"second point ends it", "1.2.3", 1.2},
        {"exponent", "1.5e3,", 1500},
        {"exponent with sign", "25E-1", 2.5},
        {"exponent without digits is not one", "7e", 7},
        {"exponent sign without digits", "7e-x", 7},
        {"no hexadecimal", "&H10", 0},
        {"no hexadecimal 0x", "0x1A", 0},
        {"no inf", "inf", 0},
        {"no nan", "nan", 0},
        {"sign alone", "-", 0},
        {"Windows-1252 byte", "\xB5" "5", 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.expected) << c.legend;
}

// Overflow in either direction gives an infinity, and underflow gives 0. assignIf refuses an
// infinite result, and a double that only overflows once narrowed by Single is refused too.
TEST(LeadingNumber, TooLargeFailsAndTooSmallIsZero) {
    EXPECT_TRUE(std::isinf(LeadingNumber(std::string(400, '9'))));
    EXPECT_TRUE(std::isinf(LeadingNumber("-1e999")));
    EXPECT_EQ(LeadingNumber("1e-999"), 0);

    double field = 5;
    assignIf(field, std::optional<std::string>("1e999"), LeadingNumber);
    EXPECT_EQ(field, 5) << "a number too large for the field leaves it unchanged";
    float single = 5;
    assignIf(single, std::optional<std::string>("1e300"), [](const std::string& t) { return Single(LeadingNumber(t)); });
    EXPECT_EQ(single, 5) << "too large for single precision";
}

// Unlike LeadingNumber, a leading blank, a trailing comma or letters make NumberOf fail, while
// leading zeros and exponents are accepted.
TEST(NumberOf, TheWholeTextMustBeANumber) {
    struct Case {
        const char* text;
        bool isNumber;
        double value;
    } cases[] = {
        {"08", true, 8},  {"4", true, 4},     {"", false, 0},     {",8", false, 0},
        {"8,", false, 0}, {" 8", false, 0},   {"-1.5", true, -1.5}, {"1e2", true, 100},
        {"1e", false, 0}, {"0x10", false, 0}, {"12a", false, 0},
    };
    for (const auto& c : cases) {
        const auto n = NumberOf(c.text);
        EXPECT_EQ(n.has_value(), c.isNumber) << '"' << c.text << '"';
        // The value is compared only where a number is expected and one came back.
        if (n && c.isNumber) {
            EXPECT_DOUBLE_EQ(*n, c.value) << '"' << c.text << '"';
        }
    }
}

// 32767.5 rounds to 32768, which does not fit, so it gives nullopt. -32768.5 rounds to the even
// -32768, which does fit.
TEST(RoundToInt16, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double value;
        std::optional<std::int16_t> expected;
    } cases[] = {
        {2.5, 2},         {3.5, 4},          {-2.5, -2},        {10.13, 10},       {0.49, 0},
        {32767.4, 32767}, {32767.5, std::nullopt}, {-32768.5, -32768}, {-32769, std::nullopt},
        {NAN, std::nullopt}, {INFINITY, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundToInt16(c.value), c.expected) << c.value;
}

// A blank stands where a minus sign would, and the zero before the point is dropped. Up to fifteen
// significant digits are shown, and from 1e15 upwards or 1e-6 downwards the text takes exponent
// form with a sign and two exponent digits.
TEST(SignedText, MatchesTheClassicNumberText) {
    struct Case {
        double value;
        const char* expected;
    } cases[] = {
        {0.9, " .9"},     {54, " 54"},        {17.5, " 17.5"},    {-3, "-3"},
        {0, " 0"},        {50, " 50"},        {-0.25, "-.25"},    {0.001, " .001"},
        {100, " 100"},    {1e14, " 100000000000000"}, {1e15, " 1E+15"}, {0.00001, " .00001"},
        {0.000001, " 1E-06"}, {1.0 / 3.0, " .333333333333333"}, {123456.789, " 123456.789"},
    };
    for (const auto& c : cases) EXPECT_EQ(SignedText(c.value), c.expected) << c.value;
}

// The second argument limits the text to seven significant digits.
TEST(SignedText, SinglePrecisionShowsSevenDigits) {
    EXPECT_EQ(SignedText(static_cast<float>(46.9), 7), " 46.9");
    EXPECT_EQ(SignedText(1.0 / 3.0, 7), " .3333333");
}

TEST(PlainText, HasNoBlank) {
    EXPECT_EQ(PlainText(8), "8");
    EXPECT_EQ(PlainText(-12), "-12");
}

TEST(FixedFormats, UseTheLocaleSeparatorAndRound) {
    struct Case {
        double value;
        const char* oneDecimal;
        const char* threeDecimals;
    } cases[] = {
        {545.4, "545.4", "545.400"}, {0, "0.0", "0.000"},        {46.94, "46.9", "46.940"},
        {0.05, "0.1", "0.050"},      {-0.04, "0.0", "-0.040"},   {1.2346, "1.2", "1.235"},
        {-2.25, "-2.3", "-2.250"},   {12.0004, "12.0", "12.000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Format0_0(c.value), c.oneDecimal) << c.value;
        EXPECT_EQ(Format0_000(c.value), c.threeDecimals) << c.value;
    }
    // The decimal separator is shared state, so it is set back to '.' for the tests that follow.
    setDecimalSeparator(',');
    EXPECT_EQ(Format0_0(545.4), "545,4");
    EXPECT_EQ(Format0_000(1.5), "1,500");
    setDecimalSeparator('.');
}

// Times are fractions of a day. FormatNSs shows the minutes within the hour, 1.25 days shows as
// 06:00:00 because hours wrap at 24, and 59.6 seconds rounds up to a full minute.
TEST(TimeFormats, WorkOnFractionsOfADay) {
    const double second = 1.0 / 86400;
    struct Case {
        const char* legend;
        double day;
        const char* hhnnss;
        const char* nss;
        const char* nn;
    } cases[] = {
        {"noon", 0.5, "12:00:00", "0:00", "00"},
        {"1 min 5 s", 65 * second, "00:01:05", "1:05", "01"},
        {"20 s", 20 * second, "00:00:20", "0:20", "00"},
        {"over an hour: minutes of the hour", 3725 * second, "01:02:05", "2:05", "02"},
        {"hours modulo 24", 1.25, "06:00:00", "0:00", "00"},
        {"rounds to the second", 59.6 * second, "00:01:00", "1:00", "01"},
        {"negative duration", -65 * second, "-00:01:05", "-1:05", "-01"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatHhNnSs(c.day), c.hhnnss) << c.legend;
        EXPECT_EQ(FormatNSs(c.day), c.nss) << c.legend;
        EXPECT_EQ(FormatNn(c.day), c.nn) << c.legend;
    }
    // Noon plus 70 seconds is 12:01:10, so the second of the minute is 10.
    EXPECT_EQ(SecondOfMinute(0.5 + 70 * second), 10);
}

// Positions count from 1, and 0 means not found. The commas in "$GPGGA,12," sit at 7 and 10, so a
// search from 11 finds none. "GP" occurs only at 2, so a search from 3 gives 0.
TEST(TextPositions, CountFromOneAndFailOnNegativeLengths) {
    const std::string s = "$GPGGA,12,";
    EXPECT_EQ(commaFrom(s, 1), 7);
    EXPECT_EQ(commaFrom(s, 8), 10);
    EXPECT_EQ(commaFrom(s, 11), 0) << "past the end";
    EXPECT_EQ(commaFrom(s, 0), 7) << "below 1 counts as 1";
    EXPECT_EQ(findFrom(s, "GP", 3), 0);
    EXPECT_EQ(findFrom(s, "GG", 3), 4);

    struct Case {
        const char* legend;
        int a, b;
        std::optional<std::string> expected;
    } cases[] = {
        {"inside", 2, 6, "GPGGA"},
        {"b = a - 1 is empty", 8, 7, ""},
        {"negative length fails", 8, 6, std::nullopt},
        {"end past the last character", 8, 40, "12,"},
        {"start past the end", 20, 30, ""},
        {"start below 1 fails", 0, 3, std::nullopt},
    };
    // chars takes positions a to b inclusive. b = a - 1 gives the empty text, a smaller b or an a
    // below 1 fails, and an end past the text is clipped.
    for (const auto& c : cases) EXPECT_EQ(chars(s, c.a, c.b), c.expected) << c.legend;
    EXPECT_EQ(charAt(s, 1), "$");
    // A position past the end gives the empty text rather than failing.
    EXPECT_EQ(charAt(s, 11), "");
}

// chars("abc", 3, 1) has a negative length, so nothing is assigned, as text or as a number. A good
// extraction does assign.
TEST(TextPositions, FailedExtractionLeavesTheFieldUnchanged) {
    std::string field = "old";
    assignIf(field, chars("abc", 3, 1));
    EXPECT_EQ(field, "old");
    double number = 4;
    assignIf(number, chars("abc", 3, 1), LeadingNumber);
    EXPECT_EQ(number, 4);
    assignIf(number, chars("12", 1, 2), LeadingNumber);
    EXPECT_EQ(number, 12);
}
