#include "nmea/fix_timing.h"

#include <cmath>

#include "base/values.h"

namespace skyvane {

namespace {

void advanceCycleClock(ReceiverState& rs, double now) {
    if (now < rs.CycleTime) rs.FixWaitStart -= 1;
    rs.CycleTime = now;
}

void settleFixState(ReceiverState& rs) {
    if (HasFix(rs)) {
        if (rs.TimeToFix == -1) rs.TimeToFix = rs.CycleTime - rs.FixWaitStart;
        return;
    }
    if (rs.TimeToFix >= 0) {
        // The fix was lost: the next wait starts now.
        rs.FixWaitStart = rs.CycleTime;
        rs.TimeToFix = -1;
    }
}

// Only a receiver that reports no fix at all is given up on: an RTK, dead-reckoning or other
// quality shows as waiting but keeps delivering positions.
void watchTheWait(ReceiverState& rs) {
    if (HasFix(rs)) return;
    const double wait = rs.CycleTime - rs.FixWaitStart;
    const double waitMinutes = LeadingNumber(FormatNn(wait));
    const bool noSatellite = LeadingNumber(rs.SatsShown) == 0;
    if (rs.FixQuality == 0 && waitMinutes > (noSatellite ? 4 : 9)) rs.StaleCount = 1000;
}

}  // namespace

double WholeSecondsOfDay(double dayFraction) {
    // The small allowance keeps a whole second that the day fraction cannot hold exactly
    // (12:01:05 is 0.500752314814...) from dropping to the second before.
    return std::floor(dayFraction * 86400.0 + 1e-6) / 86400.0;
}

void UpdateFixTiming(ReceiverState& rs, Clock& clock) {
    advanceCycleClock(rs, WholeSecondTimeOfDay(clock));
    settleFixState(rs);
    watchTheWait(rs);
}

}  // namespace skyvane
