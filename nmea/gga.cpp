// GGA, fix data. The walk reads these positions (C = the comma it stands on):
//
//   $GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47
//         |      |        | |         | | |  |   |     | |    | ||
//         7      C        C+1         C+1 C+3 C+5..C+6  ...    C1+3..C-1: DGPS age
//   time: comma from 8;  lat: comma from C1+1;  lon: comma from C1+3 (skips "N,");
//   fix quality at C+3, satellites at C+5..C+6 (always two characters);
//   HDOP: comma from C1+8; altitude: comma from C1+1; geoid: comma from C1+3;
//   DGPS age: comma from C1+3; DGPS station: up to the first "*".
// With empty fields the fixed skips land on other characters; that is how this decoder
// has always read such sentences, and the labels are written for it.
#include <cmath>

#include "nmea/decoders.h"
#include "base/values.h"

namespace skyvane {

void DecodeGGA(std::string_view s, ReceiverState& rs, std::string_view clockCaption) {
    rs.GgaSeen = 1;

    int c = commaFrom(s, 8);
    TimeFieldStep(s, c, rs, clockCaption);
    rs.GgaTime = c > 8 ? chars(s, 8, c - 1).value_or("") : std::string();

    int c1 = c;
    c = commaFrom(s, c1 + 1);
    assignIf(rs.LatText, chars(s, c1 + 1, c - 1));
    assignIf(rs.LatHemisphere, charAt(s, c + 1));

    c1 = c;
    c = commaFrom(s, c1 + 3);
    assignIf(rs.LonText, chars(s, c1 + 3, c - 1));
    assignIf(rs.LonHemisphere, charAt(s, c + 1));

    assignIf(rs.FixQuality, charAt(s, c + 3), LeadingNumber);
    assignIf(rs.SatsInUse, chars(s, c + 5, c + 6));

    c1 = c;
    c = commaFrom(s, c1 + 8);
    assignIf(rs.Hdop, chars(s, c1 + 8, c - 1), LeadingNumber);

    c1 = c;
    c = commaFrom(s, c1 + 1);
    const auto satsInUse = NumberOf(rs.SatsInUse);
    if (!satsInUse || *satsInUse > 3) assignIf(rs.Altitude, chars(s, c1 + 1, c - 1), LeadingNumber);
    assignIf(rs.AltitudeUnit, charAt(s, c + 1));

    c1 = c;
    c = commaFrom(s, c1 + 3);
    assignIf(rs.GeoidSeparation, chars(s, c1 + 3, c - 1),
             [](const std::string& t) { return Single(LeadingNumber(t)); });
    assignIf(rs.GeoidUnit, charAt(s, c + 1));
    if (rs.GeoidSeparation == 0) rs.GeoidSeparation = 48.0f;

    // HDOP-weighted running average: a poor HDOP gives the new altitude less weight.
    if (rs.AltitudeSmoothed == 0) {
        rs.AltitudeSmoothed = rs.Altitude;
    } else {
        const double w = IntegerPart(rs.Hdop) + 1;
        const double numerator = Single(w * rs.AltitudeSmoothed + 2 * rs.Altitude);
        const double smoothed = numerator / (w + 2);
        if (w + 2 != 0 && std::isfinite(smoothed)) rs.AltitudeSmoothed = smoothed;
    }

    c1 = c;
    c = commaFrom(s, c1 + 3);
    rs.DgpsAge.assign(1, '1');
    if (c - 1 > c1) {
        assignIf(rs.DgpsAge, chars(s, c1 + 3, c - 1));
        if (LeadingNumber(rs.DgpsAge) == 0) rs.DgpsAge.assign(1, '1');
    }

    c1 = c;
    c = findFrom(s, '*', c1 + 1);
    if (c - 1 > c1) {
        assignIf(rs.DgpsStation, chars(s, c1 + 1, c - 1));
        if (LeadingNumber(rs.DgpsStation) == 0) rs.DgpsStation.clear();
    } else {
        rs.DgpsStation.clear();
    }
}

}  // namespace skyvane
