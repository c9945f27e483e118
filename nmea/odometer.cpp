#include "nmea/odometer.h"

#include "nmea/great_circle.h"
#include "base/values.h"

namespace skyvane {

namespace {

// A receiver that lost and regained reception, or one with too few satellites for a good
// position, may jump; such a step is no distance driven.
bool plausible(float km, const std::string& satsInUse) {
    const auto sats = NumberOf(satsInUse);
    if (!sats) return false;
    if (km > 5) return false;
    return !(km > 0.5f && *sats < 4);
}

}  // namespace

bool OdometerStep(ReceiverState& rs) {
    if (!rs.PrevPosValid || rs.Speed <= 0 || !(rs.FixQuality > 0) || rs.PrevLatText.empty() ||
        rs.PrevLonText.empty())
        return false;

    double lat1 = DegreesFromText(rs.PrevLatText, 2);
    double lon1 = DegreesFromText(rs.PrevLonText, 3);
    rs.LatDeg = DegreesFromText(rs.LatText, 2);
    rs.LonDeg = DegreesFromText(rs.LonText, 3);
    if (rs.LatHemisphere == "S") {
        lat1 = -lat1;
        rs.LatDeg = -rs.LatDeg;
    }
    if (rs.LonHemisphere == "W") {
        lon1 = -lon1;
        rs.LonDeg = -rs.LonDeg;
    }

    // GGA and RMC of one second carry the same position. With the previous latitude in double
    // and the current one in single precision, the distance formula can make up to 0.4 m out
    // of such a pair at some latitudes, which would add up to kilometres on a long drive.
    const bool samePosition = rs.PrevLatText == rs.LatText && rs.PrevLonText == rs.LonText;
    float km = samePosition ? 0.0f : GreatCircleKm(lat1, Single(lon1), Single(rs.LatDeg), Single(rs.LonDeg));
    if (!plausible(km, rs.SatsInUse)) km = 0;
    rs.Odometer += km;
    return true;
}

}  // namespace skyvane
