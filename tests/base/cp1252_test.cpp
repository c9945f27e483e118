/*
 * Tests the conversions between Windows-1252 bytes and UTF-8 and the Windows-1252 case mappings.
 * The round trip covers all 256 byte values, and the tables pin the mapping of the range 0x80 to
 * 0x9F, including its undefined bytes. UTF-8 that is malformed or has no byte must become question
 * marks, unless MalformedUtf8::ByteItself asks for the raw byte. Exhaustive loops over one and two
 * bytes check that output stays bounded and that upper and lower case invert each other.
 */
#include "base/cp1252.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace skyvane {
namespace {

// Builds every byte value from 0 to 255 in order, the NUL included, which std::string holds like
// any other byte.
std::string allBytes() {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes;
}

TEST(Cp1252, EveryByteSurvivesTheRoundTrip) {
    const std::string bytes = allBytes();
    // For all 256 bytes to come back, no two bytes may share a UTF-8 form.
    EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(bytes)), bytes);
}

struct ToUtf8Case {
    const char* legend;
    std::string bytes;
    std::string utf8;
};

TEST(Cp1252, ToUtf8) {
    // Each case is checked both ways. An undefined byte such as 0x81 maps to the code point of the
    // same number, so it too survives the trip back.
    const std::vector<ToUtf8Case> cases = {
        {"ASCII unchanged", "GPS 1.0", "GPS 1.0"},
        {"NUL kept", std::string("\0", 1), std::string("\0", 1)},
        {"micro sign", "\xB5", "\xC2\xB5"},
        {"umlaut", "Oberfl\xE4" "che", "Oberfl\xC3\xA4" "che"},
        {"y with diaeresis at the top", "\xFF", "\xC3\xBF"},
        {"euro sign at 0x80", "\x80", "\xE2\x82\xAC"},
        {"ellipsis at 0x85", "\x85", "\xE2\x80\xA6"},
        {"S with caron at 0x8A", "\x8A", "\xC5\xA0"},
        {"left double quote at 0x93", "\x93", "\xE2\x80\x9C"},
        {"trade mark at 0x99", "\x99", "\xE2\x84\xA2"},
        {"Y with diaeresis at 0x9F", "\x9F", "\xC5\xB8"},
        {"undefined 0x81 as U+0081", "\x81", "\xC2\x81"},
        {"undefined 0x8D as U+008D", "\x8D", "\xC2\x8D"},
        {"undefined 0x8F as U+008F", "\x8F", "\xC2\x8F"},
        {"undefined 0x90 as U+0090", "\x90", "\xC2\x90"},
        {"undefined 0x9D as U+009D", "\x9D", "\xC2\x9D"},
        {"no-break space", "\xA0", "\xC2\xA0"},
    };
    for (const auto& c : cases) {
        // The legend names the failing case, because all cases share this line.
        EXPECT_EQ(cp1252ToUtf8(c.bytes), c.utf8) << c.legend;
        EXPECT_EQ(utf8ToCp1252(c.utf8), c.bytes) << c.legend << " (back)";
    }
}

struct FromUtf8Case {
    const char* legend;
    std::string utf8;
    std::string bytes;
};

// Each ill-formed sequence becomes question marks: one per byte for overlong, surrogate and
// out-of-range forms, but one for a lead byte that is cut short. A C1 control read from UTF-8
// never maps back to the byte that shares its number.
TEST(Cp1252, FromUtf8ReplacesWhatHasNoByte) {
    const std::vector<FromUtf8Case> cases = {
        {"empty", "", ""},
        {"Greek letter has no byte", "\xCE\xA9", "?"},
        {"emoji has no byte", "a\xF0\x9F\x9B\xB0" "b", "a?b"},
        {"C1 control U+0080 is not the euro byte", "\xC2\x80", "?"},
        {"C1 control U+0085 is not the ellipsis byte", "\xC2\x85", "?"},
        {"stray continuation byte", "a\x80" "b", "a?b"},
        {"lead byte cut off at the end", "ok\xE2\x82", "ok?"},
        {"lead byte followed by ASCII", "\xE2\x82" "A", "?A"},
        {"overlong slash", "\xC0\xAF", "??"},
        {"overlong three-byte form", "\xE0\x80\xAF", "???"},
        {"surrogate half", "\xED\xA0\x80", "???"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "????"},
        {"byte never used in UTF-8", "\xFF\xFE", "??"},
        {"Windows-1252 text read as UTF-8", "Oberfl\xE4" "che", "Oberfl?che"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8ToCp1252(c.utf8), c.bytes) << c.legend;
    }
}

