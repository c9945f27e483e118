#pragma once
// NMEA 0183 framing: "$", the body, "*", the checksum as two upper-case hex digits, CR LF.
#include <string>
#include <string_view>

namespace skyvane::sim {

// The whole sentence for a body such as "GPVTG,054.7,T,,M,005.5,N,010.2,K,A".
std::string nmeaSentence(std::string_view body);

// printf into a string, for the fields of a body; bodies stay well below 256 characters.
__attribute__((format(printf, 1, 2))) std::string formatted(const char* pattern, ...);

}  // namespace skyvane::sim
