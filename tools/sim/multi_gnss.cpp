#include "tools/sim/multi_gnss.h"

#include <algorithm>
#include <cmath>

#include "nmea/talkers.h"
#include "tools/sim/nmea_sentence.h"

namespace skyvane::sim {

namespace {

constexpr double Pi = 3.14159265358979323846;
// GSA names up to twelve satellites.
constexpr int GsaSlots = 12;

// Ten satellites per system, numbered as each system's own talker numbers them. The first eight
// are always in view, the last two rise and set. Each system has one satellite too low to be
// tracked all the time, and one that comes and goes around 10°.
constexpr SkySatellite GpsSky[] = {
    {2, 62, 310}, {5, 41, 55}, {7, 27, 140}, {12, 5, 165}, {15, 48, 260},
    {18, 70, 180}, {20, 33, 20}, {29, 21, 95}, {30, 9, 285}, {13, 14, 220},
};
constexpr SkySatellite GlonassSky[] = {
    {65, 55, 75}, {66, 38, 150}, {72, 22, 30}, {74, 63, 240}, {75, 30, 300},
    {81, 6, 110}, {82, 44, 200}, {88, 17, 350}, {87, 9, 15}, {73, 12, 265},
};
constexpr SkySatellite GalileoSky[] = {
    {1, 58, 100}, {4, 35, 320}, {9, 24, 190}, {11, 47, 45}, {19, 66, 250},
    {21, 5, 80}, {26, 29, 140}, {31, 18, 290}, {33, 9, 230}, {36, 14, 10},
};
constexpr SkySatellite BeiDouSky[] = {
    {6, 40, 200}, {9, 28, 120}, {14, 52, 300}, {16, 20, 60}, {21, 71, 160},
    {27, 6, 340}, {33, 36, 20}, {39, 23, 250}, {42, 9, 100}, {45, 15, 180},
};
constexpr int SkySize = 10;

struct System {
    Gnss gnss;
    int id;        // NMEA 4.10 system ID, the last field of GSA
    int signalId;  // NMEA 4.11 signal ID, the last field of GSV
    const SkySatellite* sky;
};

// Signals: GPS L1 C/A, GLONASS L1 OF, Galileo E1 and BeiDou B1I.
constexpr System Systems[MultiGnssGenerator::SystemCount] = {
    {Gnss::Gps, 1, 1, GpsSky},
    {Gnss::Glonass, 2, 1, GlonassSky},
    {Gnss::Galileo, 3, 7, GalileoSky},
    {Gnss::BeiDou, 4, 1, BeiDouSky},
};

// 8 to 10 satellites of a system in view, changing slowly, not all systems at once.
int satellitesInView(int second, int system) {
    return 9 + static_cast<int>(std::lround(std::sin(second * 2 * Pi / 90 + system * 1.6)));
}

int usedCount(const std::vector<SatelliteView>& views) {
    const auto tracked = std::count_if(views.begin(), views.end(), [](const SatelliteView& v) { return v.snr > 0; });
    return std::min(static_cast<int>(tracked), GsaSlots);
}

}  // namespace

MultiGnssGenerator::MultiGnssGenerator(std::int64_t startUtc, int epochsPerSecond)
    : startUtc_(startUtc), rate_(std::clamp(epochsPerSecond, 1, 10)), motion_(rate_) {}

void MultiGnssGenerator::lookAtTheSky(int second) {
    for (int s = 0; s < SystemCount; ++s) {
        std::vector<SatelliteView>& views = views_[static_cast<std::size_t>(s)];
        views.clear();
        const int inView = std::min(satellitesInView(second, s), SkySize);
        for (int i = 0; i < inView; ++i) views.push_back(viewOf(Systems[s].sky[i], i, second, 40 * s));
    }
}

std::string MultiGnssGenerator::gsaSentences(const DriveMoment& moment, double hdop) const {
    const bool fix = moment.quality > 0;
    // 3: a 3D fix; 1: none yet.
    const std::string dop = fix ? formatted("%.2f,%.2f,%.2f", hdop * 1.8, hdop, hdop * 1.5) : "99.99,99.99,99.99";
    std::string out;
    for (int s = 0; s < SystemCount; ++s) {
        std::string body = fix ? "GNGSA,A,3" : "GNGSA,A,1";
        int slots = 0;
        if (fix)
            for (const SatelliteView& v : views_[static_cast<std::size_t>(s)])
                if (v.snr > 0 && slots < GsaSlots) {
                    body += formatted(",%02d", v.number);
                    ++slots;
                }
        for (; slots < GsaSlots; ++slots) body += ',';
        body += formatted(",%s,%d", dop.c_str(), Systems[s].id);
        out += nmeaSentence(body);
    }
    return out;
}

std::string MultiGnssGenerator::nextEpoch() {
    const int step = motion_.step();
    const bool fullSecond = step % rate_ == 0;
    if (fullSecond) lookAtTheSky(step / rate_);
    const DriveMoment moment = motion_.current();

    PositionReport report{"GN", utcTexts(startUtc_, step, rate_)};
    report.navStatus = true;
    if (moment.quality > 0)
        for (const auto& views : views_) report.inUse += usedCount(views);
    report.hdop = 2.4 / std::sqrt(std::max(report.inUse, 1)) * (moment.quality == 2 ? 0.9 : 1.0);
    const PositionSentences position = positionSentences(moment, report);

    std::string out = position.rmc + position.vtg + position.gga;
    if (fullSecond) {
        out += gsaSentences(moment, report.hdop);
        for (int s = 0; s < SystemCount; ++s)
            out += gsvSentences(talkerOf(Systems[s].gnss), views_[static_cast<std::size_t>(s)], Systems[s].signalId);
    }
    motion_.advance();
    return out;
}

}  // namespace skyvane::sim
