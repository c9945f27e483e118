#pragma once
// What the `Info` menu shows.
#include <string_view>

namespace skyvane {

// The text of the info dialog's title label.
inline constexpr std::string_view InfoText =
    "Skyvane 1.0 for PC\r\nFreeware Version of Orbilux\r\n\r\nDownload fullversion of Orbilux!";

}  // namespace skyvane
