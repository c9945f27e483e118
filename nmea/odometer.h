#pragma once
// The odometer: after a GGA or RMC sentence, the distance from the previous position is added
// while driving with a fix, unless it is implausible.
#include "seams/window.h"
#include "i18n/language_table.h"
#include "nmea/receiver_state.h"

namespace skyvane {

// Needs a previous position (`PrevPosValid`, both previous texts), `Speed` above 0 and a fix.
// Then sets `LatDeg`/`LonDeg` from the current texts, adds the step to `Odometer` and
// refreshes `Kilometer`. Steps over 5 km, or over 0.5 km with fewer than 4 satellites in use
// (or a satellite count that is no number), count as 0. The current hemisphere letters sign
// both positions.
void OdometerStep(ReceiverState& rs, WindowControls& window, const LanguageTable& texts);

}  // namespace skyvane
