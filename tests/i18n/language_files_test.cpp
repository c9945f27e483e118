// The shipped language files: every row the program reads is there in both languages, carries
// the placeholders its caller fills, keeps the blanks its caller relies on, and the files are
// Windows-1252 text with CR LF line ends. The rows the program reads are those of its catalogue
// (text_rows.h), which the README's table lists too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "i18n/ini_file.h"
#include "i18n/language_table.h"
#include "i18n/text_rows.h"

namespace {

using skyvane::GetIniText;

// Built from SKYVANE_SOURCE_DIR, so the tests read the files in the source tree.
const std::string kLanguageDir = std::string(SKYVANE_SOURCE_DIR) + "/i18n/languages/";

// Pairs a shipped file with the Language value its [General] section must hold.
struct ShippedFile {
    const char* name;
    const char* language;  // the [General] Language value
};

// Order matters: the placeholder tests compare kFiles[0] with kFiles[1] by index, and
// PlaceholderCasesHoldInBothFiles checks only kFiles[0] against the expected set.
const std::vector<ShippedFile> kFiles = {
    {"German.lng", "German"},
    {"English.lng", "English"},
};

std::string pathOf(const ShippedFile& f) { return kLanguageDir + f.name; }

// A value no file holds, so a missing key can be told from an empty one.
const std::string kMissing = "\x01missing\x01";

// Reads a row by its decimal key, so row 5 is looked up as "5". It returns kMissing when the key
// is absent, so the callers can tell a missing row from an empty one.
std::string lookup(const ShippedFile& f, const std::string& section, int row) {
    return GetIniText(pathOf(f), section, std::to_string(row), kMissing);
}

// Binary mode keeps each CR LF as two bytes for the layout and encoding checks. A file that cannot
// be opened yields an empty string, which AreWindows1252WithCrLfLineEnds rejects.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The rows the program reads, and nothing else.
const std::map<std::string, std::vector<int>> kRequiredRows = {
    {"Menu_Caption", skyvane::catalogueRows<skyvane::MenuCaptionRow>()},
    {"Text", skyvane::catalogueRows<skyvane::TextRow>()},
    {"Messages", skyvane::catalogueRows<skyvane::MessageRow>()},
    {"Speak_Messages", {}},
    {"Buttons", skyvane::catalogueRows<skyvane::ButtonRow>()},
};

// Placeholders each row carries; every other row carries none.
struct PlaceholderCase {
    // Used only to label failure messages.
    const char* legend;
    const char* section;
    int row;
    // The exact set a row must hold, from "#1" up to "#4"; how often each one occurs is checked
    // elsewhere.
    std::set<std::string> placeholders;
};

// expectedPlaceholders returns the first entry that matches section and row, so a second entry for
// the same row would never be read. Any row not listed here must hold no placeholder at all.
const std::vector<PlaceholderCase> kPlaceholderCases = {
    {"profile: max, min, mean altitude", "Text", 10, {"#1", "#2", "#3"}},
    {"time-to-fix: time since fix, time to fix", "Text", 33, {"#1", "#2"}},
    {"waiting without satellites", "Text", 36, {"#1"}},
    {"waiting for a fix", "Text", 37, {"#1"}},
    {"satellites: received, in view, used", "Text", 40, {"#1", "#2", "#3"}},
    {"DGPS correction age", "Text", 51, {"#1"}},
    {"KML description: speed, altitude, date, time", "Text", 95, {"#1", "#2", "#3", "#4"}},
    {"speedometer for a screen reader: speed, mean, maximum", "Text", 120, {"#1", "#2", "#3"}},
    {"compass for a screen reader: degrees, direction", "Text", 121, {"#1", "#2"}},
    {"sky view for a screen reader: in view, used, strongest", "Text", 122, {"#1", "#2", "#3"}},
    {"profile for a screen reader: altitude", "Text", 123, {"#1"}},
    {"profile for a screen reader: altitude, minimum, maximum", "Text", 124, {"#1", "#2", "#3"}},
    {"signal bar for a screen reader: HDOP, rating", "Text", 125, {"#1", "#2"}},
    {"sky view for a screen reader by system: in view, used, strongest, per system", "Text", 126,
     {"#1", "#2", "#3", "#4"}},
    {"port that could not be opened", "Messages", 110, {"#1"}},
    {"TMC search: frequency, round, slot", "Messages", 134, {"#1", "#2", "#3"}},
    {"RDS heading while waiting", "Messages", 135, {"#1", "#2", "#3", "#4"}},
    {"RDS heading while receiving", "Messages", 136, {"#1", "#2", "#3", "#4"}},
    {"unknown server name: host, settings file", "Messages", 140, {"#1", "#2"}},
    {"server refused or silent: host", "Messages", 141, {"#1"}},
    {"server error: host, HTTP status", "Messages", 142, {"#1", "#2"}},
    {"unusable answer: host", "Messages", 143, {"#1"}},
    {"document that could not be opened: address or path, reason", "Messages", 145, {"#1", "#2"}},
    {"play speed menu item: factor", "Menu_Caption", 168, {"#1"}},
    {"title bar while playing: file, speed", "Text", 127, {"#1", "#2"}},
    {"title bar while recording: file", "Text", 128, {"#1"}},
    {"recording stopped: file, reason", "Messages", 147, {"#1", "#2"}},
    {"end of a played recording: file", "Messages", 148, {"#1"}},
    {"recording that cannot be played: file, reason", "Messages", 150, {"#1", "#2"}},
    {"track not saved: file, reason", "Messages", 152, {"#1", "#2"}},
};

// A linear search over kPlaceholderCases. An unlisted row gives the empty set.
std::set<std::string> expectedPlaceholders(const std::string& section, int row) {
    for (const auto& c : kPlaceholderCases)
        if (section == c.section && row == c.row) return c.placeholders;
    return {};
}

// Every "#" followed by a digit, with how often it occurs.
std::map<std::string, int> placeholdersIn(const std::string& value) {
    // Maps each placeholder to its count. For example, "#1 of #2, #1" gives {#1: 2, #2: 1}.
    std::map<std::string, int> found;
    // Stopping one short of the end keeps value[i + 1] in range, so a trailing "#" is ignored.
    // Only one digit is taken, so "#12" counts as "#1".
    for (std::size_t i = 0; i + 1 < value.size(); ++i)
        if (value[i] == '#' && std::isdigit(static_cast<unsigned char>(value[i + 1])))
            ++found[value.substr(i, 2)];
    return found;
}

// Sections and keys as they stand in the file, in order, for checks on the raw layout.
struct RawKey {
    // Empty for keys that come before the first section header.
    std::string section;
    // The text before the first "=", kept as it stands, so " 5" or "05" reaches the decimal-key
    // check unchanged.
    std::string key;
};

// Splits only on CR LF, so a file with bare LF ends reads as a few long lines. A final line
// without a line end is still taken, because end falls back to the file size. Lines that are
// neither a header nor contain "=" are skipped.
std::vector<RawKey> rawKeys(const std::string& bytes, std::set<std::string>* sections) {
    std::vector<RawKey> keys;
    std::string section;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        const std::string line = bytes.substr(start, end - start);
        // Skips the CR LF. After the last line start passes the size and the loop ends.
        start = end + 2;
        if (line.empty()) continue;
        // The empty check above is what makes front() and back() valid here.
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            sections->insert(section);
            continue;
        }
        const auto eq = line.find('=');
        // Every header found is recorded through the out-parameter, even a section with no keys,
        // so HoldExactlyTheRows can require sections that are present but empty.
        if (eq != std::string::npos) keys.push_back({section, line.substr(0, eq)});
    }
    return keys;
}

