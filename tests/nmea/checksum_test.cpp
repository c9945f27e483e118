// The checksum every sentence is summed and judged with.
#include "nmea/checksum.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace skyvane;

namespace {

// The text between "$" and "*" of a GGA line; its sum is 0x47.
const std::string kGgaBody = "GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,";

// The sum is the XOR of all bytes, read as unsigned. "AA" cancels to 0, 0xFF ^ 0x80 gives 0x7F,
// and 0xF0 ^ 0x0F gives 0xFF. The digits are always two upper-case hexadecimal characters with a
// leading zero.
TEST(NmeaChecksum, SumsAndWritesTheBody) {
    const struct {
        const char* legend;
        std::string body;
        std::uint8_t sum;
        const char* digits;
    } cases[] = {
        {"a GGA", kGgaBody, 0x47, "47"},
        {"nothing", "", 0x00, "00"},
        {"a pair of equal bytes cancels", "AA", 0x00, "00"},
        {"a leading zero digit", "06", 0x06, "06"},
        {"letter digits in upper case", "\xAB", 0xAB, "AB"},
        {"bytes above 127 do not carry a sign", "\xFF\x80", 0x7F, "7F"},
        {"every bit set", "\xF0\x0F", 0xFF, "FF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nmeaChecksum(c.body), c.sum) << c.legend;
        EXPECT_EQ(checksumDigits(nmeaChecksum(c.body)), c.digits) << c.legend;
    }
}

// As the pass judges a sentence's own line: only a line that ends in "*" and two hexadecimal
// digits can be wrong.
TEST(NmeaChecksum, JudgesOnlyALineThatEndsInTwoDigits) {
    // Only a line ending in "*" and exactly two hexadecimal digits is judged; any other ending
    // counts as not wrong. Lower-case digits are accepted, "*74" against a sum of 0x47 is wrong,
    // and "$*00" is right because an empty body sums to 0.
    const struct {
        const char* legend;
        std::string line;
        bool wrong;
    } cases[] = {
        {"the right sum", "$" + kGgaBody + "*47", false},
        {"the right sum in lower case", "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6a", false},
        {"another sum", "$" + kGgaBody + "*48", true},
        {"the digits swapped", "$" + kGgaBody + "*74", true},
        {"no sum", "$" + kGgaBody, false},
        {"one digit only", "$" + kGgaBody + "*4", false},
        {"a digit that is no hexadecimal digit", "$" + kGgaBody + "*4G", false},
        {"three characters after the star", "$" + kGgaBody + "*470", false},
        {"an empty body summed right", "$*00", false},
        {"an empty body summed wrong", "$*01", true},
        {"too short to hold a sum", "$*0", false},
        {"nothing", "", false},
    };
    for (const auto& c : cases) EXPECT_EQ(checksumWrong(c.line), c.wrong) << c.legend;
}

}  // namespace
