#pragma once
// A multi-GNSS receiver (NMEA 0183 4.11) on the built-in drive (drive_model.h), tracking GPS,
// GLONASS, Galileo and BeiDou. Every epoch brings the fix from all systems together under the
// combined talker: GNRMC, GNVTG and GNGGA (satellites used counted over all systems). Once a
// second, in the epoch on the full second, follow a GNGSA per system with its NMEA 4.10 system
// ID, naming that system's satellites used, and the GSV sentences of each system under its own
// talker (GPGSV, GLGSV, GAGSV, GBGSV), each ending with the NMEA 4.11 signal ID.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/sim/drive_model.h"
#include "tools/sim/epoch_source.h"

namespace skyvane::sim {

class MultiGnssGenerator final : public EpochSource {
public:
    // The epochs of the first second have no time yet; the later ones count on from startUtc
    // (seconds since 1970), epochsPerSecond (1, 5 or 10) to a second.
    MultiGnssGenerator(std::int64_t startUtc, int epochsPerSecond);

    std::string nextEpoch() override;
    Micros period() const override { return Micros{1'000'000 / rate_}; }

    static constexpr int SystemCount = 4;

private:
    void lookAtTheSky(int second);
    std::string gsaSentences(const DriveMoment& moment, double hdop) const;

    std::int64_t startUtc_;
    int rate_;
    DriveMotion motion_;
    // The satellites in view of each system during the current second.
    std::array<std::vector<SatelliteView>, SystemCount> views_;
};

}  // namespace skyvane::sim
