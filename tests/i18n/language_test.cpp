/*
 * Tests OpenLanguage, which reads a language file into a LanguageTable, sets the captions of a
 * RecordingWindow's menus and reports through RecordingMessageBoxes. The fixture first adds every
 * designed menu item, then each open writes the given bytes to Language/Standard.lng in a
 * temporary folder and calls OpenLanguage with the same table, window and boxes. A second open in
 * one test therefore sees what the first one left, which the reload tests rely on. The cases pin
 * down case folding of the language name, fallback captions, emptied text columns, line break
 * marks, exact decimal keys, out-of-range menu items and damaged input.
 */
#include "i18n/language.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "seams/control_names.h"
#include "seams/menu_commands.h"
#include "support/temp_folder.h"

namespace skyvane {
namespace {

using namespace std::string_literals;
using test::TempFolder;

// A designed menu item: the array it belongs to, its index in that array, its designed caption and
// the Menu_Caption row it reads. The offset depends on the array: Menu index 6 reads row 6, MOber
// 41 reads 101, MExtra 4 reads 164, Minfo 1 reads 171 and MTMaus 2 reads 192.
struct MenuItem {
    const char* array;
    int index;
    std::string designCaption;
    int row;
};

// The window's menus as designed, in Windows-1252.
const std::vector<MenuItem> DesignMenus = {
    {"Menu", 0, "Start", 0},
    {"Menu", 1, "&Pause", 1},
    {"Menu", 2, "&Stop", 2},
    {"Menu", 3, "&Weiter", 3},
    {"Menu", 6, "&Oberfl\xE4" "che", 6},
    {"Menu", 13, "E&xtras", 13},
    {"Menu", 15, "&Info", 15},
    {"Menu", 16, "E&nde", 16},
    {"MOber", 41, "Oberfl\xE4" "che gesperrt", 101},
    {"MOber", 42, "Oberfl\xE4" "chen Reset...", 102},
    {"MExtra", 4, "Google Earth", 164},
    {"MExtra", 5, "Karte im Internet", 165},
    {"Minfo", 1, "Homepage", 171},
    {"Minfo", 4, "-", 174},
    {"Minfo", 6, "Info", 176},
    {"Minfo", 8, "-", 178},
    {"Minfo", 9, "Update", 179},
    {"MTMaus", 2, "Schriftart...", 192},
    {"MTMaus", 3, "Schriftfarbe...", 193},
    {"MTMaus", 4, "Hintergrund...", 194},
    {"MTMaus", 5, "Transparent", 195},
};

class OpenLanguageTest : public ::testing::Test {
protected:
    // The menus exist before any open, as they would in the designed window.
    OpenLanguageTest() {
        for (const auto& m : DesignMenus) window.addMenu(m.array, m.index, m.designCaption);
    }

    void open(const std::string& fileBytes) {
        // The file is written under Language/Standard.lng in the temporary folder before
        // OpenLanguage runs.
        OpenLanguage(folder.write("Language/Standard.lng", fileBytes), table, window, boxes);
    }

