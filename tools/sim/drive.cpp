#include "tools/sim/drive.h"

#include <algorithm>
#include <cmath>

namespace skyvane::sim {

namespace {

constexpr double Pi = 3.14159265358979323846;

// The first eight are always in view; the last four rise and set, one after the other.
constexpr SkySatellite Sky[] = {
    {3, 45, 120}, {6, 30, 200}, {11, 70, 45}, {14, 22, 300}, {17, 60, 270}, {19, 25, 80},
    {22, 52, 160}, {24, 50, 20}, {28, 35, 240}, {1, 8, 330}, {9, 18, 100}, {32, 6, 190},
};
constexpr int SkySize = sizeof Sky / sizeof Sky[0];

// 8 to 12 satellites in view, changing slowly.
int satellitesInView(int second) {
    return 10 + static_cast<int>(std::lround(2 * std::sin(second * 2 * Pi / 80)));
}

}  // namespace

DriveGenerator::DriveGenerator(std::int64_t startUtc) : startUtc_(startUtc) {}

std::string DriveGenerator::nextEpoch() {
    const int second = motion_.step();
    const DriveMoment moment = motion_.current();

    const int inView = satellitesInView(second);
    SatelliteView views[SkySize];
    int tracked = 0;
    for (int i = 0; i < inView; ++i) {
        views[i] = viewOf(Sky[i], i, second);
        if (views[i].snr > 0) ++tracked;
    }

    // An older receiver: GP talker, at most 12 satellites used.
    PositionReport report{"GP", utcTexts(startUtc_, second, 1)};
    report.inUse = std::min(tracked, 12);
    report.hdop = 2.4 / std::sqrt(std::max(report.inUse, 1)) * (moment.quality == 2 ? 0.9 : 1.0);
    const PositionSentences position = positionSentences(moment, report);

    motion_.advance();
    return position.gga + position.rmc + position.vtg +
           gsvSentences("GP", std::span<const SatelliteView>(views, static_cast<std::size_t>(inView)));
}

}  // namespace skyvane::sim
