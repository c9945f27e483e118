#pragma once
// What the reference decoder found in the shared recordings (the .chk files next to them, one
// JSON object a line) and the sentences it took as fixes, for the tests that compare what this
// program shows with it.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nmea/checksum.h"

namespace skyvane::testing {

// One degree of latitude is about 111 km; 1e-5 degree is about a metre.
constexpr double kDegreeTolerance = 1e-5;

// The string after "key":"..." with the escapes undone; nullopt when the key is absent.
inline std::optional<std::string> stringField(const std::string& line, const std::string& key) {
    const std::string head = "\"" + key + "\":\"";
    std::size_t i = line.find(head);
    if (i == std::string::npos) return std::nullopt;
    std::string value;
    for (i += head.size(); i < line.size() && line[i] != '"'; ++i) {
        if (line[i] != '\\' || i + 1 >= line.size()) {
            value += line[i];
            continue;
        }
        const char e = line[++i];
        if (e == 'u' && i + 4 < line.size()) {
            value += static_cast<char>(std::stoi(line.substr(i + 1, 4), nullptr, 16));
            i += 4;
        } else {
            value += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
        }
    }
    return value;
}

inline std::optional<double> numberField(const std::string& line, const std::string& key) {
    const std::string head = "\"" + key + "\":";
    const std::size_t i = line.find(head);
    if (i == std::string::npos) return std::nullopt;
    const char* start = line.c_str() + i + head.size();
    char* end = nullptr;
    const double value = std::strtod(start, &end);
    if (end == start) return std::nullopt;
    return value;
}

inline std::vector<std::string> fieldsOf(const std::string& sentence) {
    std::vector<std::string> fields;
    std::string field;
    for (const char c : sentence.substr(0, sentence.find('*'))) {
        if (c == ',') {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    fields.push_back(field);
    return fields;
}

// The checksum after "*" (one digit when a bare LF ending cost the second) matches the bytes
// between "$" and "*". Garbled sentences fail it, and the reference decoder dropped them.
inline bool checksumHolds(const std::string& sentence) {
    const std::size_t star = sentence.find('*');
    if (sentence.empty() || sentence.front() != '$' || star == std::string::npos) return false;
    const std::string expected = checksumDigits(nmeaChecksum(std::string_view(sentence).substr(1, star - 1)));
    std::size_t digits = 0;
    for (std::size_t i = star + 1; i < sentence.size() && digits < 2; ++i, ++digits) {
        if (std::toupper(static_cast<unsigned char>(sentence[i])) != expected[digits]) return false;
    }
    return digits >= 1;
}

// "ddmm.mmmm" (latitude, 2 degree digits) or "dddmm.mmmm" (longitude, 3) with its hemisphere.
inline std::optional<double> degrees(const std::string& text, int degreeDigits, const std::string& hemisphere) {
    const std::size_t d = static_cast<std::size_t>(degreeDigits);
    if (text.size() <= d + 2 || text.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
    const double value = std::strtod(text.substr(0, d).c_str(), nullptr) + std::strtod(text.substr(d).c_str(), nullptr) / 60.0;
    return hemisphere == "S" || hemisphere == "W" ? -value : value;
}

struct Position {
    double lat, lon;
};

// Milliseconds of the day from "hhmmss.sss" or, with colons, "hh:mm:ss.sss"; nullopt when the
// text is not a time.
inline std::optional<long> msOfDay(const std::string& text, bool colons) {
    const std::size_t step = colons ? 3 : 2;
    if (text.size() < 3 * step - (colons ? 1 : 0)) return std::nullopt;
    const std::string hh = text.substr(0, 2), mm = text.substr(step, 2), ss = text.substr(2 * step);
    char* end = nullptr;
    const double seconds = std::strtod(ss.c_str(), &end);
    if (end == ss.c_str() || hh.find_first_not_of("0123456789") != std::string::npos ||
        mm.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return (std::stol(hh) * 3600 + std::stol(mm) * 60) * 1000 + std::lround(seconds * 1000);
}

// The reference decoder's positions by UTC time of day; a recording may hold a time of day
// more than once when it joins several sessions.
inline std::multimap<long, Position> referencePositions(const std::filesystem::path& chk) {
    std::multimap<long, Position> positions;
    std::ifstream in(chk);
    for (std::string line; std::getline(in, line);) {
        if (line.find("\"class\":\"TPV\"") == std::string::npos) continue;
        const auto time = stringField(line, "time");
        const auto lat = numberField(line, "lat");
        const auto lon = numberField(line, "lon");
        const std::size_t t = time ? time->find('T') : std::string::npos;
        if (t == std::string::npos || !lat || !lon) continue;
        if (const auto ms = msOfDay(time->substr(t + 1, time->size() - t - 2), true))
            positions.emplace(*ms, Position{*lat, *lon});
    }
    return positions;
}

// A framed GGA with fix quality above 0 or an RMC with status A, intact, of a satellite talker.
inline bool isFix(const std::string& sentence) {
    if (!checksumHolds(sentence)) return false;
    const auto f = fieldsOf(sentence);
    if (f[0].size() != 6 || std::string_view("GP GN GL GA GB BD GQ QZ GI").find(f[0].substr(1, 2)) == std::string_view::npos)
        return false;
    const std::string type = f[0].substr(3);
    if (type == "GGA") return f.size() > 6 && !f[6].empty() && f[6] != "0";
    if (type == "RMC") return f.size() > 2 && f[2] == "A";
    return false;
}

}  // namespace skyvane::testing
