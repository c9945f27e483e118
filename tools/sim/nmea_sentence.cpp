#include "tools/sim/nmea_sentence.h"

#include <cstdarg>
#include <cstdio>

namespace skyvane::sim {

std::uint8_t nmeaChecksum(std::string_view body) {
    std::uint8_t sum = 0;
    for (const char c : body) sum ^= static_cast<std::uint8_t>(c);
    return sum;
}

std::string nmeaSentence(std::string_view body) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    const std::uint8_t sum = nmeaChecksum(body);
    std::string sentence;
    sentence.reserve(body.size() + 6);
    sentence += '$';
    sentence += body;
    sentence += '*';
    sentence += Hex[sum >> 4];
    sentence += Hex[sum & 0x0F];
    sentence += "\r\n";
    return sentence;
}

std::string formatted(const char* pattern, ...) {
    char text[256];
    std::va_list values;
    va_start(values, pattern);
    std::vsnprintf(text, sizeof text, pattern, values);
    va_end(values);
    return text;
}

}  // namespace skyvane::sim
