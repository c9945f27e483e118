#pragma once
// Taking NMEA sentences apart in tests: what arrived, whether it is framed and summed right.
#include <string>
#include <string_view>
#include <vector>

#include "nmea/checksum.h"

namespace skyvane::testing {

// The sentences of a byte stream, each from a "$" up to (without) the CR LF that ends it. Bytes
// in front of the first "$" and an unfinished last sentence are left out.
inline std::vector<std::string> completeSentences(std::string_view bytes) {
    std::vector<std::string> sentences;
    std::size_t start = bytes.find('$');
    while (start != std::string_view::npos) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string_view::npos) break;
        sentences.emplace_back(bytes.substr(start, end - start));
        start = bytes.find('$', end);
    }
    return sentences;
}

// The lines of a byte stream ended by CR LF, without their ends; an unfinished last line is left out.
inline std::vector<std::string> crlfLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end; (end = bytes.find("\r\n", from)) != std::string_view::npos; from = end + 2)
        lines.emplace_back(bytes.substr(from, end - from));
    return lines;
}

// Signed degrees of "ddmm.mmmm" (degreeDigits 2) or "dddmm.mmmm" (3), without the hemisphere.
inline double degreesOf(const std::string& text, int degreeDigits) {
    const auto d = static_cast<std::size_t>(degreeDigits);
    return std::stod(text.substr(0, d)) + std::stod(text.substr(d)) / 60;
}

// "$" body "*hh" CR LF, hh the XOR of the body's bytes.
inline std::string summed(const std::string& body) {
    return "$" + body + "*" + checksumDigits(nmeaChecksum(body)) + "\r\n";
}

// "$" body "*" two upper-case hex digits, with the XOR of the body, and nothing else.
inline bool checksumValid(std::string_view sentence) {
    if (sentence.size() < 4 || sentence[0] != '$' || sentence[sentence.size() - 3] != '*') return false;
    const std::string_view body = sentence.substr(1, sentence.size() - 4);
    if (body.find_first_of("$*\r\n") != std::string_view::npos) return false;
    return sentence.substr(sentence.size() - 2) == checksumDigits(nmeaChecksum(body));
}

// The comma-separated fields of a sentence without its checksum: [0] is "$GPGGA" and so on.
inline std::vector<std::string> fieldsOf(std::string_view sentence) {
    sentence = sentence.substr(0, sentence.find('*'));
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = sentence.find(',', from);
        fields.emplace_back(sentence.substr(from, comma - from));
        if (comma == std::string_view::npos) break;
        from = comma + 1;
    }
    return fields;
}

}  // namespace skyvane::testing
