#pragma once
// A font's size in points, also for a font sized in pixels (72 points to the inch of 96
// pixels); nullopt when it has neither.
#include <QFont>
#include <optional>

namespace skyvane {

inline std::optional<double> fontPoints(const QFont& font) {
    if (font.pointSizeF() > 0) return font.pointSizeF();
    if (font.pixelSize() > 0) return font.pixelSize() * 0.75;
    return std::nullopt;
}

}  // namespace skyvane
