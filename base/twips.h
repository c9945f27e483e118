#pragma once
// Positions and sizes are twips everywhere outside the widgets; always 15 twips per pixel.
#include <cmath>

namespace skyvane {

inline constexpr int TwipsPerPixel = 15;

inline int twipsToPixels(double twips) {
    return static_cast<int>(std::lround(twips / TwipsPerPixel));
}
inline constexpr int pixelsToTwips(int pixels) { return pixels * TwipsPerPixel; }

}  // namespace skyvane
