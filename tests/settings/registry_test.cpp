// The four registry operations as the program's callers see them.
#include "settings/registry.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "base/values.h"
#include "support/store_files.h"

namespace skyvane {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;

// User key the tests read and write; HKEY_CURRENT_USER values go to userFile().
const std::string Programm = "Software\\Skyvane\\Programm";
// Key under the machine root, read from the HKEY_LOCAL_MACHINE store, which Registry refuses to
// write.
const std::string Driver = "System\\CurrentControlSet\\Services\\Velmo\\Parameters";

// Turns a legend into a gtest parameter name: letters and digits stay and every other character
// becomes an underscore. The unsigned char cast keeps isalnum defined for high bytes.
std::string testName(const char* legend) {
    std::string name;
    for (const char c : std::string(legend)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// Gives each test its own temporary user and machine folders and a Registry on them.
class RegistryTest : public ::testing::Test {
protected:
    // Declared before folders and registry because members are built in declaration order and both
    // depend on the path it gives.
    test::TempFolder temp;
    // User store goes under config/skyvane and machine store under etc/skyvane of the temporary
    // folder. Building the Registry creates neither, which the tests that check for a missing
    // config folder rely on.
    RegistryFolders folders{temp.path() / "config" / "skyvane", temp.path() / "etc" / "skyvane"};
    Registry registry{folders};

    // The store file's name comes from RegFile, so these paths point at exactly what Registry
    // reads and writes.
    fs::path userFile() const { return folders.currentUser / RegFile::FileName; }
    fs::path machineFile() const { return folders.localMachine / RegFile::FileName; }
    // Another program, or the next run, on the same files.
    Registry another() const { return Registry(folders); }
};

// --- Defaults ---------------------------------------------------------------------------------

struct DefaultCase {
    const char* legend;
    // The default as a caller passes it; int, long long, double, bool and text all convert to
    // RegDefault in the cases below.
    RegDefault given;
    std::int32_t asDword;
    std::string asText;
};

void PrintTo(const DefaultCase& c, std::ostream* os) { *os << c.legend; }

class RegistryDefaults : public ::testing::TestWithParam<DefaultCase> {};

// A default serves both kinds of read, so it must convert both to a number and to text.
TEST_P(RegistryDefaults, ConvertToNumberAndText) {
    const DefaultCase& c = GetParam();
    EXPECT_EQ(c.given.asDword(), c.asDword);
    EXPECT_EQ(c.given.asText(), c.asText);
}

// Text defaults parse with blanks around the number, but asText keeps the blanks; text that is no
// number gives 0. Reals round halves to the even neighbour: 2.5 gives 2, 3.5 gives 4, "4.5" gives
// 4. Values outside 32 bits, as number or text, give 0 rather than a cut value. true gives -1 and
// the text True.
INSTANTIATE_TEST_SUITE_P(
    Values, RegistryDefaults,
    ::testing::Values(DefaultCase{"zero", 0, 0, "0"},
                      DefaultCase{"empty text", "", 0, ""},
                      DefaultCase{"number", 60, 60, "60"},
                      DefaultCase{"negative number", -270, -270, "-270"},
                      DefaultCase{"text holding a number", "99", 99, "99"},
                      DefaultCase{"text with blanks around a number", " 42 ", 42, " 42 "},
                      DefaultCase{"text holding a negative number", "-270", -270, "-270"},
                      DefaultCase{"text that is no number", "NO", 0, "NO"},
                      DefaultCase{"real rounds a half down to even", 2.5, 2, "2.5"},
                      DefaultCase{"real rounds a half up to even", 3.5, 4, "3.5"},
                      DefaultCase{"text real rounds halves to even", "4.5", 4, "4.5"},
                      DefaultCase{"number beyond 32 bits", 4294967296LL, 0, "4294967296"},
                      DefaultCase{"text beyond 32 bits", "3000000000", 0, "3000000000"},
                      DefaultCase{"true", true, -1, "True"},
                      DefaultCase{"false", false, 0, "False"}),
    [](const auto& info) { return testName(info.param.legend); });

// The separator is state shared by all later tests, so it is put back before the check; a failed
// EXPECT_EQ then cannot leave a comma behind.
TEST(RegistryDefaultsLocale, RealDefaultTextUsesTheDecimalSeparatorShown) {
    setDecimalSeparator(',');
    const std::string text = RegDefault(9.75).asText();
    setDecimalSeparator('.');
    EXPECT_EQ(text, "9,75");
}

struct MissingCase {
    const char* legend;
    // nullopt writes no file at all, while an empty string writes an empty file.
    std::optional<std::string> userStore;
    std::optional<std::string> machineStore;
};

void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.legend; }

class RegistryMissing : public RegistryTest, public ::testing::WithParamInterface<MissingCase> {};

// Whatever the store lacks, each read returns its default converted to the read's kind; for
// example, the number 60 read as a string gives "60".
TEST_P(RegistryMissing, ReadsGiveTheDefault) {
    const MissingCase& c = GetParam();
    if (c.userStore) writeFile(userFile(), *c.userStore);
    if (c.machineStore) writeFile(machineFile(), *c.machineStore);

    EXPECT_EQ(registry.readString(HKEY_CURRENT_USER, Programm, "Directory", "NO"), "NO");
    EXPECT_EQ(registry.readString(HKEY_CURRENT_USER, Programm, "Directory", ""), "");
    EXPECT_EQ(registry.readString(HKEY_CURRENT_USER, Programm, "Directory", 60), "60");
    EXPECT_EQ(registry.readDword(HKEY_CURRENT_USER, Programm, "Directory", 0), 0);
    EXPECT_EQ(registry.readDword(HKEY_CURRENT_USER, Programm, "Directory", 7), 7);
    EXPECT_EQ(registry.readDword(HKEY_LOCAL_MACHINE, Driver, "Port0", 99), 99);
}

// A value is found only in its own key under its own root. The parent key, the other root's store
// and a neighbouring value name do not count.
INSTANTIATE_TEST_SUITE_P(
    Stores, RegistryMissing,
    ::testing::Values(
        MissingCase{"no store files", std::nullopt, std::nullopt},
        MissingCase{"empty store files", "", ""},
        MissingCase{"key missing",
                    "[HKEY_CURRENT_USER\\Software\\Skyvane\\GPS_Status]\n\"Directory\"=\"/x\"\n",
                    "[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services]\n\"Port0\"=dword:00000005\n"},
        MissingCase{"value missing", "[HKEY_CURRENT_USER\\Software\\Skyvane\\Programm]\n\"Other\"=\"/x\"\n",
                    "[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\Velmo\\Parameters]\n"
                    "\"Port1\"=dword:00000005\n"},
        MissingCase{"value only in the parent key", "[HKEY_CURRENT_USER\\Software\\Skyvane]\n\"Directory\"=\"/x\"\n",
                    std::nullopt},
        MissingCase{"value only in the other root", std::nullopt,
                    "[HKEY_LOCAL_MACHINE\\Software\\Skyvane\\Programm]\n\"Directory\"=\"/x\"\n"},
        MissingCase{"driver port only in the user root",
                    "[HKEY_CURRENT_USER\\System\\CurrentControlSet\\Services\\Velmo\\Parameters]\n"
                    "\"Port0\"=dword:00000005\n",
                    std::nullopt}),
    [](const auto& info) { return testName(info.param.legend); });

// --- Texts ------------------------------------------------------------------------------------

struct TextCase {
    const char* legend;
    std::string text;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.legend; }

class RegistryTexts : public RegistryTest, public ::testing::WithParamInterface<TextCase> {};

// The first read can be answered by the writing Registry itself. The read through another() must
// come from the saved file, so it tests the text layout.
TEST_P(RegistryTexts, WrittenTextReadsBackTheSameAfterALoad) {
    const std::string& text = GetParam().text;
    ASSERT_TRUE(registry.writeString(HKEY_CURRENT_USER, Programm, "Directory", text));
    EXPECT_EQ(registry.readString(HKEY_CURRENT_USER, Programm, "Directory", "NO"), text);
    EXPECT_EQ(another().readString(HKEY_CURRENT_USER, Programm, "Directory", "NO"), text);
}

// Cases aim at what the file layout must escape or keep: quotes, backslashes, text shaped like a
// \x escape, CR LF, outer blanks a line parser would trim, header-like and comment-like text, and
// high bytes.
INSTANTIATE_TEST_SUITE_P(
    Texts, RegistryTexts,
    ::testing::Values(TextCase{"plain", "/home/anna/skyvane"},
                      TextCase{"empty", ""},
                      TextCase{"locale number", "9,75"},
                      TextCase{"umlaut micro sign and euro", "H\xF6he \xB5s \x80"},
                      TextCase{"quotes and backslashes", "C:\\\"Programme\"\\\\x"},
                      TextCase{"looks like an escape", "\\x41\\\\x42"},
                      TextCase{"CR LF inside", "line one\r\nline two\r\n"},
                      TextCase{"blanks at both ends", "  Arial  "},
                      TextCase{"brackets and semicolon", "[HKEY_CURRENT_USER\\X]\n;\"a\"=\"b\""},
                      TextCase{"every byte 01 to FF", test::everyByte()}),
    [](const auto& info) { return testName(info.param.legend); });

// Key path, value name and text are each cut at their first NUL: the value lands in Programm under
// Directory with text ab. RegTree itself keeps a NUL inside a text, so the cut happens in
// Registry.
TEST_F(RegistryTest, TextEndsAtItsFirstNulAndSoDoNames) {
    ASSERT_TRUE(registry.writeString(HKEY_CURRENT_USER, Programm + std::string("\0junk", 5),
                                     std::string("Directory\0junk", 14), std::string("ab\0cd", 5)));
    EXPECT_EQ(another().readString(HKEY_CURRENT_USER, Programm, "Directory", "NO"), "ab");
}

// One lookup tried both ways: dwordOr99 is what readDword gives with default 99, and textOrD is
// what readString gives with default "D".
struct TypeCase {
    const char* legend;
    RegRoot root;
    std::string key;
    std::string name;
    std::int32_t dwordOr99;
    std::string textOrD;
};

void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.legend; }

class RegistryTypes : public RegistryTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(RegistryTypes, AValueOfTheOtherTypeGivesTheDefault) {
    // The machine store holds two dwords; the user store holds texts, an expandable hex(2) value
    // and a dword.
    writeFile(machineFile(),
              "[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\Velmo\\Parameters]\n"
              "\"Port0\"=dword:00000005\n"
              "\"Big\"=dword:ffffffff\n");
    writeFile(userFile(),
              "[HKEY_CURRENT_USER\\Software\\Skyvane\\Programm]\n"
              "\"BorderWidth\"=\"60\"\n"
              "\"Empty\"=\"\"\n"
              "\"Path\"=hex(2):25,00,00,00\n"
              "\"Count\"=dword:0000000c\n");
    const TypeCase& c = GetParam();
    EXPECT_EQ(registry.readDword(c.root, c.key, c.name, 99), c.dwordOr99);
    EXPECT_EQ(registry.readString(c.root, c.key, c.name, "D"), c.textOrD);
}

// Reads never convert between types: a dword read as a string gives "D", and text holding 60 read
// as a dword gives 99. dword:ffffffff reads as -1 because the 32 bits are taken as signed. A
// stored empty text comes back as itself, not as the default. A hex(2) value matches neither read.
INSTANTIATE_TEST_SUITE_P(
    Types, RegistryTypes,
    ::testing::Values(TypeCase{"driver port stored as dword", HKEY_LOCAL_MACHINE, Driver, "Port0", 5, "D"},
                      TypeCase{"dword above 2 to the 31 reads negative", HKEY_LOCAL_MACHINE, Driver, "Big", -1, "D"},
                      TypeCase{"user dword", HKEY_CURRENT_USER, Programm, "Count", 12, "D"},
                      TypeCase{"text holding a number", HKEY_CURRENT_USER, Programm, "BorderWidth", 99, "60"},
                      TypeCase{"stored empty text is no default", HKEY_CURRENT_USER, Programm, "Empty", 99, ""},
                      TypeCase{"expandable text", HKEY_CURRENT_USER, Programm, "Path", 99, "D"}),
    [](const auto& info) { return testName(info.param.legend); });

// writeString replaces the value with a text one, so a later readDword no longer finds a dword and
// gives 99.
TEST_F(RegistryTest, WritingATextOverADwordMakesItAText) {
    writeFile(userFile(), "[HKEY_CURRENT_USER\\Software\\Skyvane\\Programm]\n\"Count\"=dword:0000000c\n");
    ASSERT_TRUE(registry.writeString(HKEY_CURRENT_USER, Programm, "Count", "13"));
    EXPECT_EQ(another().readDword(HKEY_CURRENT_USER, Programm, "Count", 99), 99);
    EXPECT_EQ(another().readString(HKEY_CURRENT_USER, Programm, "Count", "D"), "13");
}

// --- Key paths --------------------------------------------------------------------------------

TEST_F(RegistryTest, KeyPathsAndValueNamesIgnoreCase) {
    // Written with \xF6; read back below through upper-case \xD6 and lower-case spellings of both
    // key and name.
    ASSERT_TRUE(registry.writeString(HKEY_CURRENT_USER, "Software\\Skyvane\\Anzeige_H\xF6he", "PosTop", "120"));
    for (const auto& [key, name] : {std::pair{"SOFTWARE\\SKYVANE\\ANZEIGE_H\xD6HE", "POSTOP"},
                                    std::pair{"software\\skyvane\\anzeige_h\xF6he", "postop"}}) {
        EXPECT_EQ(another().readString(HKEY_CURRENT_USER, key, name, "D"), "120") << key;
    }

    // A write under another spelling changes the existing value rather than adding one. The file
    // keeps key and name as first written, with the key's high byte stored as UTF-8.
    ASSERT_TRUE(registry.writeString(HKEY_CURRENT_USER, "SOFTWARE\\skyvane\\ANZEIGE_H\xD6HE", "posTOP", "240"));
    EXPECT_EQ(another().readString(HKEY_CURRENT_USER, "Software\\Skyvane\\Anzeige_H\xF6he", "PosTop", "D"), "240");
    const std::string file = readFile(userFile()).value_or("");
    EXPECT_NE(file.find("[HKEY_CURRENT_USER\\Software\\Skyvane\\Anzeige_H\xC3\xB6he]\n\"PosTop\"=\"240\"\n"),
              std::string::npos)
        << "one value, spelt as first written:\n"
        << file;
}

TEST_F(RegistryTest, PathsThatNameNoKeyAreRefusedWithoutAStore) {
    // A leading or trailing backslash, an empty level and a tab are refused by writes, and reads
    // give the default. The check after the loop shows no user store folder was created for them.
    for (const char* path : {"\\Software\\Skyvane", "Software\\Skyvane\\", "Software\\\\Skyvane", "Sky\tvane"}) {
        EXPECT_FALSE(registry.writeString(HKEY_CURRENT_USER, path, "v", "1")) << path;
        EXPECT_EQ(registry.readString(HKEY_CURRENT_USER, path, "v", "D"), "D") << path;
    }
    EXPECT_FALSE(fs::exists(temp.path() / "config"));
}

// The empty path means the root key itself, and values there survive a save and load.
TEST_F(RegistryTest, ValuesAtTheRootKeyAreKept) {
    ASSERT_TRUE(registry.writeString(HKEY_CURRENT_USER, "", "Top", "1"));
    EXPECT_EQ(another().readString(HKEY_CURRENT_USER, "", "Top", "D"), "1");
}

// --- Deleting ---------------------------------------------------------------------------------

TEST_F(RegistryTest, DeleteRemovesTheKeyWithItsValuesOnly) {
    // Two values go in the key to delete, and a sibling key and another key are written that must
    // survive the delete.
    for (const char* name : {"FontName", "FontSize"}) {
        ASSERT_TRUE(registry.writeString(HKEY_CURRENT_USER, "Software\\Skyvane\\GPS_Status", name, "x"));
    }
    ASSERT_TRUE(registry.writeString(HKEY_CURRENT_USER, "Software\\Skyvane\\GPS_Hoehe", "FontName", "Arial"));
    ASSERT_TRUE(registry.writeString(HKEY_CURRENT_USER, Programm, "OrgCapHeight", "600"));

    // A path spelt in other case still finds the key.
    ASSERT_TRUE(registry.deleteKey(HKEY_CURRENT_USER, "software\\SKYVANE\\gps_status"));

    Registry next = another();
    EXPECT_EQ(next.readString(HKEY_CURRENT_USER, "Software\\Skyvane\\GPS_Status", "FontName", "D"), "D");
    EXPECT_EQ(next.readString(HKEY_CURRENT_USER, "Software\\Skyvane\\GPS_Status", "FontSize", "D"), "D");
    EXPECT_EQ(next.readString(HKEY_CURRENT_USER, "Software\\Skyvane\\GPS_Hoehe", "FontName", "D"), "Arial");
    EXPECT_EQ(next.readString(HKEY_CURRENT_USER, Programm, "OrgCapHeight", "NO"), "600");
    // The key's name is gone from the file text itself, not only hidden from reads.
    EXPECT_EQ(readFile(userFile()).value_or("").find("GPS_Status"), std::string::npos);
}

TEST_F(RegistryTest, DeleteKeepsAKeyThatHasSubkeys) {
    // The key gets a value of its own as well as a subkey, so the refusal is not about it being
    // empty.
    ASSERT_TRUE(registry.writeString(HKEY_CURRENT_USER, "Software\\Skyvane", "Top", "1"));
    ASSERT_TRUE(registry.writeString(HKEY_CURRENT_USER, Programm, "OrgCapHeight", "600"));
    // File text before the refused delete, compared byte for byte after it.
    const std::string before = readFile(userFile()).value_or("");

    EXPECT_FALSE(registry.deleteKey(HKEY_CURRENT_USER, "Software\\Skyvane"));
    EXPECT_EQ(readFile(userFile()).value_or(""), before);
    EXPECT_EQ(another().readString(HKEY_CURRENT_USER, "Software\\Skyvane", "Top", "D"), "1");
}

TEST_F(RegistryTest, DeletingAMissingKeyOrTheRootChangesNothing) {
    EXPECT_FALSE(registry.deleteKey(HKEY_CURRENT_USER, "Software\\Skyvane\\GPS_Status"));
    // A delete that finds nothing must not create the store folder.
    EXPECT_FALSE(fs::exists(temp.path() / "config")) << "no store made for nothing";

    ASSERT_TRUE(registry.writeString(HKEY_CURRENT_USER, Programm, "Directory", "/x"));
    const std::string before = readFile(userFile()).value_or("");
    EXPECT_FALSE(registry.deleteKey(HKEY_CURRENT_USER, "Software\\Skyvane\\GPS_Status"));
    // The root key is refused like a missing key, and neither refusal rewrites the file.
    EXPECT_FALSE(registry.deleteKey(HKEY_CURRENT_USER, ""));
    EXPECT_EQ(readFile(userFile()).value_or(""), before);
}

// --- Machine root -----------------------------------------------------------------------------

TEST_F(RegistryTest, MachineRootIsReadOnly) {
    // The test writes the machine store itself, since Registry refuses to write it.
    const std::string machine =
        "[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\Velmo\\Parameters]\n"
        "\"Port0\"=dword:00000007\n";
    writeFile(machineFile(), machine);

    // Writes to the machine root fail whether the key exists or not, and so does the delete.
    EXPECT_FALSE(registry.writeString(HKEY_LOCAL_MACHINE, Driver, "Port0", "3"));
    EXPECT_FALSE(registry.writeString(HKEY_LOCAL_MACHINE, Programm, "Directory", "/x"));
    EXPECT_FALSE(registry.deleteKey(HKEY_LOCAL_MACHINE, Driver));

    EXPECT_EQ(readFile(machineFile()).value_or(""), machine);
    EXPECT_EQ(registry.readDword(HKEY_LOCAL_MACHINE, Driver, "Port0", 99), 7);
    // No user file exists either, so the refused write was not saved under HKEY_CURRENT_USER.
    EXPECT_FALSE(fs::exists(userFile())) << "a refused machine write lands nowhere else";
}

// --- Several programs on one store ------------------------------------------------------------

TEST_F(RegistryTest, SeesWhatAnotherProgramSavedAndKeepsIt) {
    // Two Registry objects on one folder stand for two programs.
    Registry other = another();
    ASSERT_TRUE(registry.writeString(HKEY_CURRENT_USER, Programm, "DezBreite", "1"));
    // A read sees a value saved by the other object after this one was made.
    EXPECT_EQ(other.readString(HKEY_CURRENT_USER, Programm, "DezBreite", "D"), "1");

    ASSERT_TRUE(other.writeString(HKEY_CURRENT_USER, Programm, "DezBreite", "2"));
    EXPECT_EQ(registry.readString(HKEY_CURRENT_USER, Programm, "DezBreite", "D"), "2");

    // Each save starts from what is on disk, so the other program's value survives ours.
    ASSERT_TRUE(other.writeString(HKEY_CURRENT_USER, Programm, "DezLaenge", "3"));
    // registry last saved before other wrote DezLaenge. Its save must start from the file, so
    // DezLaenge stays.
    ASSERT_TRUE(registry.writeString(HKEY_CURRENT_USER, Programm, "WindowState", "0"));
    Registry next = another();
    EXPECT_EQ(next.readString(HKEY_CURRENT_USER, Programm, "DezLaenge", "D"), "3");
    EXPECT_EQ(next.readString(HKEY_CURRENT_USER, Programm, "WindowState", "D"), "0");
}

// The next read reflects the file as it is now: a hand edit gives the new text, and a removed file
// gives the default.
TEST_F(RegistryTest, SeesAHandEditOfTheFile) {
    ASSERT_TRUE(registry.writeString(HKEY_CURRENT_USER, Programm, "Directory", "/x"));
    EXPECT_EQ(registry.readString(HKEY_CURRENT_USER, Programm, "Directory", "D"), "/x");
    writeFile(userFile(), "[HKEY_CURRENT_USER\\Software\\Skyvane\\Programm]\n\"Directory\"=\"/edited\"\n");
    EXPECT_EQ(registry.readString(HKEY_CURRENT_USER, Programm, "Directory", "D"), "/edited");
    fs::remove(userFile());
    EXPECT_EQ(registry.readString(HKEY_CURRENT_USER, Programm, "Directory", "D"), "D");
}

// --- The program's operations -----------------------------------------------------------------

TEST_F(RegistryTest, ProgramOperationsWorkOnTheChosenFolders) {
    // Points the free functions at the fixture's folders. The last line puts back the folders
    // taken from the environment, so later tests do not use these.
    useRegistryFolders(folders);
    WriteRegString(HKEY_CURRENT_USER, Programm, "Directory", "/opt/skyvane");
    WriteRegString(HKEY_CURRENT_USER, "Software\\Skyvane\\Uhrzeit", "PosTop", "15");
    // Deleting Uhrzeit leaves Programm in place; the deleted key's value then reads as its default
    // 60, shown as text.
    DeleteRegKey(HKEY_CURRENT_USER, "Software\\Skyvane\\Uhrzeit");
    EXPECT_EQ(ReadRegString(HKEY_CURRENT_USER, Programm, "Directory", "NO"), "/opt/skyvane");
    EXPECT_EQ(ReadRegString(HKEY_CURRENT_USER, "Software\\Skyvane\\Uhrzeit", "PosTop", 60), "60");
    // No machine store was written, so the machine read gives its default.
    EXPECT_EQ(ReadRegDword(HKEY_LOCAL_MACHINE, Driver, "Port0", 99), 99);
    // The fixture's own Registry sees what the free functions saved, so both use the same file.
    EXPECT_EQ(registry.readString(HKEY_CURRENT_USER, Programm, "Directory", "NO"), "/opt/skyvane");
    useRegistryFolders(RegistryFolders::fromEnvironment());
}

// Sets environment variables for one test and puts the old values back.
class EnvironmentGuard {
public:
    // Saves a variable's old value only on its first set, so several sets still restore the value
    // it had before the test. A null value unsets the variable.
    void set(const char* name, const char* value) {
        if (!saved_.contains(name)) {
            const char* old = std::getenv(name);
            // An unset variable is remembered as nullopt, so the destructor unsets it again rather
            // than setting it to empty text.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    // Puts every touched variable back as it was, also when an expectation failed, since the guard
    // is destroyed when the test body ends.
    ~EnvironmentGuard() {
        for (const auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

struct EnvironmentCase {
    // A null variable in a case is unset for the test; currentUser and localMachine are the
    // folders fromEnvironment must pick.
    const char* legend;
    const char* xdgConfigHome;
    const char* home;
    const char* machineDir;
    const char* currentUser;
    const char* localMachine;
};

void PrintTo(const EnvironmentCase& c, std::ostream* os) { *os << c.legend; }

class RegistryEnvironment : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(RegistryEnvironment, ChoosesTheFolders) {
    const EnvironmentCase& c = GetParam();
    EnvironmentGuard env;
    env.set("XDG_CONFIG_HOME", c.xdgConfigHome);
    env.set("HOME", c.home);
    env.set("SKYVANE_MACHINE_DIR", c.machineDir);
    const RegistryFolders folders = RegistryFolders::fromEnvironment();
    EXPECT_EQ(folders.currentUser, fs::path(c.currentUser));
    EXPECT_EQ(folders.localMachine, fs::path(c.localMachine));
}

// XDG_CONFIG_HOME counts only when set to an absolute path; unset, empty or relative, the user
// folder falls back to HOME plus .config, with skyvane appended either way. SKYVANE_MACHINE_DIR,
// when absolute, is used as it is without skyvane appended, so /srv/etc stays /srv/etc; otherwise
// the machine folder is /etc/skyvane.
INSTANTIATE_TEST_SUITE_P(
    Variables, RegistryEnvironment,
    ::testing::Values(
        EnvironmentCase{"config home set", "/cfg", "/home/a", nullptr, "/cfg/skyvane", "/etc/skyvane"},
        EnvironmentCase{"config home unset", nullptr, "/home/a", nullptr, "/home/a/.config/skyvane", "/etc/skyvane"},
        EnvironmentCase{"config home empty", "", "/home/a", nullptr, "/home/a/.config/skyvane", "/etc/skyvane"},
        EnvironmentCase{"relative config home ignored", "cfg", "/home/a", nullptr, "/home/a/.config/skyvane",
                        "/etc/skyvane"},
        EnvironmentCase{"machine folder moved", "/cfg", "/home/a", "/srv/etc", "/cfg/skyvane", "/srv/etc"},
        EnvironmentCase{"relative machine folder ignored", "/cfg", "/home/a", "etc", "/cfg/skyvane", "/etc/skyvane"}),
    [](const auto& info) { return testName(info.param.legend); });

}  // namespace
}  // namespace skyvane
