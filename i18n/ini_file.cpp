/*
 * Turns the raw bytes of an INI file into a two-level map of sections and keys, both names folded
 * to lower case, from which lookups read values or fall back to the caller's default. A leading
 * byte-order mark first converts UTF-8 or UTF-16 text to Windows-1252; then each line is trimmed
 * and sorted into a header, a key line or a skipped line. IniFile::load and GetIniText only guard
 * the path and read the file before handing the bytes to fromBytes.
 */
#include "i18n/ini_file.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/cp1252.h"

namespace skyvane {

namespace {

// 0x1A is the end-of-file mark old editors leave behind.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' ||
           c == '\x1A';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::string nameKey(std::string_view name) { return toLowerCp1252(trimmed(name)); }

// Order matters: the NUL cut comes first, then trimming, so blanks inside quotes survive, and the
// 1023-character cut applies last.
std::string valueOf(std::string_view raw) {
    if (const auto nul = raw.find('\0'); nul != std::string_view::npos) raw = raw.substr(0, nul);
    raw = trimmed(raw);
    // Only a matching pair is removed: `  "a b"  ` gives `a b`, while `"a'` and a lone `"` stay as
    // they are.
    if (raw.size() >= 2 && (raw.front() == '"' || raw.front() == '\'') &&
        raw.back() == raw.front()) {
        raw = raw.substr(1, raw.size() - 2);
    }
    return std::string(raw.substr(0, IniValueLimit));
}

void appendCodePoint(std::string& out, char32_t cp) {
    const int byte = cp1252Byte(cp);
    out += byte < 0 ? '?' : static_cast<char>(byte);
}

std::string utf16ToCp1252(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size() / 2);
    // Reads the two bytes at i as one UTF-16 unit; for FF FE input, bytes 41 00 give 0x0041.
    auto unit = [&](std::size_t i) -> char32_t {
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (char32_t{b0} << 8 | b1) : (char32_t{b1} << 8 | b0);
    };
    // An odd last byte is half a character and dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char32_t u = unit(i);
        // The i + 3 test makes sure the whole low half is present. D83D DE00 gives 0x10000 + (0x3D
        // << 10) + 0x200 = 0x1F600.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                appendCodePoint(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        appendCodePoint(out, u);  // an unpaired surrogate has no byte and becomes '?'
    }
    return out;
}

std::string asCp1252(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return utf8ToCp1252(bytes.substr(3));
    if (bytes.starts_with("\xFF\xFE")) return utf16ToCp1252(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF")) return utf16ToCp1252(bytes.substr(2), true);
    return std::string(bytes);
}

}  // namespace

IniFile IniFile::fromBytes(std::string_view bytes) {
    IniFile ini;
    const std::string text = asCp1252(bytes);
    const std::string_view all(text);
    Keys* current = nullptr;
    std::size_t start = 0;
    // `<=` lets a last line without a line end be read; the empty piece between CR and LF is then
    // skipped as a blank line.
    while (start <= all.size()) {
        std::size_t end = all.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = all.size();
        const std::string_view line = trimmed(all.substr(start, end - start));
        start = end + 1;

        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            // Cleared first, so after a damaged, empty-named or repeated header the key lines go
            // nowhere until the next good header.
            current = nullptr;
            const auto close = line.rfind(']');
            if (close == std::string_view::npos) continue;
            std::string name = nameKey(line.substr(1, close - 1));
            if (name.empty()) continue;
            auto [it, added] = ini.sections_.try_emplace(std::move(name));
            if (added) current = &it->second;
            continue;
        }
        if (current == nullptr) continue;
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        std::string name = nameKey(line.substr(0, equals));
        if (name.empty()) continue;
        // try_emplace keeps the first occurrence of a key and ignores later ones.
        current->try_emplace(std::move(name), valueOf(line.substr(equals + 1)));
    }
    return ini;
}

IniFile IniFile::load(const std::string& path) {
    if (trimmed(path).empty()) return {};
    try {
        std::error_code error;
        // A directory or a missing path reads as an empty file instead of failing when it is
        // opened.
        if (!std::filesystem::is_regular_file(path, error)) return {};
        std::ifstream in(path, std::ios::binary);
        if (!in) return {};
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return fromBytes(bytes);
    } catch (const std::exception&) {
        // A file too large to hold reads like one that cannot be read.
        return {};
    }
}

std::string IniFile::text(std::string_view section, std::string_view key,
                          std::string_view def) const {
    const std::string sectionName = nameKey(section);
    const std::string keyName = nameKey(key);
    // A blank section or key matches nothing, even if the file has such a line.
    if (sectionName.empty() || keyName.empty()) return std::string(def);
    const auto s = sections_.find(sectionName);
    if (s == sections_.end()) return std::string(def);
    const auto k = s->second.find(keyName);
    return k == s->second.end() ? std::string(def) : k->second;
}

std::string GetIniText(const std::string& file, const std::string& section,
                       const std::string& key, const std::string& def) {
    // Each call parses the whole file again; callers that read many values should keep one
    // IniFile.
    if (trimmed(file).empty() || trimmed(section).empty() || trimmed(key).empty()) return def;
    return IniFile::load(file).text(section, key, def);
}

}  // namespace skyvane
