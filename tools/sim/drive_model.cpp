/*
 * Simulates the drive that the receivers report. DriveMotion moves position and course forward by
 * dead reckoning, and current() works out fix quality, speed and altitude from the whole-step
 * count. The free functions turn a sample into GGA, RMC, VTG and GSV sentences. Read current()
 * before advance(), because advance() moves on using that same sample, so the position reported is
 * the one at the start of the step.
 */
#include "tools/sim/drive_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "tools/sim/nmea_sentence.h"

namespace skyvane::sim {

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double StartLatDeg = 48.1173;  // 48°07.038' N
constexpr double StartLonDeg = 11.5167;  // 11°31.002' E
constexpr double StartCourseDeg = 62.0;
constexpr double MetresPerDegree = 111320.0;
constexpr double KmhPerKnot = 1.852;
constexpr int LapSeconds = 120;
constexpr const char* DgpsStation = "0120";

// The drive's speed in km/h, by seconds since the fix: stand, accelerate to 90, cruise around
// 90, slow down to 50, brake to a stop, stand again.
double lapSpeedKmh(double sinceFix) {
    // Laps repeat every LapSeconds: at 150 s since the fix, s is 30, the start of cruising at 90
    // km/h.
    const double s = std::fmod(sinceFix, LapSeconds);
    if (s < 10) return 0;
    // Each phase starts where the last one ended: 20 s at 4.5 km/h per second reaches 90, the
    // cruise sine is 0 at both ends, 20 s at 2.0 drops to 50, and 20 s at 2.5 drops to 0.
    if (s < 30) return (s - 10) * 4.5;
    if (s < 70) return 90 + 15 * std::sin((s - 30) * 2 * Pi / 40);
    if (s < 90) return 90 - (s - 70) * 2.0;
    if (s < 110) return 50 - (s - 90) * 2.5;
    return 0;
}

// Turning left and right while moving, drifting to the right, so that a few laps take the
// compass all the way round.
double turnDegPerSecond(double sinceFix) { return 1.5 + 4.0 * std::sin(sinceFix * 2 * Pi / 50); }

// "ddmm.mmmm" (two degree digits) or "dddmm.mmmm" (three).
std::string angleText(double degrees, int degreeDigits) {
    const double magnitude = std::fabs(degrees);
    int whole = static_cast<int>(magnitude);
    double minutes = (magnitude - whole) * 60;
    // Rounding to four decimals could print 60.0000 minutes, so such a value carries into the next
    // degree: 48.99999999° gives 59.9999994 minutes, which rounds to 600000 and prints as
    // 4900.0000.
    if (std::lround(minutes * 10000) >= 600000) {
        ++whole;
        minutes = 0;
    }
    char text[32];
    // %07.4f pads the minutes to two integer digits, so StartLatDeg's 7.038 minutes print as
    // 4807.0380.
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

}  // namespace

DriveMotion::DriveMotion(int stepsPerSecond)
    : stepsPerSecond_(std::max(stepsPerSecond, 1)), latDeg_(StartLatDeg), lonDeg_(StartLonDeg),
      courseDeg_(StartCourseDeg) {}

DriveMoment DriveMotion::current() const {
    // Counted in whole steps, so that a fraction of a second never blurs when the fix comes or
    // the quality changes.
    const int stepsSinceFix = step_ - FirstFixSecond * stepsPerSecond_;
    DriveMoment moment;
    moment.sinceFix = static_cast<double>(stepsSinceFix) / stepsPerSecond_;
    moment.latDeg = latDeg_;
    moment.lonDeg = lonDeg_;
    moment.courseDeg = courseDeg_;
    if (stepsSinceFix >= 0) {
        // Phases are counted in steps: at 10 steps a second, steps 0-299 after the fix are GPS (1)
        // and steps 300-599 are DGPS (2).
        moment.quality = (stepsSinceFix / (FixQualityPhaseSeconds * stepsPerSecond_)) % 2 == 0 ? 1 : 2;
        moment.speedKmh = lapSpeedKmh(moment.sinceFix);
        moment.altitudeM = 519.6 + 12 * std::sin(moment.sinceFix * 2 * Pi / 150);
    }
    return moment;
}

void DriveMotion::advance() {
    const DriveMoment moment = current();
    ++step_;
    if (moment.quality == 0) return;
    const double seconds = 1.0 / stepsPerSecond_;
    const double metres = moment.speedKmh / 3.6 * seconds;
    const double course = courseDeg_ * Pi / 180;
    latDeg_ += metres * std::cos(course) / MetresPerDegree;
    // A degree of longitude shrinks with the cosine of the latitude, so the east-west metres are
    // divided by a shorter degree.
    lonDeg_ += metres * std::sin(course) / (MetresPerDegree * std::cos(latDeg_ * Pi / 180));
    // The course holds while standing still; the +360 keeps fmod's result non-negative, since the
    // turn rate dips to -2.5° a second.
    if (moment.speedKmh > 0)
        courseDeg_ = std::fmod(courseDeg_ + turnDegPerSecond(moment.sinceFix) * seconds + 360, 360);
}

UtcTexts utcTexts(std::int64_t startUtc, int step, int stepsPerSecond) {
    // step < stepsPerSecond is the first second at any rate; a rate below 1 gets empty texts the
    // same way.
    if (stepsPerSecond < 1 || step < stepsPerSecond) return {};
    const std::time_t utc = static_cast<std::time_t>(startUtc + step / stepsPerSecond);
    // Hundredths come from the step within the second: step 23 at 10 steps a second is 2 s past
    // startUtc plus 30 hundredths.
    const int hundredths = step % stepsPerSecond * 100 / stepsPerSecond;
    std::tm parts{};
    ::gmtime_r(&utc, &parts);
    return {formatted("%02d%02d%02d.%02d", parts.tm_hour, parts.tm_min, parts.tm_sec, hundredths),
            formatted("%02d%02d%02d", parts.tm_mday, parts.tm_mon + 1, parts.tm_year % 100)};
}

PositionSentences positionSentences(const DriveMoment& moment, const PositionReport& report) {
    const char* talker = report.talker.data();
    const int talkerSize = static_cast<int>(report.talker.size());
    const char* time = report.utc.time.c_str();
    const char* date = report.utc.date.c_str();
    const char* navStatus = report.navStatus ? ",V" : "";
    PositionSentences out;
    if (moment.quality == 0) {
        out.gga = nmeaSentence(formatted("%.*sGGA,%s,,,,,0,00,99.99,,M,,M,,", talkerSize, talker, time));
        out.rmc = nmeaSentence(formatted("%.*sRMC,%s,V,,,,,,,%s,,,N%s", talkerSize, talker, time, date, navStatus));
        out.vtg = nmeaSentence(formatted("%.*sVTG,,T,,M,,N,,K,N", talkerSize, talker));
        return out;
    }
    const int second = static_cast<int>(std::floor(moment.sinceFix));
    const bool dgps = moment.quality == 2;
    // With DGPS the GGA ends with the correction age, cycling from 1.0 to 10.0 by second, and the
    // station; with GPS both fields stay empty.
    const std::string corrections = dgps ? formatted("%.1f,%s", 1.0 + second % 10, DgpsStation) : ",";
    const char mode = dgps ? 'D' : 'A';
    const std::string lat = angleText(moment.latDeg, 2);
    const std::string lon = angleText(moment.lonDeg, 3);
    const char ns = moment.latDeg >= 0 ? 'N' : 'S';
    const char ew = moment.lonDeg >= 0 ? 'E' : 'W';
    const std::string course = courseText(moment.courseDeg);
    const double knots = moment.speedKmh / KmhPerKnot;
    out.gga = nmeaSentence(formatted("%.*sGGA,%s,%s,%c,%s,%c,%d,%02d,%.1f,%.1f,M,47.0,M,%s", talkerSize, talker,
                                     time, lat.c_str(), ns, lon.c_str(), ew, moment.quality, report.inUse,
                                     report.hdop, moment.altitudeM, corrections.c_str()));
    out.rmc = nmeaSentence(formatted("%.*sRMC,%s,A,%s,%c,%s,%c,%.2f,%s,%s,,,%c%s", talkerSize, talker, time,
                                     lat.c_str(), ns, lon.c_str(), ew, knots, course.c_str(), date, mode, navStatus));
    out.vtg = nmeaSentence(formatted("%.*sVTG,%s,T,,M,%.2f,N,%.1f,K,%c", talkerSize, talker, course.c_str(), knots,
                                     moment.speedKmh, mode));
    return out;
}

SatelliteView viewOf(const SkySatellite& satellite, int index, int second, int phase) {
    // The phase shifts both the elevation sine and the signal wobble, so two systems' satellites
    // of the same number still differ.
    const int seed = satellite.number + phase;
    const double elevation = satellite.elevationDeg + 2 * std::sin(second * 2 * Pi / 600 + seed);
    const int azimuth = static_cast<int>(std::lround(satellite.azimuthDeg + second * 0.02)) % 360;
    SatelliteView view{satellite.number, static_cast<int>(std::lround(elevation)), azimuth, 0};
    const bool acquired = second >= 1 + index / 3;
    if (acquired && elevation >= 10) {
        const double wobble = 5 * std::sin(second * 0.35 + seed * 1.7) + ((seed * 7 + second * 13) % 5 - 2);
        // The clamp to 20..52 keeps a tracked satellite from ever reporting 0, which would read as
        // untracked.
        view.snr = std::clamp(static_cast<int>(std::lround(30 + elevation / 4 + wobble)), 20, 52);
    }
    return view;
}

std::string gsvSentences(std::string_view talker, std::span<const SatelliteView> views, int signalId) {
    const int inView = static_cast<int>(views.size());
    // Four satellites go to a sentence, rounded up, with at least one sentence even when none are
    // in view: 10 satellites give 3 sentences, 0 give 1.
    const int messages = std::max((inView + 3) / 4, 1);
    std::string out;
    for (int m = 0; m < messages; ++m) {
        std::string body = formatted("%.*sGSV,%d,%d,%02d", static_cast<int>(talker.size()), talker.data(), messages,
                                     m + 1, inView);
        for (int i = m * 4; i < std::min(inView, m * 4 + 4); ++i) {
            const SatelliteView& v = views[static_cast<std::size_t>(i)];
            body += formatted(",%02d,%02d,%03d,", v.number, v.elevationDeg, v.azimuthDeg);
            // An untracked satellite leaves its SNR field empty but keeps the comma before it.
            if (v.snr > 0) body += formatted("%02d", v.snr);
        }
        if (signalId != 0) body += formatted(",%X", signalId);
        out += nmeaSentence(body);
    }
    return out;
}

}  // namespace skyvane::sim
