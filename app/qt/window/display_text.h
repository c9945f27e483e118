#pragma once
// Windows-1252 text as a widget shows it. Captions keep CR LF as the core writes them; Qt
// breaks lines at a line feed only, so CR LF and a lone CR become one line feed.
#include <QString>
#include <string_view>

namespace skyvane {

QString toDisplayText(std::string_view cp1252);

}  // namespace skyvane
