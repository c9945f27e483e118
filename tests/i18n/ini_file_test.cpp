/*
 * Tests the INI reader through two paths that must agree: GetIniText reads the file for each
 * lookup, and IniFile is parsed once from bytes or loaded from a path. expectLookups runs every
 * case through both. The cases pin case-insensitive and trimmed names, quote removal, the first of
 * repeated keys and sections winning, the value length limit, line endings and byte-order marks,
 * damaged files, and the default coming back whenever no value can be read. A random-input loop
 * checks that arbitrary bytes still give values within IniValueLimit.
 */
#include "i18n/ini_file.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace skyvane {
namespace {

using namespace std::string_literals;
using test::TempFolder;

// Windows-1252 text as UTF-16 with its byte-order mark (the text has no bytes above 0xFF).
std::string utf16(const std::string& text, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    // Each byte becomes one code unit whose high byte is zero, written first for big-endian and
    // second for little-endian. For example, "A" becomes "\0A" or "A\0".
    for (char c : text) {
        if (bigEndian) out += '\0';
        out += c;
        if (!bigEndian) out += '\0';
    }
    return out;
}

struct Lookup {
    const char* legend;
    std::string section, key, def;
    std::string expected;
};

// Checks each lookup both ways: one read of the file per value, and the file parsed once.
void expectLookups(const std::string& path, const std::string& bytes,
                   const std::vector<Lookup>& lookups) {
    // The caller must pass the same bytes that were written to path, or the two paths would read
    // different content.
    const IniFile parsed = IniFile::fromBytes(bytes);
    for (const auto& l : lookups) {
        EXPECT_EQ(GetIniText(path, l.section, l.key, l.def), l.expected) << l.legend;
        EXPECT_EQ(parsed.text(l.section, l.key, l.def), l.expected) << l.legend << " (parsed once)";
    }
}

// Each test gets its own temporary folder for the files it writes.
class IniFileTest : public ::testing::Test {
protected:
    TempFolder folder;
};

// Each line is there for a lookup rule below: a duplicate key 5, the section repeated as [TEXT] in
// other case, a comment line, a line without "=", and quotes in several forms.
const std::string Sample =
    "; a language file\r\n"
    "[General]\r\n"
    "Language=English\r\n"
    "Status = 12 \r\n"
    "\r\n"
    "[Text]\r\n"
    "5=Suche\r\n"
    "05=mit Null\r\n"
    "  7  =  einger\xFC" "ckt\t\r\n"
    "8=\"  in Anf\xFC" "hrung  \"\r\n"
    "9='einfach'\r\n"
    "10=\"ungleich'\r\n"
    "11=\"\r\n"
    "12=\"\"\r\n"
    "13=a=b=c\r\n"
    "14=\r\n"
    "15=\"innen\" und \"au\xDF" "en\"\r\n"
    "16=Oberfl\xE4" "che\xB5zweite Zeile\r\n"
    "5=zweites Mal\r\n"
    ";17=auskommentiert\r\n"
    "18 ohne Gleichheitszeichen\r\n"
    "[ Messages ]\r\n"
    "1=Meldung\r\n"
    "[TEXT]\r\n"
    "19=doppelter Abschnitt\r\n"
    "5=doppelter Abschnitt\r\n";

// Keys are compared as text, so "5", "05" and "005" are three different keys. The later [TEXT]
// matches "Text" case-insensitively, but it is ignored as a repeat, so 19 gives the default and 5
// stays "Suche".
TEST_F(IniFileTest, LookupSemantics) {
    const std::string path = folder.write("sample.ini", Sample);
    expectLookups(path, Sample, {
        {"plain value", "General", "Language", "german", "English"},
        {"section name in other case", "gEnErAl", "Language", "german", "English"},
        {"key name in other case", "General", "LANGUAGE", "german", "English"},
        {"blanks around the value removed", "General", "Status", "0", "12"},
        {"blanks around the requested names removed", " General\t", " Status ", "0", "12"},
        {"key \"5\"", "Text", "5", "", "Suche"},
        {"\"05\" is a key of its own", "Text", "05", "", "mit Null"},
        {"\"5\" is not found as \"05\"", "Text", "005", "def", "def"},
        {"blanks around the key name in the file", "Text", "7", "", "einger\xFC" "ckt"},
        {"double quotes removed, blanks inside kept", "Text", "8", "", "  in Anf\xFC" "hrung  "},
        {"single quotes removed", "Text", "9", "", "einfach"},
        {"unmatched quotes stay", "Text", "10", "", "\"ungleich'"},
        {"a lone quote stays", "Text", "11", "", "\""},
        {"empty quotes give the empty text", "Text", "12", "def", ""},
        {"value is everything after the first =", "Text", "13", "", "a=b=c"},
        {"empty value is not the default", "Text", "14", "def", ""},
        {"only one enclosing pair removed", "Text", "15", "", "innen\" und \"au\xDF" "en"},
        {"Windows-1252 bytes unchanged", "Text", "16", "", "Oberfl\xE4" "che\xB5zweite Zeile"},
        {"first of two equal keys wins", "Text", "5", "", "Suche"},
        {"comment line is no key", "Text", ";17", "def", "def"},
        {"comment line hides its key", "Text", "17", "def", "def"},
        {"line without = is no key", "Text", "18 ohne Gleichheitszeichen", "def", "def"},
        {"blanks inside the brackets removed", "Messages", "1", "", "Meldung"},
        {"repeated section is ignored", "Text", "19", "def", "def"},
        {"missing key", "Text", "99", "def", "def"},
        {"missing section", "Buttons", "1", "def", "def"},
        {"default comes back as given", "Buttons", "1", " def ", " def "},
    });
}

TEST_F(IniFileTest, BlankNamesGiveTheDefault) {
    // The file does hold a key and a section that trim to nothing; they are never found.
    const std::string bytes = "[ ]\r\n=ohne Namen\r\n[S]\r\n = ohne Namen\r\nk=v\r\n";
    const std::string path = folder.write("blank.ini", bytes);
    // The section "[ ]" and the keys " = ohne Namen" exist in the file, so a default here shows
    // that blank requests match nothing rather than finding nothing.
    expectLookups(path, bytes, {
        {"empty section", "", "k", "def", "def"},
        {"blank section", "  ", "k", "def", "def"},
        {"empty key", "S", "", "def", "def"},
        {"tab as key", "S", "\t", "def", "def"},
        {"good names still read", "S", "k", "def", "v"},
    });
}

TEST_F(IniFileTest, BlankPathGivesTheDefaultWithoutReading) {
    // A file literally named by blanks must not be read for a blank path.
    const std::string blankNamed = folder.write("  ", "[S]\nk=gelesen\n");
    ASSERT_TRUE(std::filesystem::exists(blankNamed));
    // The working folder is process-wide state, so it is switched only to make the blank relative
    // path point at the blank-named file, and then restored.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    EXPECT_EQ(GetIniText("  ", "S", "k", "def"), "def");
    EXPECT_EQ(GetIniText("", "S", "k", "def"), "def");
    EXPECT_EQ(IniFile::load("  ").text("S", "k", "def"), "def");
    std::filesystem::current_path(previous);
}

// A missing file, a missing folder, a folder in place of a file and an empty file all give the
// default without failing.
TEST_F(IniFileTest, FilesThatCannotBeReadGiveTheDefault) {
    const struct {
        const char* legend;
        std::string path;
    } cases[] = {
        {"missing file", (folder.path() / "missing.ini").string()},
        {"missing folder", (folder.path() / "no" / "such.ini").string()},
        {"a folder", folder.path().string()},
        {"empty file", folder.write("empty.ini", "")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetIniText(c.path, "General", "Language", "german"), "german") << c.legend;
        EXPECT_EQ(IniFile::load(c.path).text("General", "Language", "german"), "german")
            << c.legend;
    }
}

// The limit applies after quote removal. The quoted value holds 1025 characters between its quotes
// and is cut to the 1023 a's. A cut made first would have kept the opening quote and no closing
// one.
TEST_F(IniFileTest, LongValuesAreCutTo1023Characters) {
    const std::string a1023(1023, 'a');
    const std::string bytes = "[S]\n"
                              "exact=" + a1023 + "\n"
                              "one_more=" + a1023 + "b\n"
                              "long=" + std::string(1500, 'x') + "\n"
                              "quoted=\"" + a1023 + "bc\"\n";
    const std::string path = folder.write("long.ini", bytes);
    expectLookups(path, bytes, {
        {"1023 characters stay whole", "S", "exact", "", a1023},
        {"1024 characters lose the last", "S", "one_more", "", a1023},
        {"1500 characters keep the first 1023", "S", "long", "", std::string(1023, 'x')},
        {"quotes removed before the cut", "S", "quoted", "", a1023},
    });
}

// Every form must give the same Windows-1252 value. A UTF-8 or UTF-16 file is converted, an
// end-of-file mark ends the last value, and a last line without a line end still counts.
TEST_F(IniFileTest, LineEndingsAndEncodings) {
    const struct {
        const char* legend;
        std::string bytes;
    } files[] = {
        {"CR LF", "[General]\r\nLanguage=Fran\xE7" "ais\r\nStatus=3\r\n"},
        {"LF", "[General]\nLanguage=Fran\xE7" "ais\nStatus=3\n"},
        {"CR alone", "[General]\rLanguage=Fran\xE7" "ais\rStatus=3\r"},
        {"no line end at the end", "[General]\nLanguage=Fran\xE7" "ais\nStatus=3"},
        {"end-of-file mark", "[General]\r\nLanguage=Fran\xE7" "ais\r\nStatus=3\x1A"},
        {"UTF-8 with byte-order mark", "\xEF\xBB\xBF[General]\nLanguage=Fran\xC3\xA7" "ais\nStatus=3\n"},
        {"UTF-16 LE with byte-order mark",
         utf16("[General]\r\nLanguage=Fran\xE7" "ais\r\nStatus=3\r\n", false)},
        {"UTF-16 BE with byte-order mark",
         utf16("[General]\nLanguage=Fran\xE7" "ais\nStatus=3", true)},
    };
    for (const auto& f : files) {
        // Every file is written under the same name, replacing the one before.
        const std::string path = folder.write("enc.ini", f.bytes);
        SCOPED_TRACE(f.legend);
        expectLookups(path, f.bytes, {
            {"language", "General", "Language", "", "Fran\xE7" "ais"},
            {"last line", "General", "Status", "0", "3"},
        });
    }
}

TEST_F(IniFileTest, DamagedFilesReadWhatIsIntact) {
    // The s suffix keeps the embedded NUL bytes, which a plain literal would cut off. Keys before
    // any section, or after a header lacking "]", belong to no section.
    const std::string bytes =
        "orphan=vor jedem Abschnitt\n"
        "[Text\n"
        "1=nach kaputtem Kopf\n"
        "[Text]\n"
        "2=ab\0cd\n"
        "3=\"x\0\"\n"
        "4=\xFF\xFE\x01\x02\n"
        "[Buttons] Rest der Zeile\n"
        "0=OK\n"
        "[Messages\n"
        "1=verloren\n"s;
    const std::string path = folder.write("damaged.ini", bytes);
    // For key 3, the NUL cut leaves "\"x", and then the lone quote stays because it has no
    // partner.
    expectLookups(path, bytes, {
        {"key before the first section", "", "orphan", "def", "def"},
        {"header without ] counts as no section", "Text", "1", "def", "def"},
        {"value ends at a NUL byte", "Text", "2", "", "ab"},
        {"quote check happens after the NUL cut", "Text", "3", "", "\"x"},
        {"control bytes in a value stay", "Text", "4", "", "\xFF\xFE\x01\x02"},
        {"text behind ] ignored", "Buttons", "0", "", "OK"},
        {"keys after a broken header are not added to the section before", "Buttons", "1",
         "def", "def"},
        {"broken header makes no section", "Messages", "1", "def", "def"},
    });
}

// The fixed seed gives the same 200 inputs on every run, so a failure can be repeated.
TEST(IniFileBytes, RandomBytesNeverCrash) {
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> byte(0, 255), pick(0, 9);
    // Biased towards the characters the parser looks at, so that lines, headers and keys occur.
    const std::string special = "[]=;\"'\r\n \0"s;
    for (int round = 0; round < 200; ++round) {
        std::string bytes;
        for (int i = 0; i < 2000; ++i) {
            // pick gives 0 to 9, so about four bytes in ten come from special. The s suffix keeps
            // its NUL, so all ten indices are valid.
            bytes += pick(random) < 4 ? special[static_cast<std::size_t>(pick(random))]
                                      : static_cast<char>(byte(random));
        }
        // Rounds alternate among no mark, a UTF-16 little-endian mark and a UTF-8 mark, so the
        // decoding paths get random input too.
        if (round % 3 == 1) bytes.insert(0, "\xFF\xFE");
        if (round % 3 == 2) bytes.insert(0, "\xEF\xBB\xBF");
        const IniFile ini = IniFile::fromBytes(bytes);
        // Even random data must not yield a value longer than IniValueLimit.
        EXPECT_LE(ini.text("Text", "1", "").size(), IniValueLimit);
    }
}

}  // namespace
}  // namespace skyvane
