// VTG, course and speed over ground, read field by field:
//
//   $GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48
//          true  T mag   M knots N km/h  K
// Empty and missing fields as in GGA: an empty speed reads 0, one the sentence does not hold
// whole keeps its value.
#include "nmea/decoders.h"
#include "nmea/fields.h"
#include "nmea/sentences.h"
#include "base/values.h"

namespace skyvane {

VtgSentence readVTG(std::string_view s) {
    VtgSentence v;
    const SentenceFields f(s);
    assignIf(v.course, fieldText(f[1]), [](const std::string& t) { return Single(LeadingNumber(t)); });
    assignIf(v.knotsKmh, fieldText(f[5]), [](const std::string& t) { return 1.852 * LeadingNumber(t); });
    assignIf(v.kmh, fieldText(f[7]), LeadingNumber);
    return v;
}

void applyVTG(const VtgSentence& v, ReceiverState& rs) {
    rs.SpeedSeen = true;

    if (v.course) rs.Course = *v.course;
    const double knotsKmh = v.knotsKmh.value_or(0);
    if (v.kmh) rs.VtgSpeedKmh = *v.kmh;
    if (rs.VtgSpeedKmh < 1) rs.VtgSpeedKmh = 0;

    // The km/h field wins unless it is clearly below the converted knots; new values enter
    // with weight 2/3.
    if (rs.Speed == 0) {
        if (auto r = RoundToInt16(rs.VtgSpeedKmh)) rs.Speed = *r;
    }
    const double source = rs.VtgSpeedKmh >= knotsKmh - 1 ? rs.VtgSpeedKmh : knotsKmh;
    if (auto r = RoundToInt16((2 * source + rs.Speed) / 3)) rs.Speed = *r;
}

void DecodeVTG(std::string_view s, ReceiverState& rs) { applyVTG(readVTG(s), rs); }

}  // namespace skyvane
