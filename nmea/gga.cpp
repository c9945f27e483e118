// GGA, fix data, read field by field:
//
//   $GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47
//          time   lat      N lon       E q sats HDOP alt M geoid M age station
// An empty field is empty (an empty hemisphere is no hemisphere, an empty HDOP keeps the one
// before); a field the sentence does not hold whole (it was cut short) keeps its value. So a
// receiver's no-fix sentence ($GPGGA,101500.00,,,,,0,00,99.99,,M,,M,,*63) reads as what it
// says: no position, fix 0, "00" satellites used, HDOP 99.99, the altitude kept.
#include <cmath>

#include "nmea/decoders.h"
#include "nmea/fields.h"
#include "base/values.h"

namespace skyvane {

namespace {

float singleOf(const std::string& t) { return Single(LeadingNumber(t)); }

}  // namespace

void DecodeGGA(std::string_view s, ReceiverState& rs, std::string_view clockCaption) {
    rs.GgaSeen = 1;

    const int c = commaFrom(s, 8);
    TimeFieldStep(s, c, rs, clockCaption);
    rs.GgaTime = c > 8 ? chars(s, 8, c - 1).value_or("") : std::string();
    rs.PositionTime = rs.GgaTime;

    const SentenceFields f(s);
    assignIf(rs.LatText, fieldText(f[2]));
    assignIf(rs.LatHemisphere, fieldLetter(f[3]));
    assignIf(rs.LonText, fieldText(f[4]));
    assignIf(rs.LonHemisphere, fieldLetter(f[5]));
    // The quality is one digit; a wider field is read by its first character.
    assignIf(rs.FixQuality, fieldLetter(f[6]), LeadingNumber);
    assignIf(rs.SatsInUse, fieldText(f[7]));
    if (f[8] && !f[8]->empty()) assignIf(rs.Hdop, fieldText(f[8]), LeadingNumber);

    const auto satsInUse = NumberOf(rs.SatsInUse);
    if (!satsInUse || *satsInUse > 3) assignIf(rs.Altitude, fieldText(f[9]), LeadingNumber);
    assignIf(rs.AltitudeUnit, fieldLetter(f[10]));
    assignIf(rs.GeoidSeparation, fieldText(f[11]), singleOf);
    assignIf(rs.GeoidUnit, fieldLetter(f[12]));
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

    rs.DgpsAge.assign(1, '1');
    if (f[13] && !f[13]->empty()) {
        rs.DgpsAge = std::string(*f[13]);
        if (LeadingNumber(rs.DgpsAge) == 0) rs.DgpsAge.assign(1, '1');
    }

    rs.DgpsStation.clear();
    if (f[14] && !f[14]->empty() && LeadingNumber(*f[14]) != 0) rs.DgpsStation = std::string(*f[14]);
}

}  // namespace skyvane
