#pragma once
// `MapUrl`: the online map at the current position.
#include <string>

namespace skyvane {

// The OpenStreetMap page with a marker at the position, zoomed to level 8:
// https://www.openstreetmap.org/?mlat=LAT&mlon=LON#map=8/LAT/LON. Empty while either
// coordinate is exactly 0, which means that there is no position yet.
std::string MapUrl(double latDeg, double lonDeg);

}  // namespace skyvane
