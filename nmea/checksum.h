#pragma once
// The NMEA 0183 checksum: the XOR of every byte between "$" and "*", sent after the "*" as two
// upper-case hexadecimal digits. The pass, the simulator, the tests and the benchmarks all sum
// sentences with it, so that they cannot disagree on what a right sum is.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/text.h"

namespace skyvane {

// XOR of every byte of a body, the text between "$" and "*".
constexpr std::uint8_t nmeaChecksum(std::string_view body) {
    std::uint8_t sum = 0;
    for (const char c : body) sum ^= static_cast<std::uint8_t>(c);
    return sum;
}

// A checksum as a sender writes it: two upper-case hexadecimal digits.
inline std::string checksumDigits(std::uint8_t sum) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    return {Hex[sum >> 4], Hex[sum & 0x0F]};
}

// A line ("$" up to, not with, its line end) ends in "*hh" whose digits, of either case, are not
// the sum of its body. A line that does not end in a "*" and two hexadecimal digits is not
// judged: it carries no sum, or not all of one.
inline bool checksumWrong(std::string_view line) {
    if (line.size() < 4 || line[line.size() - 3] != '*') return false;
    const int high = hexDigitValue(line[line.size() - 2]);
    const int low = hexDigitValue(line[line.size() - 1]);
    if (high < 0 || low < 0) return false;
    return nmeaChecksum(line.substr(1, line.size() - 4)) != high * 16 + low;
}

}  // namespace skyvane