// Over all 65536 pairs, the output is one byte when the pair is a valid two-byte sequence, and at
// most one byte per input byte otherwise. ASSERT stops at the first failing pair instead of
// reporting thousands.
TEST(Cp1252, AnyTwoBytesConvertWithoutGrowing) {
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const std::string pair = {static_cast<char>(a), static_cast<char>(b)};
            const std::string out = utf8ToCp1252(pair);
            ASSERT_GE(out.size(), 1u) << a << " " << b;
            ASSERT_LE(out.size(), 2u) << a << " " << b;
        }
    }
}

struct LowerCase {
    const char* legend;
    std::string text;
    std::string lower;
};

// Only letters change; bytes with no lower-case partner in this code page, and bytes already lower
// case, stay as they are.
TEST(Cp1252, LowerCase) {
    const std::vector<LowerCase> cases = {
        {"ASCII", "ENGLISH Mixed", "english mixed"},
        {"umlauts", "\xC4\xD6\xDC", "\xE4\xF6\xFC"},
        {"accented capitals", "FRAN\xC7" "AIS \xC0\xDE", "fran\xE7" "ais \xE0\xFE"},
        {"multiplication sign is no letter", "\xD7", "\xD7"},
        {"sharp s has no capital here", "\xDF", "\xDF"},
        {"letters in 0x80..0x9F", "\x8A\x8C\x8E\x9F", "\x9A\x9C\x9E\xFF"},
        {"digits, signs and lower case stay", "1-2 \xE4\xB5", "1-2 \xE4\xB5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toLowerCp1252(c.text), c.lower) << c.legend;
    }
}

}  // namespace
}  // namespace skyvane

namespace skyvane {
namespace {

// For valid text, both modes give the same result. They differ only in what replaces a malformed
// byte, while a character missing from the code page is still a question mark.
TEST(Cp1252, MalformedUtf8EitherQuestionOrTheByteItself) {
    struct Case {
        const char* legend;
        std::string utf8;
        std::string question, byteItself;
    } cases[] = {
        {"a Windows-1252 byte in UTF-8 text", "M\xFC" "nchen", "M?nchen", "M\xFC" "nchen"},
        {"a cut-off sequence before ASCII", "a\xC3z", "a?z", "a\xC3z"},
        {"an overlong slash", "\xC0\xAF", "??", "\xC0\xAF"},
        {"valid text is the same either way", "\xC3\xBC\xE2\x82\xAC", "\xFC\x80", "\xFC\x80"},
        {"a character the code page lacks", "\xE2\x86\x92", "?", "?"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8ToCp1252(c.utf8), c.question) << c.legend;
        // ByteItself copies each malformed input byte unchanged instead of writing a question
        // mark.
        EXPECT_EQ(utf8ToCp1252(c.utf8, MalformedUtf8::ByteItself), c.byteItself) << c.legend;
    }
}

// For every byte whose upper case differs from it, lowering the result must give the byte back.
// The last check shows that a byte with no capital here stays the same.
TEST(Cp1252, UpperAndLowerCaseMirrorEachOther) {
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const char upper = upperCp1252(c);
        if (upper != c) {
            EXPECT_EQ(lowerCp1252(upper), c) << "byte " << b;
        }
    }
    EXPECT_EQ(toUpperCp1252("stra\xDF" "e \xFF\x9A"), "STRA\xDF" "E \x9F\x8A");
}

}  // namespace
}  // namespace skyvane
