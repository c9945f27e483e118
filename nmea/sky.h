#pragma once
// The satellites in view of every system, as the sky view, the labels and the replay tool
// see them.
#include <array>
#include <vector>

#include "nmea/receiver_state.h"

namespace skyvane {

struct SkySatellite {
    Gnss System = Gnss::Gps;
    int Number = 0;  // as the receiver sent it
    double Elevation = 0;
    double Azimuth = 0;
    double Snr = 0;  // 0: no signal
    bool Used = false;
    bool operator==(const SkySatellite&) const = default;
};

// The GPS table's rows 1 to 36 by number (33 to 36 are SBAS numbers), then the other systems'
// satellites by system and number.
std::vector<SkySatellite> satellitesInView(const ReceiverState& rs);

// Satellites in view per system, and how many of them have a signal and are used.
struct SystemCount {
    int inView = 0;
    int heard = 0;
    int used = 0;
};
std::array<SystemCount, kGnssCount> countBySystem(const std::vector<SkySatellite>& satellites);

}  // namespace skyvane
