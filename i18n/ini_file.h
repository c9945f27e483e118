#pragma once
// INI-format files read the way the Windows profile functions read them, in Windows-1252.
//
// What a lookup relies on:
// - section and key names match without regard to case (the code page's letters), with the
//   blanks around them removed, both in the file and in the request;
// - the value is the text after the first "=" of the key's line, blanks around it removed and
//   then one pair of enclosing quotes ("..." or '...') removed;
// - a value is at most 1023 characters; a longer one is cut;
// - a missing file, section or key gives the default, returned as given; a key written with
//   an empty value gives the empty text, not the default;
// - a blank file path, section or key gives the default without reading the file.
//
// How odd files read (never an error):
// - lines end in LF, CR LF or a lone CR; a leading byte-order mark of UTF-8 or UTF-16 makes
//   the file read as that encoding, converted to Windows-1252; otherwise bytes stay as they are;
// - a section or key that occurs twice: the first occurrence wins, a repeated section is
//   ignored as a whole;
// - lines starting with ";" are comments; lines without "=" are skipped, and so are lines
//   before the first section header;
// - a "[" line without a closing "]" is a damaged header: the lines up to the next good
//   header are skipped rather than added to the section before it;
// - a value ends at a NUL byte, as the C interface it stands in for would end it.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace skyvane {

inline constexpr std::size_t IniValueLimit = 1023;

// A file parsed once, for callers that read many values of it.
class IniFile {
public:
    IniFile() = default;  // like a missing file: every lookup gives its default

    static IniFile fromBytes(std::string_view bytes);
    // A blank path, a missing or unreadable file, or anything but a regular file reads as empty.
    static IniFile load(const std::string& path);

    std::string text(std::string_view section, std::string_view key, std::string_view def) const;

private:
    using Keys = std::map<std::string, std::string, std::less<>>;
    std::map<std::string, Keys, std::less<>> sections_;
};

std::string GetIniText(const std::string& file, const std::string& section,
                       const std::string& key, const std::string& def);

}  // namespace skyvane
