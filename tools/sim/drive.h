#pragma once
// The built-in drive: a receiver that starts cold, finds its fix after a few seconds and then
// drives laps of standing, accelerating, cruising, slowing down and braking, its fix switching
// between GPS and DGPS every half minute. Each epoch is one second of GGA, RMC, VTG and the GSV
// sentences of the 8 to 12 satellites in view, small enough to go out within the second at
// 4800 baud.
#include <cstdint>
#include <string>

#include "tools/sim/epoch_source.h"

namespace skyvane::sim {

class DriveGenerator final : public EpochSource {
public:
    // The first epoch has no time yet; the times of the later ones count on from startUtc
    // (seconds since 1970), one second per epoch.
    explicit DriveGenerator(std::int64_t startUtc);

    std::string nextEpoch() override;

    // Epochs before this one report no position.
    static constexpr int FirstFixEpoch = 5;
    // Seconds of GPS fix, then as many of DGPS fix, and so on.
    static constexpr int QualityPhaseSeconds = 30;

private:
    std::int64_t startUtc_;
    int epoch_ = 0;
    double latDeg_;
    double lonDeg_;
    double courseDeg_ = 62.0;
};

}  // namespace skyvane::sim
