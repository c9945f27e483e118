// VTG, course and speed over ground:
//
//   $GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48
//         |     | |     | |     |  |    |
//         C1    C C     C C1    C  N+2..C-1: km/h (after the first "N", comma from N+3)
//   course: from C1+1 through C; knots: C1+1..C-1 with C = comma from C1+2.
#include "nmea/decoders.h"
#include "base/values.h"

namespace skyvane {

void DecodeVTG(std::string_view s, ReceiverState& rs) {
    rs.SpeedSeen = 1;

    int c1 = commaFrom(s, 3);
    int c = commaFrom(s, c1 + 1);
    assignIf(rs.Course, chars(s, c1 + 1, c), [](const std::string& t) { return Single(LeadingNumber(t)); });

    c = commaFrom(s, c + 1);
    c = commaFrom(s, c + 1);
    c1 = commaFrom(s, c + 1);
    c = commaFrom(s, c1 + 2);

    double knotsKmh = 0;
    if (c1 < static_cast<int>(s.size())) assignIf(knotsKmh, chars(s, c1 + 1, c - 1), [](const std::string& t) {
        return 1.852 * LeadingNumber(t);
    });

    const int n = findFrom(s, 'N', 1);
    c = commaFrom(s, n + 3);
    assignIf(rs.VtgSpeedKmh, chars(s, n + 2, c - 1), LeadingNumber);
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
