// RMC, recommended minimum data, read field by field:
//
//   $GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A
//          time   status lat N lon       E knots course date (variation not read)
// Empty and missing fields as in GGA: an empty field is empty, one the sentence does not hold
// whole keeps its value.
#include "nmea/decoders.h"
#include "nmea/fields.h"
#include "nmea/sentences.h"
#include "base/values.h"

namespace skyvane {

RmcSentence readRMC(std::string_view s) {
    RmcSentence r;
    r.clock = readTimeField(s);
    const SentenceFields f(s);
    r.time = fieldText(f[1]);
    // Only a whole date: a cut or garbled one would date the track wrongly.
    if (f[9] && f[9]->size() == 6 && f[9]->find_first_not_of("0123456789") == std::string_view::npos)
        r.date = std::string(*f[9]);
    r.latitude = fieldText(f[3]);
    r.latHemisphere = fieldLetter(f[4]);
    r.longitude = fieldText(f[5]);
    r.lonHemisphere = fieldLetter(f[6]);
    assignIf(r.knots, fieldText(f[7]), LeadingNumber);
    assignIf(r.course, fieldText(f[8]), [](const std::string& t) { return Single(LeadingNumber(t)); });
    return r;
}

void applyRMC(const RmcSentence& r, ReceiverState& rs, std::string_view clockCaption) {
    TimeFieldStep(r.clock, rs, clockCaption);

    assignIf(rs.PositionTime, r.time);
    if (r.date) {
        rs.UtcDate = *r.date;
        rs.UtcDateTime = rs.PositionTime;
    }
    assignIf(rs.LatText, r.latitude);
    assignIf(rs.LatHemisphere, r.latHemisphere);
    assignIf(rs.LonText, r.longitude);
    assignIf(rs.LonHemisphere, r.lonHemisphere);

    // RMC's speed is used only while no VTG has delivered one; it is not smoothed.
    if (rs.VtgSpeedKmh == 0 && !rs.SpeedSeen) {
        const double kmh = r.knots.value_or(0) * 1.852;
        if (kmh < 1) rs.Speed = 0;
        else if (auto speed = RoundToInt16(kmh)) rs.Speed = *speed;
        rs.SpeedSeen = true;
    }

    if (r.course) rs.Course = *r.course;
}

void DecodeRMC(std::string_view s, ReceiverState& rs, std::string_view clockCaption) {
    applyRMC(readRMC(s), rs, clockCaption);
}

}  // namespace skyvane
