#pragma once
// The odometer: after a GGA or RMC sentence, the distance from the previous position is added
// while driving with a fix, unless it is implausible.
#include "nmea/receiver_state.h"

namespace skyvane {

// Needs a previous position (`PrevPosValid`, both previous texts), `Speed` above 0 and a fix.
// Then sets `LatDeg`/`LonDeg` from the current texts and adds the step to `Odometer`; returns
// whether it got so far (the odometer's label then shows the sum anew). Steps over 5 km, or over 0.5 km with fewer than 4 satellites in use
// (or a satellite count that is no number), count as 0. The current hemisphere letters sign
// both positions.
bool OdometerStep(ReceiverState& rs);

}  // namespace skyvane