    TempFolder folder;
    RecordingWindow window;
    RecordingMessageBoxes boxes;
    LanguageTable table;
};

// Menu_Caption keys for every designed item: "<row>=<design caption> EN".
std::string englishMenuSection() {
    // Each line is in the form "1=&Pause EN", so every designed item gets a caption that differs
    // from its design caption.
    std::string s = "[Menu_Caption]\r\n";
    for (const auto& m : DesignMenus) {
        s += std::to_string(m.row) + "=" + m.designCaption + " EN\r\n";
    }
    return s;
}

TEST_F(OpenLanguageTest, FileWithOnlyGeneralKeepsDesignCaptionsAndEmptiesTexts) {
    // Pre-filled so the test shows that OpenLanguage empties the cell rather than leaving it
    // alone.
    table.cells[5][TextColumn] = "alt";
    table.buttonTexts[4] = "alt";
    open("[General]\r\nLanguage=ENGLISH\r\nStatus=4\r\n");

    EXPECT_EQ(table.currentLanguage, "english");
    for (const auto& m : DesignMenus) {
        EXPECT_EQ(window.menuCaption(m.array, m.index), m.designCaption) << m.array << m.index;
        EXPECT_EQ(table.menuCaption(m.row), m.designCaption) << "row " << m.row;
    }
    for (int row = 0; row < LanguageTable::Rows; ++row) {
        for (int column : {TextColumn, MessagesColumn, SpeakColumn}) {
            EXPECT_EQ(table.cell(row, column), "") << "row " << row << " column " << column;
        }
    }
    for (int i = 0; i < LanguageTable::Buttons; ++i) EXPECT_EQ(table.button(i), "") << i;
    // No box means every designed index falls within its array's row range.
    EXPECT_TRUE(boxes.boxes.empty()) << "the designed menus fit their rows";
}

TEST_F(OpenLanguageTest, CurrentLanguageIsLowerCaseWithGermanAsDefault) {
    const struct {
        const char* legend;
        std::string file;
        std::string expected;
    } cases[] = {
        {"capitals", "[General]\nLanguage=ENGLISH\n", "english"},
        {"mixed case", "[general]\nlanguage=EnGlIsh\n", "english"},
        {"accented capital", "[General]\nLanguage=FRAN\xC7" "AIS\n", "fran\xE7" "ais"},
        {"no Language key", "[General]\nStatus=1\n", "german"},
        {"no General section", "[Text]\n1=x\n", "german"},
        {"empty value is kept", "[General]\nLanguage=\n", ""},
    };
    // The files here use bare LF line ends, and one fixture table serves every case.
    for (const auto& c : cases) {
        open(c.file);
        EXPECT_EQ(table.currentLanguage, c.expected) << c.legend;
    }
}

TEST_F(OpenLanguageTest, MissingFileKeepsCaptionsAndEmptiesTexts) {
    table.cells[7][MessagesColumn] = "alt";
    // No file is written, so the path points at nothing.
    OpenLanguage((folder.path() / "Language" / "Standard.lng").string(), table, window, boxes);
    EXPECT_EQ(table.currentLanguage, "german");
    EXPECT_EQ(window.menuCaption(ctl::Menu, cmd::Menu::End), "E&nde");
    EXPECT_EQ(table.message(7), "");
}

TEST_F(OpenLanguageTest, EachMenuItemTakesTheRowOfItsArrayOffset) {
    open(englishMenuSection());
    for (const auto& m : DesignMenus) {
        const std::string expected = m.designCaption + " EN";
        EXPECT_EQ(window.menuCaption(m.array, m.index), expected) << m.array << " " << m.index;
        EXPECT_EQ(table.menuCaption(m.row), expected) << "row " << m.row;
    }
}

TEST_F(OpenLanguageTest, RowsWithoutAMenuItemStayOutOfColumnZero) {
    // None of rows 4, 5, 170 and 200 has a designed item, so their keys must not reach the menu
    // caption column.
    open("[Menu_Caption]\n4=vier\n5=f\xFC" "nf\n170=geteilt\n200=letzte\n");
    for (int row : {4, 5, 170, 200}) EXPECT_EQ(table.menuCaption(row), "") << "row " << row;
    EXPECT_FALSE(window.menuExists("Menu", 5));
}

TEST_F(OpenLanguageTest, TextSectionsFillTheirColumnsThroughLineBreaks) {
    // Text 201 and Buttons 26 lie one past the last row the table holds.
    open("[Text]\r\n0=erste\r\n5=eins\xB5zwei\r\n200=letzte\r\n201=zu weit\r\n"
         "[Messages]\r\n103=Titel\r\n104=Zeile\xB5\xB5" "Ende\xB5\r\n"
         "[Speak_Messages]\r\n1=\xB5" "gesprochen\r\n"
         "[Buttons]\r\n0=OK\r\n4=Schlie\xDF" "en\xB5jetzt\r\n25=letzter\r\n26=zu weit\r\n");
    const struct {
        const char* legend;
        const std::string& actual;
        std::string expected;
    } cells[] = {
        {"Text first row", table.text(0), "erste"},
        {"Text with a mark between two words", table.text(5), "eins\r\nzwei"},
        {"Text last row", table.text(200), "letzte"},
        {"Messages title", table.message(103), "Titel"},
        {"Messages empty line and trailing break", table.message(104), "Zeile\r\n\r\nEnde\r\n"},
        {"Speak_Messages", table.cell(1, SpeakColumn), "\r\ngesprochen"},
        {"first button", table.button(0), "OK"},
        {"button with a break", table.button(4), "Schlie\xDF" "en\r\njetzt"},
        {"last button", table.button(25), "letzter"},
        {"row absent from the file", table.text(1), ""},
    };
    for (const auto& c : cells) EXPECT_EQ(c.actual, c.expected) << c.legend;
}

TEST_F(OpenLanguageTest, MenuCaptionsKeepTheMicroSign) {
    open("[Menu_Caption]\n0=eins\xB5zwei\n[Text]\n0=eins\xB5zwei\n");
    EXPECT_EQ(window.menuCaption(ctl::Menu, cmd::Menu::StartStop), "eins\xB5zwei");
    EXPECT_EQ(table.menuCaption(0), "eins\xB5zwei");
    EXPECT_EQ(table.text(0), "eins\r\nzwei");
}

TEST_F(OpenLanguageTest, KeysWithLeadingZerosAreOtherRows) {
    // "01", "05" and "04" are different keys from "1", "5" and "4", so no row takes these values.
    open("[Menu_Caption]\n01=Pause mit Null\n[Text]\n05=mit Null\n[Buttons]\n04=mit Null\n");
    EXPECT_EQ(window.menuCaption(ctl::Menu, cmd::Menu::PauseContinue), "&Pause");
    EXPECT_EQ(table.text(5), "");
    EXPECT_EQ(table.button(4), "");
}

TEST_F(OpenLanguageTest, SeparatorRowsWithTextBecomeOrdinaryCaptions) {
    open("[Menu_Caption]\n174=Forum\n");
    // Row 174 with a text becomes a normal caption, while row 178 has no key and keeps its "-".
    EXPECT_EQ(window.menuCaption(ctl::Minfo, cmd::Minfo::InfoSeparator), "Forum");
    EXPECT_EQ(window.menuCaption(ctl::Minfo, cmd::Minfo::UpdateSeparator), "-");
}

TEST_F(OpenLanguageTest, ReloadFallsBackToThePreviousFilesCaptions) {
    open(englishMenuSection() + "[Text]\n5=english text\n[Buttons]\n4=Close\n");
    // The second file has keys only for [General] and row 16. Menu items without a key keep the
    // first file's captions, while text columns are emptied.
    open("[General]\nLanguage=French\n[Menu_Caption]\n16=Quitter\n");

    EXPECT_EQ(table.currentLanguage, "french");
    EXPECT_EQ(window.menuCaption(ctl::Menu, cmd::Menu::End), "Quitter");
    EXPECT_EQ(window.menuCaption(ctl::Menu, cmd::Menu::PauseContinue), "&Pause EN");
    EXPECT_EQ(table.menuCaption(1), "&Pause EN");
    EXPECT_EQ(table.text(5), "") << "texts without a key are emptied, not kept";
    EXPECT_EQ(table.button(4), "");
}

TEST_F(OpenLanguageTest, ReloadWhileRunningPutsRowsZeroAndOneBack) {
    const std::string file = "[Menu_Caption]\n0=Start\n1=Pause\n2=Stop\n3=Weiter\n";
    // Both opens read the same file, so any change must come from OpenLanguage resetting the
    // items.
    open(file);
    // The acquisition shows the captions of rows 2 and 3 on the two command items.
    window.setMenuCaption(ctl::Menu, cmd::Menu::StartStop, table.menuCaption(2));
    window.setMenuCaption(ctl::Menu, cmd::Menu::PauseContinue, table.menuCaption(3));
    open(file);
    EXPECT_EQ(window.menuCaption(ctl::Menu, cmd::Menu::StartStop), "Start");
    EXPECT_EQ(window.menuCaption(ctl::Menu, cmd::Menu::PauseContinue), "Pause");
}

TEST_F(OpenLanguageTest, ItemsBeyondTheirRowsAreReportedAndStillLoaded) {
    const struct {
        const char* legend;
        const char* array;
        int index;
        std::string text;
        // Menu 21 is one past Menu's rows 0 to 20, and MOber 51 reads 51 + 60 = 111. MTMaus 11
        // would read 201, past the table, so it keeps "neu".
        int row;  // -1: beyond the table
    } cases[] = {
        {"Menu 21", "Menu", 21, "Zuviele Sprachbezeichner 0-20!!", 21},
        {"MOber 51", "MOber", 51, "Zuviele Sprachbezeichner Untermen\xFC 60-110!!", 111},
        {"MExtra 11 reaches into the Minfo rows", "MExtra", 11,
         "Zuviele Sprachbezeichner 160-170!!", 171},
        {"Minfo 21 reaches into the MTMaus rows", "Minfo", 21,
         "Zuviele Sprachbezeichner 170-190!!", 191},
        {"MTMaus 11 has no row left", "MTMaus", 11, "Zuviele Sprachbezeichner 190-200!!", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        // Each case gets its own window, boxes and table, so exactly one box is expected per case.
        RecordingWindow w;
        RecordingMessageBoxes b;
        LanguageTable t;
        w.addMenu(c.array, c.index, "neu");
        const std::string file = folder.write(
            "extra.lng", "[Menu_Caption]\n" + std::to_string(c.row) + "=geladen\n");
        OpenLanguage(file, t, w, b);

        ASSERT_EQ(b.boxes.size(), 1u);
        EXPECT_EQ(b.boxes[0].title, "Fehler");
        EXPECT_EQ(b.boxes[0].text, c.text);
        EXPECT_EQ(b.boxes[0].icon, MsgIcon::Error);
        EXPECT_EQ(w.menuCaption(c.array, c.index), c.row < 0 ? "neu" : "geladen");
    }
}

TEST_F(OpenLanguageTest, OneBoxPerIndexAboveTheRangeInArrayOrder) {
    // Gaps above the range count too: each index up to the highest element gets its box.
    window.addMenu("MTMaus", 12, "oben");
    // Menu's rows end at 20, so indexes 21 and 22 each give a box, and MTMaus's 11 and 12 do as
    // well. Menu's boxes come first.
    window.addMenu("Menu", 22, "oben");
    open("[General]\n");
    std::vector<std::string> texts;
    for (const auto& b : boxes.boxes) texts.push_back(b.text);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "Zuviele Sprachbezeichner 0-20!!", "Zuviele Sprachbezeichner 0-20!!",
                         "Zuviele Sprachbezeichner 190-200!!",
                         "Zuviele Sprachbezeichner 190-200!!"}));
}

