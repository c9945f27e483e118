#pragma once
// The built-in drive as any simulated receiver reports it: a cold start, the first fix after a
// few seconds, then laps of standing, accelerating, cruising, slowing down and braking, the fix
// switching between GPS and DGPS every half minute; and satellites that move slowly across the
// sky with changing signals. The GPS receiver (--drive) samples it once a second, the
// multi-GNSS receiver (--gnss) up to ten times a second; both tell it in the same sentences.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace skyvane::sim {

// Seconds without a fix after switching on.
inline constexpr int FirstFixSecond = 5;
// Seconds of GPS fix, then as many of DGPS fix, and so on.
inline constexpr int FixQualityPhaseSeconds = 30;

// One sample of the drive.
struct DriveMoment {
    int quality = 0;      // 0 before the first fix, then 1 (GPS) and 2 (DGPS) in turn
    double sinceFix = 0;  // seconds since the first fix; negative before it
    double latDeg = 0;
    double lonDeg = 0;
    double speedKmh = 0;
    double courseDeg = 0;
    double altitudeM = 0;
};

class DriveMotion {
public:
    explicit DriveMotion(int stepsPerSecond = 1);

    // The drive at the current step.
    DriveMoment current() const;
    // Moves on by one step of driving.
    void advance();

    // Steps since switching on.
    int step() const { return step_; }
    int stepsPerSecond() const { return stepsPerSecond_; }

private:
    int stepsPerSecond_;
    int step_ = 0;
    double latDeg_;
    double lonDeg_;
    double courseDeg_;
};

// The receiver's UTC time "hhmmss.ss" and date "ddmmyy" `step` steps after startUtc (seconds
// since 1970); both empty during the first second, before the receiver knows the time.
struct UtcTexts {
    std::string time;
    std::string date;
};
UtcTexts utcTexts(std::int64_t startUtc, int step, int stepsPerSecond);

// What a receiver adds to the drive in its GGA, RMC and VTG.
struct PositionReport {
    std::string_view talker;  // "GP", or "GN" for a fix from several systems
    UtcTexts utc;
    int inUse = 0;  // satellites used
    double hdop = 0;
    // NMEA 4.10 and later: RMC ends with the navigational status (V: none given).
    bool navStatus = false;
};
struct PositionSentences {
    std::string gga;
    std::string rmc;
    std::string vtg;
};
// Before the first fix they carry the time only: quality 0, status V, the other fields empty.
PositionSentences positionSentences(const DriveMoment& moment, const PositionReport& report);

// A satellite's place in the sky when the drive starts.
struct SkySatellite {
    int number;
    double elevationDeg;
    double azimuthDeg;
};

struct SatelliteView {
    int number;
    int elevationDeg;
    int azimuthDeg;
    int snr;  // 0: not tracked, the field stays empty
};

// A satellite `second` seconds after switching on. index is its place in the receiver's list:
// a cold receiver picks up three more every second. Satellites lower than 10° are in view but
// not tracked, as real receivers report them. phase sets a system's satellites apart from
// another system's of the same numbers.
SatelliteView viewOf(const SkySatellite& satellite, int index, int second, int phase = 0);

// The GSV sentences of one talker's satellites in view, four to a sentence. A signal ID other
// than 0 follows the last entry of each (NMEA 4.11).
std::string gsvSentences(std::string_view talker, std::span<const SatelliteView> views, int signalId = 0);

}  // namespace skyvane::sim
