/*
 * Implements the FormatDialogs seam with Qt's modal font and colour dialogs. fontForChoice and
 * choiceForFont translate between FontChoice (a Windows-1252 family name, a size in points and
 * four style flags) and QFont, so ShowFont takes a preset through QFont to the dialog and back.
 * Cancelling either dialog returns nullopt.
 */
#include "app/qt/dialogs/qt_format_dialogs.h"

#include <QColorDialog>
#include <QFontDialog>

#include "app/qt/window/colours.h"
#include "app/qt/window/display_text.h"
#include "app/qt/window/font_points.h"
#include "base/cp1252.h"

namespace skyvane {

QFont fontForChoice(const FontChoice& choice) {
    QFont font(toDisplayText(choice.name));
    // With a size of 0 or less the QFont keeps the default size it was constructed with.
    if (choice.size > 0) font.setPointSizeF(choice.size);
    font.setBold(choice.bold);
    font.setItalic(choice.italic);
    font.setStrikeOut(choice.strikethru);
    font.setUnderline(choice.underline);
    return font;
}

FontChoice choiceForFont(const QFont& font) {
    FontChoice choice;
    choice.name = utf8ToCp1252(font.family().toStdString());
    // A font whose size fontPoints cannot give gets 0, which fontForChoice reads back as "keep the
    // font's own size".
    choice.size = fontPoints(font).value_or(0);
    choice.bold = font.bold();
    choice.italic = font.italic();
    choice.strikethru = font.strikeOut();
    choice.underline = font.underline();
    return choice;
}

std::optional<FontChoice> QtFormatDialogs::ShowFont(const FontChoice& preset) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, fontForChoice(preset), parent_);
    if (!ok) return std::nullopt;
    return choiceForFont(chosen);
}

std::optional<std::uint32_t> QtFormatDialogs::ShowColor(std::uint32_t preset) {
    const QColor chosen = QColorDialog::getColor(colourFromValue(preset), parent_);
    // QColorDialog returns an invalid colour when cancelled.
    if (!chosen.isValid()) return std::nullopt;
    return colourValue(chosen);
}

}  // namespace skyvane
