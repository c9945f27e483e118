// RMC, recommended minimum data:
//
//   $GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A
//         |      | |        | |         | |     |     |
//         7      C C1+3..C-1  C1+3..C-1   C1+3..C-1: knots (status and hemispheres skipped)
//   time: comma from 8; course: C1+1..C-1 after the knots. Date and variation are not read.
#include "nmea/decoders.h"
#include "base/values.h"

namespace skyvane {

void DecodeRMC(std::string_view s, ReceiverState& rs, std::string_view clockCaption) {
    int c = commaFrom(s, 8);
    TimeFieldStep(s, c, rs, clockCaption);

    int c1 = c;
    c = commaFrom(s, c1 + 3);
    assignIf(rs.LatText, chars(s, c1 + 3, c - 1));
    assignIf(rs.LatHemisphere, charAt(s, c + 1));

    c1 = c;
    c = commaFrom(s, c1 + 3);
    assignIf(rs.LonText, chars(s, c1 + 3, c - 1));
    assignIf(rs.LonHemisphere, charAt(s, c + 1));

    c1 = c;
    c = commaFrom(s, c1 + 3);
    double knots = 0;
    assignIf(knots, chars(s, c1 + 3, c - 1), LeadingNumber);

    // RMC's speed is used only while no VTG has delivered one; it is not smoothed.
    if (rs.VtgSpeedKmh == 0 && rs.SpeedSeen == 0) {
        const double kmh = knots * 1.852;
        if (kmh < 1) rs.Speed = 0;
        else if (auto r = RoundToInt16(kmh)) rs.Speed = *r;
        rs.SpeedSeen = 1;
    }

    c1 = c;
    c = commaFrom(s, c1 + 1);
    assignIf(rs.Course, chars(s, c1 + 1, c - 1), [](const std::string& t) { return Single(LeadingNumber(t)); });
}

}  // namespace skyvane
