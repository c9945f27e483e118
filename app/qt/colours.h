#pragma once
// Colours as the rest of the program stores them: red + 256 * green + 65536 * blue. A value
// with the high bit set names a system colour by its index, as the designed window does.
#include <QColor>
#include <cstdint>

namespace skyvane {

inline constexpr std::uint32_t SystemWindowBackground = 0x80000005;
inline constexpr std::uint32_t SystemWindowText = 0x80000008;
inline constexpr std::uint32_t SystemButtonFace = 0x8000000F;
inline constexpr std::uint32_t SystemButtonText = 0x80000012;

constexpr std::uint32_t rgbValue(int red, int green, int blue) {
    return static_cast<std::uint32_t>(red) + 256u * static_cast<std::uint32_t>(green) +
           65536u * static_cast<std::uint32_t>(blue);
}

// System colours come from the application palette; an unknown system index gives black.
QColor colourFromValue(std::uint32_t value);
std::uint32_t colourValue(const QColor& colour);

}  // namespace skyvane
