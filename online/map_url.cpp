/*
 * Puts the point-decimal coordinates into the OpenStreetMap address twice: as the marker's query
 * values and in the map fragment after zoom 8.
 */
#include "online/map_url.h"

#include "online/coordinates.h"

namespace skyvane {

std::string MapUrl(double latDeg, double lonDeg) {
    if (latDeg == 0 || lonDeg == 0) return {};
    const std::string lat = CoordinateText(latDeg);
    const std::string lon = CoordinateText(lonDeg);
    return "https://www.openstreetmap.org/?mlat=" + lat + "&mlon=" + lon + "#map=8/" + lat + "/" + lon;
}

}  // namespace skyvane
