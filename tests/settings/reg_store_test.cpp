// The text layout of a store file: what a load makes of it, and that a save loads back as it was.
#include "settings/reg_store.h"

#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/store_files.h"

namespace skyvane {
namespace {

// Root name passed to every parse and serialize here; the headers in the texts below start with
// it, and a header under another root counts as damaged in the cases further down.
constexpr std::string_view User = "HKEY_CURRENT_USER";

// Parses text under the HKEY_CURRENT_USER root and hands back only the tree. When damaged is
// given, it receives the parse's count of lines it could not use; callers that pass nothing ignore
// damage.
RegTree parsed(std::string_view text, int* damaged = nullptr) {
    auto result = RegTree::parse(text, User);
    if (damaged != nullptr) *damaged = result.damagedLines;
    return std::move(result.tree);
}

// Gives the text only for a REG_SZ value. A missing value and a value of any other type both give
// nullopt, so an expectation against a string also checks the type.
std::optional<std::string> textAt(const RegTree& tree, std::string_view key, std::string_view name) {
    const RegValue* v = tree.find(key, name);
    if (v == nullptr || v->type != REG_SZ) return std::nullopt;
    return v->text;
}

// The text has CR LF ends, a REGEDIT4 first line, a blank line, a comment line, and a hex(2) value
// continued onto an indented line by a trailing backslash.
TEST(RegStoreFormat, ReadsAnExportInTheRegeditLayout) {
    const RegTree tree = parsed(
        "REGEDIT4\r\n"
        "\r\n"
        "; written by hand\r\n"
        "[HKEY_CURRENT_USER\\Software\\Skyvane\\Programm]\r\n"
        "\"Directory\"=\"C:\\\\Programme\\\\Skyvane\"\r\n"
        "@=\"unnamed\"\r\n"
        "\"Count\"=dword:0000000a\r\n"
        "\"Bytes\"=hex(4):0a,03,02,01\r\n"
        "\"Path\"=hex(2):25,00,\\\r\n"
        "  41,00\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\Skyvane\\GPS_Status]\r\n"
        "\"FontName\"=\"Arial\"\r\n");

    EXPECT_EQ(textAt(tree, "Software\\Skyvane\\Programm", "Directory"), "C:\\Programme\\Skyvane");
    // The @ name is the unnamed value and is found under the empty name.
    EXPECT_EQ(textAt(tree, "Software\\Skyvane\\Programm", ""), "unnamed");
    // dword:0000000a is hexadecimal, so the value is 10.
    EXPECT_EQ(*tree.find("Software\\Skyvane\\Programm", "Count"), RegValue::dword(10));
    const RegValue* path = tree.find("Software\\Skyvane\\Programm", "Path");
    ASSERT_NE(path, nullptr);
    // A hex(2) value is not turned into text. It keeps type 2 and its raw form, with the
    // continuation joined and the line break and indentation dropped.
    EXPECT_EQ(path->type, 2u);
    EXPECT_EQ(path->raw, "hex(2):25,00,41,00");
    // hex(4) bytes are read as a little-endian number: 0a,03,02,01 gives 0x0102030A, the same
    // value a dword line would give.
    EXPECT_EQ(*tree.find("Software\\Skyvane\\Programm", "Bytes"), RegValue::dword(0x0102030A));
    EXPECT_EQ(textAt(tree, "Software\\Skyvane\\GPS_Status", "FontName"), "Arial");
    EXPECT_TRUE(tree.hasKey("Software\\Skyvane"));  // parents exist with their children
}

// Covers what a plain layout could lose: names and texts with every byte, a NUL inside a text, the
// largest dword, a type the tree keeps only as raw hex, a key with no values, and a value at the
// root key.
TEST(RegStoreFormat, SaveThenLoadGivesTheSameTree) {
    RegTree tree;
    tree.setValue("Software\\Skyvane\\Programm", "Directory", RegValue::sz("/home/anna"));
    tree.setValue("Software\\Skyvane\\Programm", "", RegValue::sz("unnamed"));
    tree.setValue("Software\\Skyvane\\H\xF6he", "all bytes", RegValue::sz(test::everyByte()));
    tree.setValue("Software\\Skyvane\\H\xF6he", test::everyByte(), RegValue::sz("name with every byte"));
    tree.setValue("Software\\Skyvane\\H\xF6he", "with NUL", RegValue::sz(std::string("a\0b", 3)));
    tree.setValue("Software\\Skyvane\\H\xF6he", "max", RegValue::dword(0xFFFFFFFF));
    // Type 7 is held by its raw text only, so it must be written back exactly as given.
    tree.setValue("Software\\Skyvane\\H\xF6he", "other", RegValue{7, {}, 0, "hex(7):41,00,00,00"});
    tree.createKey("Software\\Empty");
    tree.setValue("", "at the root", RegValue::sz("x"));

    // Starts at -1 so that the check below sees the count the parse wrote, not the initial value.
    int damaged = -1;
    // The loaded tree must equal the one written, and the written text must contain no line the
    // parser counts as damaged.
    EXPECT_EQ(parsed(tree.serialize(User), &damaged), tree);
    EXPECT_EQ(damaged, 0);
}

// Bytes that are Windows-1252 characters are written as UTF-8 so the file reads in a text editor.
// Bytes without a character, and line breaks, are written as \x escapes so they load back
// unchanged.
TEST(RegStoreFormat, FileIsReadableUtf8WithEscapesForBytesWithoutCharacter) {
    RegTree tree;
    tree.setValue("Software\\H\xF6he", "Unit", RegValue::sz("\x80 \xB5m \"q\" a\\b\r\n\x81"));
    const std::string text = tree.serialize(User);

    // The header ends in a bare LF even though loads accept CR LF, and the key's high byte is
    // written in its UTF-8 form.
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\H\xC3\xB6he]\n"), std::string::npos) << text;
    // The bytes 0x80 and 0xB5 become multi-byte UTF-8 sequences and quote and backslash get a
    // backslash. CR, LF and 0x81 appear as \x0D, \x0A and \x81.
    EXPECT_NE(text.find("\"Unit\"=\"\xE2\x82\xAC \xC2\xB5m \\\"q\\\" a\\\\b\\x0D\\x0A\\x81\"\n"), std::string::npos)
        << text;
}

// One damaged text for the parameterized test; every check looks in key K only.
struct DamageCase {
    const char* legend;
    std::string text;
    std::vector<std::pair<std::string, std::string>> goodValues;  // value name, text, in key K
    std::vector<std::string> absentValues;                          // names that must not be in K
    // Number of lines the parse must report as unusable; the good lines around them still load.
    int damagedLines;
};

// Lets gtest print a case by its legend instead of dumping the text with its raw bytes.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.legend; }

// Header of key K with an LF end; most cases put it in front of their lines.
const std::string K = "[HKEY_CURRENT_USER\\Software\\Skyvane\\K]\n";

class RegStoreDamage : public ::testing::TestWithParam<DamageCase> {};

// Good values must load with their text, absent names must not exist at all, and the damage count
// must match exactly, so each case checks both what is kept and what is dropped.
TEST_P(RegStoreDamage, LoadsTheGoodLinesOnly) {
    const DamageCase& c = GetParam();
    int damaged = -1;
    const RegTree tree = parsed(c.text, &damaged);
    for (const auto& [name, text] : c.goodValues) {
        EXPECT_EQ(textAt(tree, "Software\\Skyvane\\K", name), text) << name;
    }
    for (const auto& name : c.absentValues) {
        EXPECT_EQ(tree.find("Software\\Skyvane\\K", name), nullptr) << name;
    }
    EXPECT_EQ(damaged, c.damagedLines);
}

// A line that cannot be read costs only itself, except after a broken or foreign header or before
// any header. There the values that follow have no key, so each counts as damaged and none joins
// the key before it; the cut header gives 2. Names fold case, so A then a leaves one value holding
// the later text. hex(1) keeps its trailing NUL: 48,69,00 gives three bytes.
INSTANTIATE_TEST_SUITE_P(
    Lines, RegStoreDamage,
    ::testing::Values(
        DamageCase{"garbage line between values", K + "\"A\"=\"1\"\nthis is no value\n\"B\"=\"2\"\n",
                   {{"A", "1"}, {"B", "2"}}, {}, 1},
        DamageCase{"value cut in the middle", K + "\"A\"=\"1\"\n\"B\"=\"Ari", {{"A", "1"}}, {"B"}, 1},
        DamageCase{"name cut in the middle", K + "\"A\"=\"1\"\n\"Fo", {{"A", "1"}}, {}, 1},
        DamageCase{"dword cut in the middle", K + "\"A\"=\"1\"\n\"N\"=dword:0000000", {{"A", "1"}}, {"N"}, 1},
        DamageCase{"values after a cut header stay out of the key before it",
                   K + "\"A\"=\"1\"\n[HKEY_CURRENT_USER\\Software\\Sky\n\"B\"=\"2\"\n", {{"A", "1"}}, {"B"}, 2},
        DamageCase{"header of another root", "[HKEY_LOCAL_MACHINE\\Software\\Skyvane\\K]\n\"B\"=\"2\"\n" + K +
                                                 "\"A\"=\"1\"\n",
                   {{"A", "1"}}, {"B"}, 2},
        DamageCase{"header with an empty level", "[HKEY_CURRENT_USER\\Software\\\\Skyvane]\n\"B\"=\"2\"\n",
                   {}, {"B"}, 2},
        DamageCase{"value before any header", "\"B\"=\"2\"\n" + K + "\"A\"=\"1\"\n", {{"A", "1"}}, {"B"}, 1},
        DamageCase{"binary junk", K + "\"A\"=\"1\"\n" + std::string("\x00\xFF\xFE\x01[\x7F\"\x00=", 9) + "\n\"B\"=\"2\"\n",
                   {{"A", "1"}, {"B", "2"}}, {}, 1},
        DamageCase{"unknown escape", K + "\"A\"=\"1\\q\"\n\"B\"=\"2\"\n", {{"B", "2"}}, {"A"}, 1},
        DamageCase{"text after the closing quote", K + "\"A\"=\"1\"x\n", {}, {"A"}, 1},
        DamageCase{"dword with a ninth digit", K + "\"N\"=dword:000000001\n", {}, {"N"}, 1},
        DamageCase{"deletion marks of regedit are not ours", K + "\"A\"=-\n[-HKEY_CURRENT_USER\\X]\n", {}, {"A"}, 2},
        DamageCase{"CR LF line ends and blanks are fine", "\xEF\xBB\xBF" + K + "  \"A\" = \"1\"  \r\n\r\n", {{"A", "1"}},
                   {}, 0},
        DamageCase{"text written as bytes", K + "\"A\"=hex(1):48,69,00\n", {{"A", std::string("Hi\0", 3)}}, {}, 0},
        DamageCase{"text written as bytes that are no list", K + "\"A\"=hex(1):4g,00\n", {}, {"A"}, 1},
        DamageCase{"binary value that is no list of bytes", K + "\"A\"=hex(7):41,zz\n\"B\"=hex:\r\r\n", {}, {"A", "B"}, 2},
        DamageCase{"number written as too few bytes", K + "\"N\"=hex(4):0c,00\n", {}, {"N"}, 1},
        DamageCase{"later value of the same name wins", K + "\"A\"=\"1\"\n\"a\"=\"2\"\n", {{"A", "2"}}, {}, 0},
        DamageCase{"bytes of a Windows-1252 editor read as themselves", K + "\"A\"=\"H\xF6he \x80\"\n",
                   {{"A", "H\xF6he \x80"}}, {}, 0},
        DamageCase{"character outside Windows-1252 becomes ?", K + "\"A\"=\"\xCE\xA9 \xE2\x82\xAC\"\n",
                   {{"A", "? \x80"}}, {}, 0}),
    [](const auto& info) {
        // gtest accepts only letters, digits and underscores in parameter names, so every other
        // character of the legend becomes an underscore. The cast keeps isalnum defined for bytes
        // above 0x7F.
        std::string name;
        for (const char c : std::string(info.param.legend)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// Later writes with other case reach the same key and value, while the stored spelling stays the
// first one.
TEST(RegStoreTree, KeysAndNamesIgnoreCaseAndKeepTheirFirstSpelling) {
    RegTree tree;
    tree.setValue("Software\\Skyvane\\H\xF6he", "FontName", RegValue::sz("Arial"));
    // foldCase turns \xF6 into \xD6, as checked below, so this path lands on the existing key and
    // only adds Sub under it.
    tree.setValue("SOFTWARE\\SKYVANE\\H\xD6HE\\Sub", "x", RegValue::sz("1"));
    tree.setValue("software\\skyvane\\h\xF6he", "FONTNAME", RegValue::sz("Tahoma"));

    EXPECT_EQ(textAt(tree, "SOFTWARE\\SKYVANE\\H\xD6HE", "fontname"), "Tahoma");
    // keys() is indexed by the folded path, so lookups here go through foldCase.
    const auto& key = tree.keys().at(foldCase("Software\\Skyvane\\H\xF6he"));
    ASSERT_EQ(key.values.size(), 1u);
    // The value took the new text but kept the name spelt as first written.
    EXPECT_EQ(key.values[0].name, "FontName");
    // The new subkey's path keeps the parent levels as first spelt; only its own level takes the
    // new spelling.
    EXPECT_EQ(tree.keys().at(foldCase("Software\\Skyvane\\H\xF6he\\Sub")).path, "Software\\Skyvane\\H\xF6he\\Sub");
}

TEST(RegStoreTree, FoldsTheLettersOfWindows1252Only) {
    // Lower-case letters, ASCII and Windows-1252 alike, map to their upper-case form.
    EXPECT_EQ(foldCase("abc\xE4\xF6\xFC\x9A\x9C\x9E\xFF"), "ABC\xC4\xD6\xDC\x8A\x8C\x8E\x9F");
    EXPECT_EQ(foldCase("\xDF\xF7\xB5 1_\\"), "\xDF\xF7\xB5 1_\\");  // sharp s, division sign, micro sign
}

// A key with subkeys, the root and a missing key are all refused with false. Paths given to
// deleteKey fold case.
TEST(RegStoreTree, DeleteTakesOnlyLeafKeys) {
    RegTree tree;
    tree.setValue("Software\\Skyvane\\Programm", "Directory", RegValue::sz("/x"));
    tree.setValue("Software\\Skyvane\\GPS_Status", "FontName", RegValue::sz("Arial"));
    tree.setValue("Software\\SkyvaneOther", "v", RegValue::sz("1"));

    EXPECT_FALSE(tree.deleteKey("Software\\Skyvane")) << "has subkeys";
    EXPECT_FALSE(tree.deleteKey("")) << "the root";
    EXPECT_FALSE(tree.deleteKey("Software\\Nothing"));
    // A lower-case spelling still finds the key.
    EXPECT_TRUE(tree.deleteKey("software\\skyvane\\gps_status"));
    EXPECT_FALSE(tree.hasKey("Software\\Skyvane\\GPS_Status"));
    EXPECT_TRUE(tree.hasKey("Software\\Skyvane\\Programm"));
    // A sibling whose name starts like the key is no subkey of it.
    EXPECT_TRUE(tree.deleteKey("Software\\Skyvane\\Programm"));
    // Once its last subkey is gone, the key has no subkeys left and can be deleted.
    EXPECT_TRUE(tree.deleteKey("Software\\Skyvane"));
    EXPECT_TRUE(tree.hasKey("Software\\SkyvaneOther"));
}

// A leading or trailing backslash, an empty level, or a control byte or the byte 0x81 in a level
// names no key. Each refusal must leave the tree empty, so no parent key may be made before the
// check.
TEST(RegStoreTree, RefusesPathsThatNameNoKey) {
    for (const char* path : {"\\Software", "Software\\", "Software\\\\Skyvane", "Soft\x01ware", "Soft\x81ware"}) {
        RegTree tree;
        EXPECT_FALSE(tree.setValue(path, "v", RegValue::sz("1"))) << path;
        EXPECT_TRUE(tree.keys().empty()) << path;
        EXPECT_EQ(tree.find(path, "v"), nullptr) << path;
    }
}

}  // namespace
}  // namespace skyvane
