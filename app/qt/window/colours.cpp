/*
 * Converts colour values to QColor and back; system colours are read from the application palette
 * on each call.
 */
#include "app/qt/window/colours.h"

#include <QApplication>
#include <QPalette>

namespace skyvane {

QColor colourFromValue(std::uint32_t value) {
    if (value & 0x80000000u) {
        const QPalette palette = QApplication::palette();
        switch (value) {
        case SystemWindowBackground: return palette.color(QPalette::Base);
        case SystemWindowText: return palette.color(QPalette::Text);
        case SystemButtonFace: return palette.color(QPalette::Button);
        case SystemButtonText: return palette.color(QPalette::ButtonText);
        default: return QColor(0, 0, 0);
        }
    }
    return QColor(redOf(value), greenOf(value), blueOf(value));
}

// Alpha is dropped, and a system colour that was turned into a QColor comes back as its plain RGB
// value.
std::uint32_t colourValue(const QColor& colour) {
    return rgb(colour.red(), colour.green(), colour.blue());
}

}  // namespace skyvane
