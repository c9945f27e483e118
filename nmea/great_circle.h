#pragma once
// Distances on the earth for the odometer, and the decimal degrees of a received position.
#include <string_view>

namespace skyvane {

// Great-circle distance in km by the spherical law of cosines on a sphere of 6378.388 km.
// Angles in degrees, north and east positive. The mixed precision is deliberate: the odometer
// has always added up these single-precision steps, and the results are compared with it.
// Identical positions, and steps below about 30 cm, give 0.
float GreatCircleKm(double lat1, float lon1, float lat2, float lon2);

// Degrees of a position text as received: degreeDigits characters of whole degrees (2 for
// latitudes "ddmm.mmmm", 3 for longitudes "dddmm.mmmm"), then decimal minutes. Each part
// reads as its leading number, so a damaged text gives some value, never a failure.
double DegreesFromText(std::string_view text, int degreeDigits);

}  // namespace skyvane
