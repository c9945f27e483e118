#pragma once
// The texts of the loaded language file, by section column and row. The program names its
// rows (text_rows.h); a bare number reaches any row, as the loader and the tests do.
#include <array>
#include <string>

#include "i18n/text_rows.h"

namespace skyvane {

enum LanguageColumn { MenuCaptionColumn = 0, TextColumn = 1, MessagesColumn = 2, SpeakColumn = 3 };

struct LanguageTable {
    static constexpr int Rows = 201;
    static constexpr int Buttons = 26;

    std::array<std::array<std::string, 4>, Rows> cells{};
    std::array<std::string, Buttons> buttonTexts{};
    std::string currentLanguage;

    // Out-of-range rows read as the empty text.
    const std::string& cell(int row, int column) const {
        static const std::string empty;
        if (row < 0 || row >= Rows || column < 0 || column > 3) return empty;
        return cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    }
    const std::string& menuCaption(int row) const { return cell(row, MenuCaptionColumn); }
    const std::string& text(int row) const { return cell(row, TextColumn); }
    const std::string& message(int row) const { return cell(row, MessagesColumn); }
    const std::string& button(int index) const {
        static const std::string empty;
        return index < 0 || index >= Buttons ? empty : buttonTexts[static_cast<std::size_t>(index)];
    }

    const std::string& menuCaption(MenuCaptionRow row) const { return menuCaption(static_cast<int>(row)); }
    const std::string& text(TextRow row) const { return text(static_cast<int>(row)); }
    const std::string& message(MessageRow row) const { return message(static_cast<int>(row)); }
    const std::string& button(ButtonRow row) const { return button(static_cast<int>(row)); }
};

}  // namespace skyvane
