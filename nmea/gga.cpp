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
#include "nmea/sentences.h"
#include "base/values.h"

namespace skyvane {

namespace {

float singleOf(const std::string& t) { return Single(LeadingNumber(t)); }

}  // namespace

GgaSentence readGGA(std::string_view s) {
    GgaSentence g;
    g.time = readTimeField(s);
    const SentenceFields f(s);
    g.latitude = fieldText(f[2]);
    g.latHemisphere = fieldLetter(f[3]);
    g.longitude = fieldText(f[4]);
    g.lonHemisphere = fieldLetter(f[5]);
    // The quality is one digit; a wider field is read by its first character.
    assignIf(g.fixQuality, fieldLetter(f[6]), LeadingNumber);
    g.satsInUse = fieldText(f[7]);
    if (f[8] && !f[8]->empty()) assignIf(g.hdop, fieldText(f[8]), LeadingNumber);
    assignIf(g.altitude, fieldText(f[9]), LeadingNumber);
    g.altitudeUnit = fieldLetter(f[10]);
    assignIf(g.geoidSeparation, fieldText(f[11]), singleOf);
    g.geoidUnit = fieldLetter(f[12]);
    g.dgpsAge = fieldText(f[13]);
    g.dgpsStation = fieldText(f[14]);
    return g;
}

void applyGGA(const GgaSentence& g, ReceiverState& rs, std::string_view clockCaption) {
    rs.GgaSeen = true;

    TimeFieldStep(g.time, rs, clockCaption);
    rs.GgaTime = g.time ? g.time->text : std::string();
    rs.PositionTime = rs.GgaTime;

    assignIf(rs.LatText, g.latitude);
    assignIf(rs.LatHemisphere, g.latHemisphere);
    assignIf(rs.LonText, g.longitude);
    assignIf(rs.LonHemisphere, g.lonHemisphere);
    if (g.fixQuality) rs.FixQuality = *g.fixQuality;
    assignIf(rs.SatsInUse, g.satsInUse);
    if (g.hdop) rs.Hdop = *g.hdop;

    // With three satellites or fewer in use the altitude keeps its value; the count is this
    // sentence's, or the one before when it held none.
    const auto satsInUse = NumberOf(rs.SatsInUse);
    if (g.altitude && (!satsInUse || *satsInUse > 3)) rs.Altitude = *g.altitude;
    assignIf(rs.AltitudeUnit, g.altitudeUnit);
    if (g.geoidSeparation) rs.GeoidSeparation = *g.geoidSeparation;
    assignIf(rs.GeoidUnit, g.geoidUnit);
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

    // No age, or one of 0, shows as 1.
    rs.DgpsAge.assign(1, '1');
    if (g.dgpsAge && !g.dgpsAge->empty() && LeadingNumber(*g.dgpsAge) != 0) rs.DgpsAge = *g.dgpsAge;

    rs.DgpsStation.clear();
    if (g.dgpsStation && !g.dgpsStation->empty() && LeadingNumber(*g.dgpsStation) != 0)
        rs.DgpsStation = *g.dgpsStation;
}

void DecodeGGA(std::string_view s, ReceiverState& rs, std::string_view clockCaption) {
    applyGGA(readGGA(s), rs, clockCaption);
}

}  // namespace skyvane
