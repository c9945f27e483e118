#pragma once
// `Hex2Dual` and `Dual2Dez`: the RDS decoder takes blocks apart as strings of binary digits,
// most significant bit first, and cuts bit fields out of them by position.
#include <cstdint>
#include <string>
#include <string_view>

#include "seams/window.h"

namespace skyvane {

// Four binary digits per hexadecimal digit (either case). Anything that is not one
// hexadecimal number (the empty text included) shows "Fehler in Hex2Dual" and gives "".
std::string Hex2Dual(std::string_view hex, MessageBoxes& boxes);

// The value of a binary digit string; any character other than "1" counts as 0. A "1" at the
// 32nd place from the right or further left shows "Fehler in Dual2Dez" and gives the sum of
// the places to its right.
std::int32_t Dual2Dez(std::string_view digits, MessageBoxes& boxes);

}  // namespace skyvane
