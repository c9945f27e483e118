/*
 * Reads the language file through IniFile into the LanguageTable and onto the window's menu items.
 * OpenLanguage sets the lower-cased language name, with "german" when the key is missing. It then
 * loads the menu captions, then the Text, Messages and Speak_Messages columns row by row, and last
 * the button texts. LanguageFileUsable loads the file on its own and only checks that [General]
 * Language is non-empty.
 */
#include "i18n/language.h"

#include <array>
#include <string_view>

#include "base/cp1252.h"
#include "i18n/ini_file.h"
#include "i18n/text_helpers.h"
#include "seams/control_names.h"

namespace skyvane {

namespace {

// Each menu array owns the rows offset .. offset + highestAllowed of the Menu_Caption section.
struct MenuRows {
    std::string_view array;
    int offset;
    int highestAllowed;
    std::string_view tooManyItems;
};

constexpr std::array<MenuRows, 5> MenuArrays = {{
    {ctl::Menu, kMenuFirstRow, 20, "Zuviele Sprachbezeichner 0-20!!"},
    {ctl::MOber, kMOberFirstRow, 50, "Zuviele Sprachbezeichner Untermen\xFC 60-110!!"},
    {ctl::MExtra, kMExtraFirstRow, 10, "Zuviele Sprachbezeichner 160-170!!"},
    {ctl::Minfo, kMinfoFirstRow, 20, "Zuviele Sprachbezeichner 170-190!!"},
    {ctl::MTMaus, kMTMausFirstRow, 10, "Zuviele Sprachbezeichner 190-200!!"},
}};

// The window interface cannot tell the upper bound of a menu array, so it is searched for
// among the indices whose row can lie in the table at all.
int highestMenuIndex(const WindowControls& window, std::string_view array) {
    // The search runs downward from row 200, so the first index found is the highest. It returns
    // -1 when the array has no items, and the caller's loop then does not run at all.
    for (int i = LanguageTable::Rows - 1; i >= 0; --i) {
        if (window.menuExists(array, i)) return i;
    }
    return -1;
}

void loadMenuCaptions(const IniFile& file, LanguageTable& table, WindowControls& window,
                      MessageBoxes& boxes) {
    for (const MenuRows& menu : MenuArrays) {
        const int highest = highestMenuIndex(window, menu.array);
        for (int i = 0; i <= highest; ++i) {
            // A warning for whoever adds menu items without widening the rows; the item is
            // still loaded afterwards.
            if (i > menu.highestAllowed) {
                // Shown once per index above the limit and before the existence check, so two
                // surplus indices give two boxes even if one of them is a gap.
                boxes.show("Fehler", std::string(menu.tooManyItems), MsgIcon::Error);
            }
            // Gaps inside an array are skipped; their rows keep whatever the table held.
            if (!window.menuExists(menu.array, i)) continue;
            const int row = menu.offset + i;
            // A row past the table is dropped without notice. For example, MTMaus index 11 would
            // be row 190 + 11 = 201, which equals Rows.
            if (row >= LanguageTable::Rows) continue;
            auto& cell = table.cells[static_cast<std::size_t>(row)][MenuCaptionColumn];
            // The key is the row number as text, and the default is the item's present caption.
            // The same stored text is written back to the item unexpanded.
            cell = file.text("Menu_Caption", std::to_string(row), window.menuCaption(menu.array, i));
            window.setMenuCaption(menu.array, i, cell);
        }
    }
}

void loadColumn(const IniFile& file, const char* section, LanguageTable& table, int column) {
    // Every row from 0 to 200 is overwritten, so a reload empties the rows the new file lacks.
    for (int row = 0; row < LanguageTable::Rows; ++row) {
        table.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] =
            ExpandLineBreaks(file.text(section, std::to_string(row), ""));
    }
}

}  // namespace

std::string LanguageFilePath(const std::string& programFolder) {
    return programFolder + "/Language/Standard.lng";
}

bool LanguageFileUsable(const std::string& languageFile) {
    return !IniFile::load(languageFile).text("General", "Language", "").empty();
}

void OpenLanguage(const std::string& languageFile, LanguageTable& table, WindowControls& window,
                  MessageBoxes& boxes) {
    const IniFile file = IniFile::load(languageFile);
    // Lower-cased as Windows-1252, so letters outside ASCII are folded too.
    table.currentLanguage = toLowerCp1252(file.text("General", "Language", "german"));
    loadMenuCaptions(file, table, window, boxes);
    loadColumn(file, "Text", table, TextColumn);
    loadColumn(file, "Messages", table, MessagesColumn);
    loadColumn(file, "Speak_Messages", table, SpeakColumn);
    for (int i = 0; i < LanguageTable::Buttons; ++i) {
        table.buttonTexts[static_cast<std::size_t>(i)] =
            ExpandLineBreaks(file.text("Buttons", std::to_string(i), ""));
    }
}

}  // namespace skyvane
