#pragma once
// Positions and sizes are twips everywhere outside the widgets; always 15 twips per pixel.
// Font sizes are points.
#include <cmath>

namespace skyvane {

inline constexpr int TwipsPerPixel = 15;

// The largest font the controls and drawing surfaces take, in points.
inline constexpr double MaxFontPoints = 2048;

inline int twipsToPixels(double twips) {
    return static_cast<int>(std::lround(twips / TwipsPerPixel));
}
inline constexpr int pixelsToTwips(int pixels) { return pixels * TwipsPerPixel; }

}  // namespace skyvane
