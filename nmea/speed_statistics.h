#pragma once
// The speed statistics the speedometer shows: mean and maximum of the needle speeds of the
// passes. The pass keeps them; the dial only shows them.
#include "nmea/receiver_state.h"

namespace skyvane {

// One sample into `SpeedSamples` (at most 3000), `SpeedMean` and `SpeedMax`.
void addSpeedSample(ReceiverState& rs, int speed);

}  // namespace skyvane
