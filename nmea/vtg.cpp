// VTG, course and speed over ground, read field by field:
//
//   $GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48
//          true  T mag   M knots N km/h  K
// Empty and missing fields as in GGA: an empty speed reads 0, one the sentence does not hold
// whole keeps its value.
#include "nmea/decoders.h"
#include "nmea/fields.h"
#include "base/values.h"

namespace skyvane {

void DecodeVTG(std::string_view s, ReceiverState& rs) {
    rs.SpeedSeen = 1;

    const SentenceFields f(s);
    assignIf(rs.Course, fieldText(f[1]), [](const std::string& t) { return Single(LeadingNumber(t)); });

    double knotsKmh = 0;
    assignIf(knotsKmh, fieldText(f[5]), [](const std::string& t) { return 1.852 * LeadingNumber(t); });
    assignIf(rs.VtgSpeedKmh, fieldText(f[7]), LeadingNumber);
    if (rs.VtgSpeedKmh < 1) rs.VtgSpeedKmh = 0;

    // The km/h field wins unless it is clearly below the converted knots; new values enter
    // with weight 2/3.
    if (rs.Speed == 0) {
        if (auto r = RoundToInt16(rs.VtgSpeedKmh)) rs.Speed = *r;
    }
    const double source = rs.VtgSpeedKmh >= knotsKmh - 1 ? rs.VtgSpeedKmh : knotsKmh;
    if (auto r = RoundToInt16((2 * source + rs.Speed) / 3)) rs.Speed = *r;
}

}  // namespace skyvane
