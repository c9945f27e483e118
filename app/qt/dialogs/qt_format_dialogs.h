#pragma once
// The format menu's font and colour dialogs: Qt's own, modal over the window.
#include <QFont>

#include "seams/dialogs.h"

class QWidget;

namespace skyvane {

// The font a choice names and the choice a font stands for. Sizes are points; a size of 0
// or less leaves the font's own. A font measured in pixels counts 96 pixels to the inch.
QFont fontForChoice(const FontChoice& choice);
FontChoice choiceForFont(const QFont& font);

// Colours go in and out through colourFromValue and colourValue (colours.h), so a system
// colour as preset opens the dialog on the colour it stands for.
class QtFormatDialogs final : public FormatDialogs {
public:
    explicit QtFormatDialogs(QWidget* parent) : parent_(parent) {}
    std::optional<FontChoice> ShowFont(const FontChoice& preset) override;
    std::optional<std::uint32_t> ShowColor(std::uint32_t preset) override;

private:
    QWidget* parent_;
};

}  // namespace skyvane
