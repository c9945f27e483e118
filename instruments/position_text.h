#pragma once
// `PositionDarstellen`: the position as decimal degrees with five decimals, each followed by
// its hemisphere's name, in the labels `GPS_Bgrad` (latitude) and `GPS_Lgrad` (longitude).
#include <string>
#include <string_view>

#include "seams/window.h"
#include "i18n/language_table.h"

namespace skyvane {

// Degrees as "00.00000" with the user's decimal separator and a degree sign (Windows-1252).
std::string DegreeText(double degrees);

// The texts are as received ("ddmm.mmmm", "dddmm.mmmm", "N"/"S", "E"/"W"). The numbers are not
// signed; only the name behind them tells the hemisphere. Before the first position both show
// "dd.ddddd°" while a redraw is requested, and nothing otherwise.
void PositionDarstellen(WindowControls& window, const LanguageTable& texts, bool redrawRequested,
                        std::string_view latText, std::string_view lonText,
                        std::string_view latHemisphere, std::string_view lonHemisphere);

}  // namespace skyvane
