#pragma once
// The FM/RDS receiver's ten-byte records as they travel on the line, built from their parts;
// shared by the decoder's tests and the simulated receiver.
//
//   RDS group:         ? | PI hi PI lo | B hi B lo | C hi C lo | D hi D lo | ?
//   Frequency report:  ? | 20 20       | 46 c      | 20 20 20 20           | ?   (87.5 MHz + c x 0.1)
#include <cstdint>
#include <string>

namespace skyvane {

// "?" PI B C D "?", each block high byte first.
inline std::string rdsRecord(std::uint16_t pi, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
    std::string r = "?";
    for (const std::uint16_t block : {pi, b, c, d}) {
        r += static_cast<char>(block >> 8);
        r += static_cast<char>(block & 0xFF);
    }
    return r + "?";
}

// Block B of a version A group: type in bits 15-12, traffic programme in bit 10, PTY in bits
// 9-5, and the group's own low five bits.
inline std::uint16_t rdsBlockB(int groupType, bool trafficProgramme, int pty, int low5) {
    return static_cast<std::uint16_t>(((groupType & 0x0F) << 12) | (trafficProgramme ? 1 << 10 : 0) |
                                      ((pty & 0x1F) << 5) | (low5 & 0x1F));
}

// What the receiver reports after tuning to channel c.
inline std::string rdsFrequencyReport(std::uint8_t channel) {
    return std::string("?  F") + static_cast<char>(channel) + "    ?";
}

}  // namespace skyvane
