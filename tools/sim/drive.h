#pragma once
// The GPS receiver on the built-in drive (drive_model.h). Each epoch is one second of GGA, RMC,
// VTG and the GSV sentences of the 8 to 12 satellites in view, small enough to go out within
// the second at 4800 baud.
#include <cstdint>
#include <string>

#include "tools/sim/drive_model.h"
#include "tools/sim/epoch_source.h"

namespace skyvane::sim {

class DriveGenerator final : public EpochSource {
public:
    // The first epoch has no time yet; the times of the later ones count on from startUtc
    // (seconds since 1970), one second per epoch.
    explicit DriveGenerator(std::int64_t startUtc);

    std::string nextEpoch() override;

    // Epochs before this one report no position.
    static constexpr int FirstFixEpoch = FirstFixSecond;
    // Seconds of GPS fix, then as many of DGPS fix, and so on.
    static constexpr int QualityPhaseSeconds = FixQualityPhaseSeconds;

private:
    std::int64_t startUtc_;
    DriveMotion motion_;
};

}  // namespace skyvane::sim
