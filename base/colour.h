#pragma once
// Colour values as the program stores and draws them: red + 256 * green + 65536 * blue (the
// window toolkit's 0xBBGGRR). A value with the high bit set names a system colour by its index.
#include <cstdint>

namespace skyvane {

using Colour = std::uint32_t;

inline constexpr Colour rgb(int red, int green, int blue) {
    return static_cast<Colour>(red & 0xFF) | (static_cast<Colour>(green & 0xFF) << 8) |
           (static_cast<Colour>(blue & 0xFF) << 16);
}
inline constexpr int redOf(Colour c) { return static_cast<int>(c & 0xFF); }
inline constexpr int greenOf(Colour c) { return static_cast<int>((c >> 8) & 0xFF); }
inline constexpr int blueOf(Colour c) { return static_cast<int>((c >> 16) & 0xFF); }

}  // namespace skyvane