TEST_F(OpenLanguageTest, DamagedFilesLoadWhatIsIntact) {
    // The s suffix keeps the embedded NUL in the string. The value is cut at the NUL, the
    // unterminated last line still loads, and the End item without a key keeps its design caption.
    open("[Menu_Caption]\r\n15=In\0fo\r\n[Text]\r\n5=abgeschnit"s);
    EXPECT_EQ(window.menuCaption(ctl::Menu, cmd::Menu::InfoMenu), "In");
    EXPECT_EQ(table.text(5), "abgeschnit");
    EXPECT_EQ(window.menuCaption(ctl::Menu, cmd::Menu::End), "E&nde");
}

TEST_F(OpenLanguageTest, BinaryFileLeavesTheDesignCaptions) {
    // A fixed seed gives the same 64 KiB of bytes on every run.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes;
    for (int i = 0; i < 64 * 1024; ++i) bytes += static_cast<char>(byte(random));
    open(bytes);
    EXPECT_EQ(table.currentLanguage, "german");
    for (const auto& m : DesignMenus) {
        EXPECT_EQ(window.menuCaption(m.array, m.index), m.designCaption) << m.array << m.index;
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST(LanguageFilePath, IsBelowTheProgramFolder) {
    // The language file lies in a Language folder directly below the given folder.
    EXPECT_EQ(LanguageFilePath("/home/ana/.local/share/skyvane"),
              "/home/ana/.local/share/skyvane/Language/Standard.lng");
}

}  // namespace
}  // namespace skyvane
