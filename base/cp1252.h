#pragma once
// Windows-1252, the one code page of all text inside the program (serial bytes, language
// files, stored settings). Unicode appears only at the edges: widgets and machine-readable
// output.
#include <string>
#include <string_view>

namespace skyvane {

// Every byte has a character. The five bytes the code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) become the C1 controls of the same number, so any byte string survives
// the round trip through UTF-8.
std::string cp1252ToUtf8(std::string_view bytes);

// Characters without a byte in the code page become '?', and so does each malformed piece of
// UTF-8 (a stray byte, a cut-off or overlong sequence, a surrogate).
std::string utf8ToCp1252(std::string_view utf8);

char32_t cp1252CodePoint(unsigned char byte);
// The byte of a code point, or -1 when the code page has none.
int cp1252Byte(char32_t codePoint);

// Lower case of the code page's letters: A-Z, the accented capitals 0xC0-0xDE (not the
// multiplication sign 0xD7), and Š Œ Ž Ÿ.
char lowerCp1252(char c);
std::string toLowerCp1252(std::string_view text);

}  // namespace skyvane