// Assumes catalogueRows returns its rows in ascending order, so adjacent_find finds duplicates and
// front() and back() are the lowest and highest rows.
TEST(LanguageFiles, CatalogueRowsAreDistinctAndFitTheTable) {
    const struct {
        const char* section;
        // The table size the section's rows must stay under; Buttons has its own, smaller bound.
        int rows;  // what the table holds of the section
    } sections[] = {
        {"Menu_Caption", skyvane::LanguageTable::Rows},
        {"Text", skyvane::LanguageTable::Rows},
        {"Messages", skyvane::LanguageTable::Rows},
        {"Buttons", skyvane::LanguageTable::Buttons},
    };
    for (const auto& s : sections) {
        const std::vector<int>& rows = kRequiredRows.at(s.section);
        ASSERT_FALSE(rows.empty()) << s.section;
        // Sorted as they are, a row two names (or a name and a family) claim comes twice.
        EXPECT_TRUE(std::adjacent_find(rows.begin(), rows.end()) == rows.end()) << s.section << ": a row named twice";
        EXPECT_GE(rows.front(), 0) << s.section;
        // A row past the table would read as the empty text whatever the file says.
        EXPECT_LT(rows.back(), s.rows) << s.section;
    }
}

// The README's list of rows, such as "0-3, 13 (menu bar; 2 and 3 are ...), `#1`": numbers and
// ranges count, what stands in brackets or backquotes explains them.
std::vector<int> readmeRows(const std::string& list) {
    // The first pass copies into bare only what lies outside backquotes and outside brackets.
    // Depth tracks nested brackets, and a bracket inside backquotes does not count. For example,
    // "0-3, 13 (menu bar; 2 and 3 are ...), `#1`" leaves "0-3, 13 , " and yields 0, 1, 2, 3, 13.
    std::string bare;
    int depth = 0;
    bool quoted = false;
    for (const char c : list) {
        if (c == '`') quoted = !quoted;
        else if (!quoted && c == '(') ++depth;
        else if (!quoted && c == ')' && depth > 0) --depth;
        else if (!quoted && depth == 0) bare += c;
    }
    // A number, or two joined by "-" for the rows from one to the other.
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // Advances i past the digits and returns their value, so the caller resumes right after the
    // number.
    const auto numberAt = [&](std::size_t& i) {
        int value = 0;
        for (; i < bare.size() && isDigit(bare[i]); ++i) value = value * 10 + (bare[i] - '0');
        return value;
    };
    std::vector<int> rows;
    for (std::size_t i = 0; i < bare.size();) {
        if (!isDigit(bare[i])) {
            ++i;
            continue;
        }
        const int first = numberAt(i);
        int last = first;
        // A range needs a digit right after the "-". "5-" yields 5 alone, and "5-3" yields nothing
        // because the loop below never runs.
        if (i + 1 < bare.size() && bare[i] == '-' && isDigit(bare[i + 1])) {
            ++i;
            last = numberAt(i);
        }
        for (int r = first; r <= last; ++r) rows.push_back(r);
    }
    // Sorting keeps duplicates, so the README's double listing can be found with adjacent_find,
    // and set_difference gets the ascending input it needs.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The cells of a Markdown table's body lines that follow the header starting with `header`, in
// the README's section `heading`.
std::vector<std::vector<std::string>> readmeTable(const std::string& heading, const std::string& header) {
    // heading is compared with the whole line, and every "## " line resets inSection, so a table
    // in another section is never read. The first line after the table that does not start with
    // "|" ends the whole read. Cells keep their surrounding blanks, for example "| `Text` | 0-3 |"
    // gives " `Text` " and " 0-3 ".
    std::ifstream in(std::string(SKYVANE_SOURCE_DIR) + "/README.md");
    std::vector<std::vector<std::string>> body;
    std::string line;
    bool inSection = false;
    bool inTable = false;
    while (std::getline(in, line)) {
        if (line.starts_with("## ")) inSection = line == heading;
        if (!inSection) continue;
        if (line.starts_with(header)) {
            inTable = true;
            continue;
        }
        if (!inTable) continue;
        if (!line.starts_with("|")) break;
        if (line.starts_with("|---")) continue;
        std::vector<std::string> cells;
        std::size_t from = 1;
        for (std::size_t bar; (bar = line.find('|', from)) != std::string::npos; from = bar + 1)
            cells.push_back(line.substr(from, bar - from));
        body.push_back(cells);
    }
    return body;
}

// The rows of `rows` that `others` lacks; both ascending.
std::vector<int> rowsNotIn(const std::vector<int>& rows, const std::vector<int>& others) {
    std::vector<int> missing;
    // Both inputs must be ascending; readmeRows sorts its result, and the catalogue rows are taken
    // as already sorted.
    std::set_difference(rows.begin(), rows.end(), others.begin(), others.end(), std::back_inserter(missing));
    return missing;
}

// Checks in both directions, so a README row the program no longer reads fails just as a row the
// README omits.
TEST(LanguageFiles, ReadmeListsEveryRowTheProgramReads) {
    const auto table = readmeTable("## Language files", "| Section |");
    std::map<std::string, std::vector<int>> listed;
    for (const auto& cells : table) {
        ASSERT_GE(cells.size(), 2u);
        std::string section = cells[0];
        // Drops backquotes and blanks, so " `Text` " becomes the key "Text".
        std::erase_if(section, [](char c) { return c == '`' || c == ' '; });
        EXPECT_TRUE(listed.emplace(section, readmeRows(cells[1])).second) << section << " listed twice";
    }
    for (const auto& [section, rows] : kRequiredRows) {
        if (rows.empty()) {
            // A section the program reads no rows of, such as Speak_Messages, must not appear in
            // the table.
            EXPECT_FALSE(listed.count(section)) << section << ": the program reads none of its rows";
            continue;
        }
        ASSERT_TRUE(listed.count(section)) << section << " missing from the README's table";
        EXPECT_EQ(rowsNotIn(rows, listed.at(section)), std::vector<int>{})
            << section << ": rows the program reads that the README does not list";
        EXPECT_EQ(rowsNotIn(listed.at(section), rows), std::vector<int>{})
            << section << ": rows the README lists that the program does not read";
        const std::vector<int>& inReadme = listed.at(section);
        EXPECT_TRUE(std::adjacent_find(inReadme.begin(), inReadme.end()) == inReadme.end())
            << section << ": a row the README lists twice";
    }
    for (const auto& [section, rows] : listed)
        EXPECT_TRUE(kRequiredRows.count(section)) << "the README lists a section the program ignores: " << section;
}

// A second README table, whose first cell lists rows of [Text]. Each of those rows must be one the
// program reads; binary_search relies on the catalogue order.
TEST(LanguageFiles, ReadmeOptionalRowsAreTextRowsTheProgramReads) {
    const auto table = readmeTable("## Language files", "| rows |");
    ASSERT_FALSE(table.empty());
    const std::vector<int>& text = kRequiredRows.at("Text");
    for (const auto& cells : table) {
        ASSERT_GE(cells.size(), 1u);
        const std::vector<int> rows = readmeRows(cells[0]);
        // An empty list would mean the cell held no number outside brackets and backquotes.
        EXPECT_FALSE(rows.empty()) << cells[0];
        for (int row : rows)
            EXPECT_TRUE(std::binary_search(text.begin(), text.end(), row)) << "Text " << row << " is not read";
    }
}

// Each required row must be present and must not be empty, in both files.
TEST(LanguageFiles, EveryRowTheProgramReadsIsPresentAndNotEmpty) {
    for (const auto& f : kFiles) {
        for (const auto& [section, rows] : kRequiredRows) {
            for (int row : rows) {
                const std::string v = lookup(f, section, row);
                EXPECT_NE(v, kMissing) << f.name << " [" << section << "] " << row << " missing";
                EXPECT_FALSE(v.empty()) << f.name << " [" << section << "] " << row << " empty";
            }
        }
    }
}

// Every section the program reads must exist, even one with no keys. Keys in [General] are exempt
// from the decimal rule and from the row comparison.
TEST(LanguageFiles, HoldExactlyTheRowsTheProgramReadsWithPlainDecimalKeys) {
    for (const auto& f : kFiles) {
        std::set<std::string> sections;
        const auto keys = rawKeys(readBytes(pathOf(f)), &sections);
        for (const char* s : {"General", "Menu_Caption", "Text", "Messages", "Speak_Messages",
                              "Buttons"})
            EXPECT_TRUE(sections.count(s)) << f.name << " lacks [" << s << "]";

        // Indexing with [] below creates an empty list for a section with no keys, which then must
        // match an empty list of wanted rows.
        std::map<std::string, std::vector<std::string>> seen;
        for (const auto& k : keys) {
            if (k.section == "General") continue;
            seen[k.section].push_back(k.key);
            // The program looks rows up as "5", never "05" or " 5".
            const bool decimal = !k.key.empty() &&
                                 std::all_of(k.key.begin(), k.key.end(), [](char c) {
                                     return c >= '0' && c <= '9';
                                 }) &&
                                 (k.key == "0" || k.key.front() != '0');
            EXPECT_TRUE(decimal) << f.name << " [" << k.section << "] key '" << k.key << "'";
        }
        for (const auto& [section, rows] : kRequiredRows) {
            std::vector<std::string> want;
            for (int r : rows) want.push_back(std::to_string(r));
            std::vector<std::string> got = seen[section];
            std::sort(want.begin(), want.end());
            std::sort(got.begin(), got.end());
            // Equal lists also rule out a key written twice, of which only the first would count.
            EXPECT_EQ(got, want) << f.name << " [" << section << "]";
        }
    }
}

// Both values must match exactly; a missing key would compare as kMissing and fail.
TEST(LanguageFiles, GeneralSectionNamesTheLanguageAndStatus) {
    for (const auto& f : kFiles) {
        EXPECT_EQ(GetIniText(pathOf(f), "General", "Language", kMissing), f.language) << f.name;
        EXPECT_EQ(GetIniText(pathOf(f), "General", "Status", kMissing), "1") << f.name;
    }
}

// Any row not in kPlaceholderCases must come out with the empty set.
TEST(LanguageFiles, EachRowCarriesExactlyThePlaceholdersItsCallerFills) {
    for (const auto& f : kFiles) {
        for (const auto& [section, rows] : kRequiredRows) {
            for (int row : rows) {
                const auto found = placeholdersIn(lookup(f, section, row));
                std::set<std::string> names;
                for (const auto& [name, count] : found) {
                    names.insert(name);
                    // Only the first occurrence of a placeholder is ever filled.
                    EXPECT_EQ(count, 1) << f.name << " [" << section << "] " << row << " "
                                        << name << " occurs " << count << " times";
                }
                EXPECT_EQ(names, expectedPlaceholders(section, row))
                    << f.name << " [" << section << "] " << row;
            }
        }
    }
}

// perFile has two slots, matching the two entries in kFiles.
TEST(LanguageFiles, PlaceholderCasesHoldInBothFiles) {
    for (const auto& c : kPlaceholderCases) {
        std::set<std::string> perFile[2];
        for (std::size_t i = 0; i < kFiles.size(); ++i)
            for (const auto& [name, count] : placeholdersIn(lookup(kFiles[i], c.section, c.row)))
                perFile[i].insert(name);
        EXPECT_EQ(perFile[0], c.placeholders) << c.legend << " in " << kFiles[0].name;
        // The second file is checked against the first, and so indirectly against the expected
        // set.
        EXPECT_EQ(perFile[0], perFile[1]) << c.legend << ": the files differ";
    }
}

// Comparing whole maps also compares counts, so each placeholder must occur the same number of
// times in both files.
TEST(LanguageFiles, BothFilesUseTheSamePlaceholdersInEveryRow) {
    for (const auto& [section, rows] : kRequiredRows) {
        for (int row : rows) {
            EXPECT_EQ(placeholdersIn(lookup(kFiles[0], section, row)),
                      placeholdersIn(lookup(kFiles[1], section, row)))
                << "[" << section << "] " << row;
        }
    }
}

// Texts that are glued to a value or to a fixed text without a separator of their own.
struct EdgeCase {
    // Used only to label failure messages.
    const char* legend;
    int row;  // in [Text]
    // Whether the value must start with a blank.
    bool blankFirst;
    // Whether the value must end with a blank.
    bool blankLast;
};

// Rows 45 to 48 and 70 to 71 must start with a blank, and rows 50, 53 and 54 must end with one.
const std::vector<EdgeCase> kEdgeCases = {
    {"poor rating follows the HDOP number", 45, true, false},
    {"good rating follows the HDOP number", 46, true, false},
    {"fair rating follows the HDOP number", 47, true, false},
    {"no-reception rating follows the HDOP number", 48, true, false},
    {"altitude prefix is followed directly by the number", 50, false, true},
    {"DGPS station prefix is followed directly by the station", 53, false, true},
    {"DGPS-lost text is followed directly by the time", 54, false, true},
    {"search notice is appended to the window caption", 70, true, false},
    {"SiRF notice is appended to the window caption", 71, true, false},
};

TEST(LanguageFiles, GluedTextsKeepTheirBlanks) {
    for (const auto& f : kFiles) {
        for (const auto& c : kEdgeCases) {
            const std::string v = lookup(f, "Text", c.row);
            // The ASSERT makes front(), back() and substr(0, 2) meaningful, and stops the test at
            // the first value that is too short.
            ASSERT_GE(v.size(), 2u) << f.name << " Text " << c.row;
            EXPECT_EQ(v.front() == ' ', c.blankFirst) << f.name << ": " << c.legend;
            EXPECT_EQ(v.back() == ' ', c.blankLast) << f.name << ": " << c.legend;
            // A blank inside the quotes must not be doubled by one outside them.
            EXPECT_NE(v.substr(0, 2), "  ") << f.name << ": " << c.legend;
        }
    }
}

TEST(LanguageFiles, CaptionSuffixesHoldNoPortMarker) {
    // The caption logic cuts the caption at "COM" to replace the port suffix.
    for (const auto& f : kFiles) {
        for (int row : {70, 71}) {
            std::string v = lookup(f, "Text", row);
            // Uppercasing first means "com" or "Com" are caught as well.
            std::transform(v.begin(), v.end(), v.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
            EXPECT_EQ(v.find("COM"), std::string::npos) << f.name << " Text " << row;
        }
    }
}

TEST(LanguageFiles, MenuSeparatorsAndStateCaptions) {
    for (const auto& f : kFiles) {
        for (int row : kRequiredRows.at("Menu_Caption")) {
            const std::string v = lookup(f, "Menu_Caption", row);
            // Rows 174 and 178 must be exactly "-", and no other row may be.
            const bool separator = row == 174 || row == 178;
            EXPECT_EQ(v == "-", separator) << f.name << " Menu_Caption " << row;
            // A line break marker stays literal in a menu caption.
            EXPECT_EQ(v.find('\xB5'), std::string::npos) << f.name << " Menu_Caption " << row;
        }
        // Item 0 is told to be Stop by its caption differing from the Start caption.
        EXPECT_NE(lookup(f, "Menu_Caption", 0), lookup(f, "Menu_Caption", 2)) << f.name;
        // Row 1 is the second menu bar item while running and row 3 is that item while paused (see
        // kMenuGroups), so the two captions must differ in the same way.
        EXPECT_NE(lookup(f, "Menu_Caption", 1), lookup(f, "Menu_Caption", 3)) << f.name;
    }
}

// The accelerator letter of a caption ("&&" is a literal ampersand), or 0 when it has none.
char acceleratorOf(const std::string& caption, int* markers) {
    // Returns the lowercased letter after the last single "&" and counts every such marker. For
    // example, "E&xtras" gives 'x' with one marker, and "A&&B" gives 0 with none. A "&" at the
    // very end is ignored.
    char letter = 0;
    *markers = 0;
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        ++*markers;
        letter = static_cast<char>(std::tolower(static_cast<unsigned char>(caption[i + 1])));
    }
    return letter;
}

struct MenuGroup {
    const char* legend;
    // Captions shown together, whose accelerator letters must not clash.
    std::vector<int> rows;  // captions shown side by side
};

// Rows 0 and 2 never appear in the same group, and neither do rows 1 and 3, because each pair
// shares one menu bar item in different states.
const std::vector<MenuGroup> kMenuGroups = {
    {"menu bar while stopped", {0, 1, 13, 15, 16}},
    {"menu bar while running", {2, 1, 13, 15, 16}},
    {"menu bar while paused", {2, 3, 13, 15, 16}},
    {"surface menu", {101, 102}},
    {"extras menu", {164, 165}},
    {"info menu", {171, 176, 179}},
    {"label format menu", {192, 193, 194, 195}},
};

TEST(LanguageFiles, MenuAcceleratorsAreSingleAndDistinctAmongSiblings) {
    for (const auto& f : kFiles) {
        for (const auto& g : kMenuGroups) {
            std::set<char> letters;
            for (int row : g.rows) {
                int markers = 0;
                const char letter = acceleratorOf(lookup(f, "Menu_Caption", row), &markers);
                EXPECT_EQ(markers, 1) << f.name << " " << g.legend << ", row " << row;
                // Letters are lowercased, so "&X" and "&x" in one group count as the same letter.
                EXPECT_TRUE(letters.insert(letter).second)
                    << f.name << " " << g.legend << ": '" << letter << "' used twice";
            }
        }
    }
}

TEST(LanguageFiles, ProgrammeTypeNamesAreDistinct) {
    for (const auto& f : kFiles) {
        std::set<std::string> names;
        // Messages rows 169 to 200 hold 32 programme type names, and each must be different from
        // the others.
        for (int pty = 0; pty <= 31; ++pty)
            EXPECT_TRUE(names.insert(lookup(f, "Messages", 169 + pty)).second)
                << f.name << " PTY " << pty;
    }
}

TEST(LanguageFiles, MessageBoxTitlesAreShortSingleLines) {
    for (const auto& f : kFiles) {
        for (int row : {103, 105, 107, 109, 112, 116, 144}) {
            const std::string v = lookup(f, "Messages", row);
            // The limit counts bytes, which in Windows-1252 is one per character.
            EXPECT_LE(v.size(), 40u) << f.name << " Messages " << row;
            EXPECT_EQ(v.find('\xB5'), std::string::npos) << f.name << " Messages " << row;
        }
    }
}

TEST(LanguageFiles, ValuesFitTheReaderLimit) {
    for (const auto& f : kFiles) {
        std::set<std::string> sections;
        const std::string bytes = readBytes(pathOf(f));
        // Every key actually written in the file is read back, including keys the program never
        // asks for.
        for (const auto& k : rawKeys(bytes, &sections)) {
            const std::string v = GetIniText(pathOf(f), k.section, k.key, kMissing);
            EXPECT_LT(v.size(), skyvane::IniValueLimit) << f.name << " [" << k.section << "] "
                                                        << k.key;
        }
    }
}

TEST(LanguageFiles, AreWindows1252WithCrLfLineEnds) {
    for (const auto& f : kFiles) {
        const std::string bytes = readBytes(pathOf(f));
        ASSERT_FALSE(bytes.empty()) << f.name;
        EXPECT_FALSE(bytes.starts_with("\xEF\xBB\xBF")) << f.name << " starts with a UTF-8 mark";
        EXPECT_TRUE(bytes.ends_with("\r\n")) << f.name << " does not end with CR LF";
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            // At the ends, next and prev are 0, so a trailing CR or a leading LF fails.
            const auto next = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
            const auto prev = i > 0 ? static_cast<unsigned char>(bytes[i - 1]) : 0;
            if (b == '\r') {
                EXPECT_EQ(next, '\n') << f.name << ": lone CR at byte " << i;
            } else if (b == '\n') {
                EXPECT_EQ(prev, '\r') << f.name << ": LF without CR at byte " << i;
            } else {
                // Every other byte must be at least 0x20, so a tab fails here too.
                EXPECT_GE(b, 0x20) << f.name << ": control byte at " << i;
            }
            // Bytes the code page leaves undefined.
            EXPECT_TRUE(b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D)
                << f.name << ": undefined byte at " << i;
            // "ä" written as UTF-8 would show as two characters.
            EXPECT_FALSE((b == 0xC2 || b == 0xC3) && next >= 0x80 && next <= 0xBF)
                << f.name << ": UTF-8 sequence at byte " << i;
        }
    }
}

TEST(LanguageFiles, GermanTextsUseSingleByteUmlauts) {
    const std::string bytes = readBytes(kLanguageDir + "German.lng");
    const std::string umlauts = "\xE4\xF6\xFC\xDF\xC4\xD6\xDC";
    // The file must hold at least one of these single bytes, so a fully transliterated or
    // re-encoded file fails.
    EXPECT_NE(bytes.find_first_of(umlauts), std::string::npos);
    // The hemisphere "south" reads as it is spelt, not transliterated.
    EXPECT_EQ(GetIniText(kLanguageDir + "German.lng", "Text", "14", kMissing), "S\xFC" "d");
}

}  // namespace
