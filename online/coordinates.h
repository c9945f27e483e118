#pragma once
// The coordinate texts LAT and LON that the KML file and the map address carry.
#include <string>

namespace skyvane {

// A double as the user's locale writes it: up to 15 significant digits, no trailing zeros, no
// thousands separators, a digit before the decimal separator and a "-" when negative. Small
// magnitudes stay in plain decimal notation (0.00001, never 1E-05), which every reader of the
// KML file and the map address understands.
std::string LocaleNumberText(double value);

// LocaleNumberText with its first "," turned into "." (48,5 -> 48.5): the outside services
// read a point whatever the user's locale is.
std::string CoordinateText(double degrees);

}  // namespace skyvane
