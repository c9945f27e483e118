/*
 * Gathers every satellite marked in view, first from the GPS table and then from the other
 * systems' list, into one flat list, and tallies that list per system. The GPS rows keep their
 * numeric order, and only the other systems' part is sorted.
 */
#include "nmea/sky.h"

#include <algorithm>
#include <tuple>

namespace skyvane {

std::vector<SkySatellite> satellitesInView(const ReceiverState& rs) {
    std::vector<SkySatellite> sky;
    // Rows are indexed by number, so this walk already yields them in rising order. A number
    // outside systemOfNumber's ranges is listed as GPS.
    for (int prn = SatelliteTable::First; prn <= SatelliteTable::Last; ++prn) {
        const SatelliteRow& row = rs.Satellites[prn];
        if (row.InView != 1) continue;
        sky.push_back({systemOfNumber(prn).value_or(Gnss::Gps), prn, row.Elevation, row.Azimuth, row.Snr, row.Used});
    }
    const std::size_t gps = sky.size();
    for (const GnssSatellite& s : rs.OtherSatellites.rows) {
        if (s.Row.InView != 1) continue;
        sky.push_back({s.System, s.Number, s.Row.Elevation, s.Row.Azimuth, s.Row.Snr, s.Row.Used});
    }
    // Sorting starts at the first non-GPS entry, so the table's own order stays in front.
    std::sort(sky.begin() + static_cast<std::ptrdiff_t>(gps), sky.end(), [](const SkySatellite& a, const SkySatellite& b) {
        return std::tuple(a.System, a.Number) < std::tuple(b.System, b.Number);
    });
    return sky;
}

std::array<SystemCount, kGnssCount> countBySystem(const std::vector<SkySatellite>& satellites) {
    std::array<SystemCount, kGnssCount> counts{};
    for (const SkySatellite& s : satellites) {
        SystemCount& c = counts[static_cast<std::size_t>(s.System)];
        ++c.inView;
        // Heard means a positive SNR; 0 means no signal.
        if (s.Snr > 0) ++c.heard;
        if (s.Used) ++c.used;
    }
    return counts;
}

}  // namespace skyvane
