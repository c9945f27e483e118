// RMC, recommended minimum data, read field by field:
//
//   $GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A
//          time   status lat N lon       E knots course date (variation not read)
// Empty and missing fields as in GGA: an empty field is empty, one the sentence does not hold
// whole keeps its value.
#include "nmea/decoders.h"
#include "nmea/fields.h"
#include "base/values.h"

namespace skyvane {

void DecodeRMC(std::string_view s, ReceiverState& rs, std::string_view clockCaption) {
    TimeFieldStep(s, commaFrom(s, 8), rs, clockCaption);

    const SentenceFields f(s);
    if (f[1]) rs.PositionTime = std::string(*f[1]);
    // Only a whole date: a cut or garbled one would date the track wrongly.
    if (f[9] && f[9]->size() == 6 && f[9]->find_first_not_of("0123456789") == std::string_view::npos) {
        rs.UtcDate = std::string(*f[9]);
        rs.UtcDateTime = rs.PositionTime;
    }
    assignIf(rs.LatText, fieldText(f[3]));
    assignIf(rs.LatHemisphere, fieldLetter(f[4]));
    assignIf(rs.LonText, fieldText(f[5]));
    assignIf(rs.LonHemisphere, fieldLetter(f[6]));
    double knots = 0;
    assignIf(knots, fieldText(f[7]), LeadingNumber);

    // RMC's speed is used only while no VTG has delivered one; it is not smoothed.
    if (rs.VtgSpeedKmh == 0 && rs.SpeedSeen == 0) {
        const double kmh = knots * 1.852;
        if (kmh < 1) rs.Speed = 0;
        else if (auto r = RoundToInt16(kmh)) rs.Speed = *r;
        rs.SpeedSeen = 1;
    }

    assignIf(rs.Course, fieldText(f[8]), [](const std::string& t) { return Single(LeadingNumber(t)); });
}

}  // namespace skyvane
