/*
 * Frames a body as "$", the body, "*", its checksum digits and CR LF. formatted() prints
 * printf-style fields into a 256-byte buffer, so any longer output is cut short there.
 */
#include "tools/sim/nmea_sentence.h"

#include <cstdarg>
#include <cstdio>

#include "nmea/checksum.h"

namespace skyvane::sim {

std::string nmeaSentence(std::string_view body) {
    std::string sentence;
    // Six framing bytes: "$", "*", two checksum digits, CR and LF.
    sentence.reserve(body.size() + 6);
    sentence += '$';
    sentence += body;
    sentence += '*';
    sentence += checksumDigits(nmeaChecksum(body));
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
