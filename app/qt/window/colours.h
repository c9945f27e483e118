#pragma once
// Colour values (base/colour.h) to and from Qt. A value with the high bit set names a system
// colour by its index, as the designed window does.
#include <QColor>
#include <cstdint>

#include "base/colour.h"

namespace skyvane {

inline constexpr std::uint32_t SystemWindowBackground = 0x80000005;
inline constexpr std::uint32_t SystemWindowText = 0x80000008;
inline constexpr std::uint32_t SystemButtonFace = 0x8000000F;
inline constexpr std::uint32_t SystemButtonText = 0x80000012;

// System colours come from the application palette; an unknown system index gives black.
QColor colourFromValue(std::uint32_t value);
std::uint32_t colourValue(const QColor& colour);

}  // namespace skyvane
