/*
 * Keeps a running mean and the maximum of the needle speeds in the receiver state, one sample per
 * call.
 */
#include "nmea/speed_statistics.h"

namespace skyvane {

namespace {
constexpr int MaxSpeedSamples = 3000;
}

void addSpeedSample(ReceiverState& rs, int speed) {
    // The count stops at 3000, so each later sample still moves the mean by a weight of 1/3001.
    if (rs.SpeedSamples < MaxSpeedSamples) ++rs.SpeedSamples;
    if (rs.SpeedMean == 0)
        rs.SpeedMean = speed;
    else
        rs.SpeedMean = (speed + rs.SpeedSamples * rs.SpeedMean) / (rs.SpeedSamples + 1);
    if (speed > rs.SpeedMax) rs.SpeedMax = speed;
}

}  // namespace skyvane
