/*
 * Checks the two conversions the decoder uses to cut fields out of RDS blocks: hex text to a
 * string of binary digits, and such a string to an integer. Every case gets its own
 * RecordingMessageBoxes, so good input must show no box and bad input exactly one, with a fixed
 * text and no icon.
 */
#include <gtest/gtest.h>

#include <string>

#include "seams/window.h"
#include "tmc/bit_strings.h"

using namespace skyvane;

// Each hex digit gives exactly four bits, so "00" yields eight zeros and sixteen digits yield 64
// bits, more than any 32-bit integer holds.
TEST(Hex2Dual, DigitsBecomeFourBitsEach) {
    struct Case {
        const char* legend;
        std::string hex;
        std::string bits;
    } cases[] = {
        {"A", "A", "1010"},
        {"a small digit keeps its leading zeros", "2", "0010"},
        {"top bit set", "8000", "1" + std::string(15, '0')},
        {"all ones", "FFFF", std::string(16, '1')},
        {"lower case", "ffff", std::string(16, '1')},
        {"zeros keep their length", "00", "00000000"},
        {"an RDS block", "3ABC", "0011101010111100"},
        {"longer than a 32-bit number", "123456789ABCDEF0",
         "0001001000110100010101100111100010011010101111001101111011110000"},
    };
    for (const auto& c : cases) {
        RecordingMessageBoxes boxes;
        EXPECT_EQ(Hex2Dual(c.hex, boxes), c.bits) << c.legend;
        EXPECT_TRUE(boxes.boxes.empty()) << c.legend;
    }
}

// Any bad character, or empty input, rejects the whole text: "1 2" gives the empty string, not the
// bits of its first digit.
TEST(Hex2Dual, NotAHexNumberShowsItsBoxAndGivesNothing) {
    struct Case {
        const char* legend;
        std::string hex;
    } cases[] = {
        {"empty", ""},
        {"no hex digit", "G"},
        {"blank inside", "1 2"},
        {"sign", "-1"},
        {"prefix", "&H1F"},
        {"NUL byte", std::string("1\0", 2)},
    };
    for (const auto& c : cases) {
        RecordingMessageBoxes boxes;
        EXPECT_EQ(Hex2Dual(c.hex, boxes), "") << c.legend;
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.legend;
        EXPECT_EQ(boxes.boxes[0].text, "Fehler in Hex2Dual") << c.legend;
        EXPECT_EQ(boxes.boxes[0].icon, MsgIcon::None) << "only the text and OK";
        EXPECT_EQ(boxes.boxes[0].title, "Skyvane") << c.legend;
    }
}

TEST(Dual2Dez, SumsTheOnes) {
    struct Case {
        const char* legend;
        std::string bits;
        std::int32_t value;
    } cases[] = {
        {"empty", "", 0},
        {"0101", "0101", 5},
        {"other characters count as 0", "1x1", 5},
        {"31 places, the largest value", std::string(31, '1'), 2147483647},
        {"zeros beyond 32 places are harmless", std::string(40, '0') + "1", 1},
        {"sixteen ones", std::string(16, '1'), 65535},
    };
    for (const auto& c : cases) {
        RecordingMessageBoxes boxes;
        EXPECT_EQ(Dual2Dez(c.bits, boxes), c.value) << c.legend;
        EXPECT_TRUE(boxes.boxes.empty()) << c.legend;
    }
}

// Ones are summed from the right. The first one at the 32nd place or further left shows one box
// and returns the sum of the places to its right. So "11", thirty zeros and "101" gives 5 with a
// single box.
TEST(Dual2Dez, AOneAtThe32ndPlaceShowsItsBoxAndGivesTheSumSoFar) {
    struct Case {
        const char* legend;
        std::string bits;
        std::int32_t value;
    } cases[] = {
        {"a one at the 32nd place", "1" + std::string(31, '0'), 0},
        {"ones to its right are kept", "1" + std::string(31, '1'), 2147483647},
        {"ones further left stop at the first", "11" + std::string(30, '0') + "101", 5},
    };
    for (const auto& c : cases) {
        RecordingMessageBoxes boxes;
        EXPECT_EQ(Dual2Dez(c.bits, boxes), c.value) << c.legend;
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.legend;
        EXPECT_EQ(boxes.boxes[0].text, "Fehler in Dual2Dez") << c.legend;
        EXPECT_EQ(boxes.boxes[0].icon, MsgIcon::None) << "only the text and OK";
    }
}

// Index 0 of the bit string is bit 15, so substr(6, 5) is bits 9-5: for 3ABC these are 10101,
// which is 21.
TEST(BitStrings, FieldsCutOutOfABlock) {
    RecordingMessageBoxes boxes;
    const std::string b = Hex2Dual("3ABC", boxes);
    EXPECT_EQ(Dual2Dez(b.substr(0, 4), boxes), 3) << "group type, bits 15-12";
    EXPECT_EQ(Dual2Dez(b.substr(6, 5), boxes), 0x3ABC >> 5 & 31) << "programme type, bits 9-5";
}
