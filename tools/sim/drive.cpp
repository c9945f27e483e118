#include "tools/sim/drive.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "tools/sim/nmea_sentence.h"

namespace skyvane::sim {

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double StartLatDeg = 48.1173;  // 48°07.038' N
constexpr double StartLonDeg = 11.5167;  // 11°31.002' E
constexpr double MetresPerDegree = 111320.0;
constexpr double KmhPerKnot = 1.852;
constexpr int LapSeconds = 120;
constexpr const char* DgpsStation = "0120";

// The drive's speed in km/h, by second since the fix: stand, accelerate to 90, cruise around
// 90, slow down to 50, brake to a stop, stand again.
double lapSpeedKmh(int second) {
    const int s = second % LapSeconds;
    if (s < 10) return 0;
    if (s < 30) return (s - 10) * 4.5;
    if (s < 70) return 90 + 15 * std::sin((s - 30) * 2 * Pi / 40);
    if (s < 90) return 90 - (s - 70) * 2.0;
    if (s < 110) return 50 - (s - 90) * 2.5;
    return 0;
}

// Turning left and right while moving, drifting to the right, so that a few laps take the
// compass all the way round.
double turnDegPerSecond(int second) { return 1.5 + 4.0 * std::sin(second * 2 * Pi / 50); }

struct SkySatellite {
    int prn;
    double elevationDeg;
    double azimuthDeg;
};

// The first eight are always in view; the last four rise and set, one after the other. Those
// lower than 10° are in view but not tracked (no signal value), as real receivers report them.
constexpr SkySatellite Sky[] = {
    {3, 45, 120}, {6, 30, 200}, {11, 70, 45}, {14, 22, 300}, {17, 60, 270}, {19, 25, 80},
    {22, 52, 160}, {24, 50, 20}, {28, 35, 240}, {1, 8, 330}, {9, 18, 100}, {32, 6, 190},
};
constexpr int SkySize = sizeof Sky / sizeof Sky[0];

// 8 to 12 satellites in view, changing slowly.
int satellitesInView(int epoch) {
    return 10 + static_cast<int>(std::lround(2 * std::sin(epoch * 2 * Pi / 80)));
}

struct SatelliteView {
    int prn;
    int elevationDeg;
    int azimuthDeg;
    int snr;  // 0: not tracked, the field stays empty
};

SatelliteView viewOf(int index, int epoch) {
    const SkySatellite& sat = Sky[index];
    const double elevation = sat.elevationDeg + 2 * std::sin(epoch * 2 * Pi / 600 + sat.prn);
    const int azimuth = static_cast<int>(std::lround(sat.azimuthDeg + epoch * 0.02)) % 360;
    SatelliteView view{sat.prn, static_cast<int>(std::lround(elevation)), azimuth, 0};
    // A cold receiver picks up three more satellites every second until it has them all.
    const bool acquired = epoch >= 1 + index / 3;
    if (acquired && elevation >= 10) {
        const double wobble = 5 * std::sin(epoch * 0.35 + sat.prn * 1.7) + ((sat.prn * 7 + epoch * 13) % 5 - 2);
        view.snr = std::clamp(static_cast<int>(std::lround(30 + elevation / 4 + wobble)), 20, 52);
    }
    return view;
}

// "ddmm.mmmm" (two degree digits) or "dddmm.mmmm" (three).
std::string angleText(double degrees, int degreeDigits) {
    const double magnitude = std::fabs(degrees);
    int whole = static_cast<int>(magnitude);
    double minutes = (magnitude - whole) * 60;
    if (std::lround(minutes * 10000) >= 600000) {
        ++whole;
        minutes = 0;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%0*d%07.4f", degreeDigits, whole, minutes);
    return text;
}

// One decimal, never "360.0".
std::string courseText(double courseDeg) {
    double rounded = std::round(courseDeg * 10) / 10;
    if (rounded >= 360) rounded -= 360;
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", rounded);
    return text;
}

__attribute__((format(printf, 1, 2))) std::string format(const char* pattern, ...) {
    char text[256];
    std::va_list values;
    va_start(values, pattern);
    std::vsnprintf(text, sizeof text, pattern, values);
    va_end(values);
    return text;
}

}  // namespace

DriveGenerator::DriveGenerator(std::int64_t startUtc)
    : startUtc_(startUtc), latDeg_(StartLatDeg), lonDeg_(StartLonDeg) {}

std::string DriveGenerator::nextEpoch() {
    const int epoch = epoch_++;
    const bool timeKnown = epoch > 0;
    const bool fix = epoch >= FirstFixEpoch;
    const int second = epoch - FirstFixEpoch;
    const int quality = !fix ? 0 : (second / QualityPhaseSeconds) % 2 == 0 ? 1 : 2;

    std::string time;
    std::string date;
    if (timeKnown) {
        const std::time_t utc = static_cast<std::time_t>(startUtc_ + epoch);
        std::tm parts{};
        ::gmtime_r(&utc, &parts);
        time = format("%02d%02d%02d.00", parts.tm_hour, parts.tm_min, parts.tm_sec);
        date = format("%02d%02d%02d", parts.tm_mday, parts.tm_mon + 1, parts.tm_year % 100);
    }

    const int inView = satellitesInView(epoch);
    SatelliteView views[SkySize];
    int tracked = 0;
    for (int i = 0; i < inView; ++i) {
        views[i] = viewOf(i, epoch);
        if (views[i].snr > 0) ++tracked;
    }

    std::string out;
    const double speedKmh = fix ? lapSpeedKmh(second) : 0;
    const double knots = speedKmh / KmhPerKnot;
    if (fix) {
        const int inUse = std::min(tracked, 12);
        const double hdop = 2.4 / std::sqrt(std::max(inUse, 1)) * (quality == 2 ? 0.9 : 1.0);
        const double altitude = 519.6 + 12 * std::sin(second * 2 * Pi / 150);
        const std::string dgps = quality == 2 ? format("%.1f,%s", 1.0 + second % 10, DgpsStation) : ",";
        const char mode = quality == 2 ? 'D' : 'A';
        const std::string lat = angleText(latDeg_, 2);
        const std::string lon = angleText(lonDeg_, 3);
        const char ns = latDeg_ >= 0 ? 'N' : 'S';
        const char ew = lonDeg_ >= 0 ? 'E' : 'W';
        const std::string course = courseText(courseDeg_);
        out += nmeaSentence(format("GPGGA,%s,%s,%c,%s,%c,%d,%02d,%.1f,%.1f,M,47.0,M,%s", time.c_str(),
                                   lat.c_str(), ns, lon.c_str(), ew, quality, inUse, hdop, altitude,
                                   dgps.c_str()));
        out += nmeaSentence(format("GPRMC,%s,A,%s,%c,%s,%c,%.2f,%s,%s,,,%c", time.c_str(), lat.c_str(), ns,
                                   lon.c_str(), ew, knots, course.c_str(), date.c_str(), mode));
        out += nmeaSentence(format("GPVTG,%s,T,,M,%.2f,N,%.1f,K,%c", course.c_str(), knots, speedKmh, mode));
    } else {
        out += nmeaSentence(format("GPGGA,%s,,,,,0,00,99.99,,M,,M,,", time.c_str()));
        out += nmeaSentence(format("GPRMC,%s,V,,,,,,,%s,,,N", time.c_str(), date.c_str()));
        out += nmeaSentence("GPVTG,,T,,M,,N,,K,N");
    }

    const int messages = (inView + 3) / 4;
    for (int m = 0; m < messages; ++m) {
        std::string body = format("GPGSV,%d,%d,%02d", messages, m + 1, inView);
        for (int i = m * 4; i < std::min(inView, m * 4 + 4); ++i) {
            const SatelliteView& v = views[i];
            body += format(",%02d,%02d,%03d,", v.prn, v.elevationDeg, v.azimuthDeg);
            if (v.snr > 0) body += format("%02d", v.snr);
        }
        out += nmeaSentence(body);
    }

    if (fix) {
        // Move on by one second of driving.
        const double metres = speedKmh / 3.6;
        const double course = courseDeg_ * Pi / 180;
        latDeg_ += metres * std::cos(course) / MetresPerDegree;
        lonDeg_ += metres * std::sin(course) / (MetresPerDegree * std::cos(latDeg_ * Pi / 180));
        if (speedKmh > 0) courseDeg_ = std::fmod(courseDeg_ + turnDegPerSecond(second) + 360, 360);
    }
    return out;
}

}  // namespace skyvane::sim
