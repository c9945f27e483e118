/*
 * Converts text between Windows-1252 bytes and UTF-8 and changes its case. Decoding maps each byte
 * through the 0x80-0x9F table or as itself. Encoding reads one UTF-8 character at a time with
 * takeUtf8AsCp1252, which checks the sequence, builds the code point and asks cp1252Byte for its
 * byte by searching the same table, so both directions share one table.
 */
#include "base/cp1252.h"

#include <array>
#include <cstddef>

namespace skyvane {

namespace {

// 0x80..0x9F, where the code page departs from Latin-1.
constexpr std::array<char32_t, 32> HighControlsRow = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

void appendUtf8(std::string& out, char32_t cp) {
    // One, two or three bytes by range; U+00E9 gives 0xC3 0xA9 (0xC0 | 3, then 0x80 | 0x29).
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // Nothing in the code page lies beyond the Basic Multilingual Plane.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char32_t cp1252CodePoint(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return HighControlsRow[byte - 0x80u];
    // Outside 0x80-0x9F the code page matches Latin-1, so the byte is its own code point.
    return byte;
}

int cp1252Byte(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<int>(codePoint);
    }
    // The five undefined bytes stand for themselves in the table, so their C1 code points find
    // their own byte again.
    for (std::size_t i = 0; i < HighControlsRow.size(); ++i) {
        if (HighControlsRow[i] == codePoint) return static_cast<int>(0x80 + i);
    }
    return -1;
}

std::string cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    // Room for a quarter of the bytes to grow to two or three; longer results reallocate.
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char c : bytes) appendUtf8(out, cp1252CodePoint(static_cast<unsigned char>(c)));
    return out;
}

char takeUtf8AsCp1252(std::string_view utf8, std::size_t& i, MalformedUtf8 malformed) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
        ++i;
        return static_cast<char>(lead);
    }
    const char broken = malformed == MalformedUtf8::ByteItself ? static_cast<char>(lead) : '?';
    // The ranges of the second byte rule out overlong forms, surrogates and code points
    // past U+10FFFF, so a bad sequence is caught at its first wrong byte.
    int continuations = 0;
    char32_t cp = 0;
    unsigned char secondLow = 0x80, secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuations = 1;
        // For 0xC3 0xA9 the lead gives cp 3 and the second byte adds 0x29, making 0xE9, which
        // cp1252Byte returns as byte 0xE9.
        cp = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuations = 2;
        cp = lead & 0x0Fu;
        // 0xE0 followed by less than 0xA0 would be overlong; 0xED followed by more than 0x9F, a
        // surrogate.
        if (lead == 0xE0) secondLow = 0xA0;
        if (lead == 0xED) secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuations = 3;
        cp = lead & 0x07u;
        // 0xF0 followed by less than 0x90 would be overlong; 0xF4 followed by more than 0x8F,
        // beyond U+10FFFF.
        if (lead == 0xF0) secondLow = 0x90;
        if (lead == 0xF4) secondHigh = 0x8F;
    } else {
        // Continuation bytes, 0xC0, 0xC1 and 0xF5 to 0xFF cannot start a character: one byte is
        // taken.
        ++i;
        return broken;
    }
    const std::size_t n = utf8.size();
    std::size_t j = i + 1;
    for (int k = 0; k < continuations; ++k, ++j) {
        const unsigned char low = k == 0 ? secondLow : 0x80;
        const unsigned char high = k == 0 ? secondHigh : 0xBF;
        if (j >= n || static_cast<unsigned char>(utf8[j]) < low || static_cast<unsigned char>(utf8[j]) > high) {
            // A '?' resumes at the byte that broke the sequence; a byte standing for itself
            // is just that one byte.
            i = malformed == MalformedUtf8::ByteItself ? i + 1 : j;
            return broken;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(utf8[j]) & 0x3Fu);
    }
    i = j;
    const int byte = cp1252Byte(cp);
    // A well-formed character the code page lacks is '?' in both modes, and all of its bytes are
    // consumed.
    return byte < 0 ? '?' : static_cast<char>(byte);
}

std::string utf8ToCp1252(std::string_view utf8, MalformedUtf8 malformed) {
    std::string out;
    out.reserve(utf8.size());
    // Each call moves i forward by at least one byte, so the loop ends.
    for (std::size_t i = 0; i < utf8.size();) out += takeUtf8AsCp1252(utf8, i, malformed);
    return out;
}

bool cp1252Undefined(unsigned char byte) {
    // A byte in the row whose table entry equals itself.
    return byte >= 0x80 && byte <= 0x9F && cp1252CodePoint(byte) == byte;
}

char lowerCp1252(char c) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 0x20);
    // Capitals shift by 0x20; the range stops at 0xDE and skips 0xD7.
    if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<char>(b + 0x20);
    switch (b) {
        case 0x8A: return static_cast<char>(0x9A);  // Š
        case 0x8C: return static_cast<char>(0x9C);  // Œ
        case 0x8E: return static_cast<char>(0x9E);  // Ž
        case 0x9F: return static_cast<char>(0xFF);  // Ÿ
        default: return c;
    }
}

char upperCp1252(char c) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'a' && b <= 'z') return static_cast<char>(b - 0x20);
    // 0xF7 is skipped like 0xD7; 0xDF lies below the range and keeps its case.
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<char>(b - 0x20);
    switch (b) {
        case 0x9A: return static_cast<char>(0x8A);  // š
        case 0x9C: return static_cast<char>(0x8C);  // œ
        case 0x9E: return static_cast<char>(0x8E);  // ž
        case 0xFF: return static_cast<char>(0x9F);  // ÿ
        default: return c;
    }
}

std::string toUpperCp1252(std::string_view text) {
    std::string out(text);
    // Byte for byte, so the result has the text's length.
    for (char& c : out) c = upperCp1252(c);
    return out;
}

std::string toLowerCp1252(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = lowerCp1252(c);
    return out;
}

}  // namespace skyvane
