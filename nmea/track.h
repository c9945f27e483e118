#pragma once
// The track of a run: each fix that moved, as the odometer counts it, with its altitude and
// UTC time, in segments. A silence or a Stop ends a segment; the next fix that moves starts
// another. Kept compact, as a day at 1 Hz is 86,400 points.
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace skyvane {

struct TrackPoint {
    static constexpr std::int64_t NoTime = std::numeric_limits<std::int64_t>::min();
    double lat = 0;  // degrees, south negative
    double lon = 0;  // degrees, west negative
    double ele = std::numeric_limits<double>::quiet_NaN();  // metres above sea level; NaN: none
    std::int64_t utcMs = NoTime;  // milliseconds since 1970-01-01 00:00 UTC; NoTime: none
    bool hasElevation() const { return ele == ele; }
    bool hasTime() const { return utcMs != NoTime; }
};

class Track {
public:
    void add(const TrackPoint& point);
    // The next point starts a new segment (no segment is ever empty).
    void breakSegment() { breakPending_ = true; }
    void clear();

    bool empty() const { return points_.empty(); }
    std::size_t size() const { return points_.size(); }
    const std::vector<TrackPoint>& points() const { return points_; }
    // The index of each segment's first point, in order; the first is 0 when there are points.
    const std::vector<std::size_t>& segmentStarts() const { return segmentStarts_; }

private:
    std::vector<TrackPoint> points_;
    std::vector<std::size_t> segmentStarts_;
    bool breakPending_ = true;
};

struct ReceiverState;

// The point of the fix the odometer just counted: the position it computed (LatDeg, LonDeg),
// the GGA altitude when a GGA gave one, and the UTC time of the position sentence on the date
// of the latest RMC. Without an RMC date, the date is taken from nowUtcMs (the computer's
// clock) when given: the day on which that time of day lies nearest to it. Otherwise no time.
TrackPoint trackPointOf(const ReceiverState& rs, std::optional<std::int64_t> nowUtcMs);

// Milliseconds since 1970-01-01 UTC of an NMEA date ("ddmmyy", years 80-99 are 19xx) and time
// ("hhmmss" with or without a fraction); nullopt when either cannot be read.
std::optional<std::int64_t> utcMsOf(std::string_view ddmmyy, std::string_view hhmmss);

}  // namespace skyvane
