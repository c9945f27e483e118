#pragma once
// Windows-1252, the one code page of all text inside the program (serial bytes, language
// files, stored settings). Unicode appears only at the edges: widgets and machine-readable
// output.
#include <cstddef>
#include <string>
#include <string_view>

namespace skyvane {

// Every byte has a character. The five bytes the code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) become the C1 controls of the same number, so any byte string survives
// the round trip through UTF-8.
std::string cp1252ToUtf8(std::string_view bytes);

// What a malformed piece of UTF-8 (a stray byte, a cut-off or overlong sequence, a surrogate)
// becomes: '?', or its first byte standing for itself (text that a Windows-1252 editor saved
// into a UTF-8 file still reads).
enum class MalformedUtf8 { Question, ByteItself };

// Characters without a byte in the code page become '?'.
std::string utf8ToCp1252(std::string_view utf8, MalformedUtf8 malformed = MalformedUtf8::Question);
// One character of UTF-8 at utf8[i] as its byte; i moves past what was read.
char takeUtf8AsCp1252(std::string_view utf8, std::size_t& i, MalformedUtf8 malformed);

// Appends a code point (of the Basic Multilingual Plane) as UTF-8.
void appendUtf8(std::string& out, char32_t codePoint);

char32_t cp1252CodePoint(unsigned char byte);
// The byte of a code point, or -1 when the code page has none.
int cp1252Byte(char32_t codePoint);
// One of the five bytes the code page leaves undefined.
bool cp1252Undefined(unsigned char byte);

// Lower case of the code page's letters: A-Z, the accented capitals 0xC0-0xDE (not the
// multiplication sign 0xD7), and Š Œ Ž Ÿ.
char lowerCp1252(char c);
std::string toLowerCp1252(std::string_view text);
// Upper case of the same letters (ÿ becomes Ÿ; ß stays).
char upperCp1252(char c);
std::string toUpperCp1252(std::string_view text);

}  // namespace skyvane
