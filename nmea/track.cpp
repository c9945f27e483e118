/*
 * Turns the receiver state into timestamped track points and keeps those points in segments. UTC
 * instants are milliseconds since 1970-01-01, built from a "ddmmyy" date and an "hhmmss[.fff]"
 * time. When the date came with a different time than the fix, the fix is placed on whichever day
 * puts it nearest that dated instant. Track::add opens a segment on the first point and on the
 * first point after clear.
 */
#include "nmea/track.h"

#include <cmath>

#include "nmea/receiver_state.h"

namespace skyvane {

namespace {

constexpr std::int64_t MsPerDay = 24LL * 3600 * 1000;

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
std::int64_t daysFromCivil(int year, int month, int day) {
    // January and February count as months of the previous year, so each counted year starts in
    // March and ends with the leap day.
    year -= month <= 2 ? 1 : 0;
    // This floors the division for negative years, so each era covers 400 whole years.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = static_cast<int>(year - era * 400);
    // Months are counted from March: March gives 0 and January gives (153*10+2)/5 = 306.
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 1970-01-01: era 4, yearOfEra 369, dayOfYear 306, dayOfEra 135080, and 4*146097 + 135080
    // = 719468, so the subtraction gives day 0.
    return era * 146097 + dayOfEra - 719468;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // This is the Gregorian leap rule: 2000 is a leap year and 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

bool digits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

int two(std::string_view text, std::size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); }

// Milliseconds into the day of "hhmmss" with or without a fraction.
std::optional<std::int64_t> msOfDay(std::string_view time) {
    if (time.size() < 6 || !digits(time.substr(0, 6))) return std::nullopt;
    const int hours = two(time, 0), minutes = two(time, 2), seconds = two(time, 4);
    // Seconds may reach 60 to allow a leap second.
    if (hours > 23 || minutes > 59 || seconds > 60) return std::nullopt;
    std::int64_t ms = ((hours * 60LL + minutes) * 60 + seconds) * 1000;
    if (time.size() > 6) {
        // Index 6 must be the '.', and the fraction follows it. For "123519.25" this adds 2*100 +
        // 5*10 = 250 ms. Only the first three digits count, and a bare "." is accepted.
        const std::string_view fraction = time.substr(7);
        if (time[6] != '.' || (!fraction.empty() && !digits(fraction))) return std::nullopt;
        std::int64_t scale = 100;
        for (std::size_t i = 0; i < fraction.size() && i < 3; ++i, scale /= 10) ms += (fraction[i] - '0') * scale;
    }
    return ms;
}

std::optional<std::int64_t> dayOf(std::string_view ddmmyy) {
    if (ddmmyy.size() != 6 || !digits(ddmmyy)) return std::nullopt;
    const int day = two(ddmmyy, 0), month = two(ddmmyy, 2), yy = two(ddmmyy, 4);
    // Two-digit years 80-99 map to the 1900s and 00-79 to the 2000s, so "230394" reads as
    // 1994-03-23.
    const int year = yy >= 80 ? 1900 + yy : 2000 + yy;
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return std::nullopt;
    return daysFromCivil(year, month, day);
}

}  // namespace

void Track::add(const TrackPoint& point) {
    // segmentStarts_ holds the index of each segment's first point in points_.
    if (breakPending_ || points_.empty()) segmentStarts_.push_back(points_.size());
    breakPending_ = false;
    points_.push_back(point);
}

void Track::clear() {
    points_.clear();
    segmentStarts_.clear();
    // The next add opens a fresh segment at index 0.
    breakPending_ = true;
}

std::optional<std::int64_t> utcMsOf(std::string_view ddmmyy, std::string_view hhmmss) {
    const auto day = dayOf(ddmmyy);
    const auto ms = msOfDay(hhmmss);
    if (!day || !ms) return std::nullopt;
    // For example, "010170" with "000001" gives 0 * MsPerDay + 1000 = 1000.
    return *day * MsPerDay + *ms;
}

namespace {

// The instant with that time of day nearest to `reference`: a fix of 23:59:59 next to a
// reference of 00:00:01 belongs to the day before.
std::int64_t nearestWithTimeOfDay(std::int64_t msOfTheDay, std::int64_t reference) {
    // This is a floor division, so a reference of -1 ms falls on day -1, not day 0.
    const std::int64_t day = (reference >= 0 ? reference : reference - MsPerDay + 1) / MsPerDay;
    std::int64_t best = day * MsPerDay + msOfTheDay;
    // The days before and after are tried too. For 23:59:59 (86399000) against a reference of
    // 1000, day 0 is 86398000 away and day -1 gives -1000, only 2000 away, so day -1 wins.
    for (const std::int64_t other : {day - 1, day + 1}) {
        const std::int64_t candidate = other * MsPerDay + msOfTheDay;
        if (std::llabs(candidate - reference) < std::llabs(best - reference)) best = candidate;
    }
    return best;
}

}  // namespace

TrackPoint trackPointOf(const ReceiverState& rs, std::optional<std::int64_t> nowUtcMs) {
    TrackPoint point;
    point.lat = rs.LatDeg;
    point.lon = rs.LonDeg;
    // Elevation is set only when a unit was received and the altitude is finite.
    if (!rs.AltitudeUnit.empty() && std::isfinite(rs.Altitude)) point.ele = rs.Altitude;
    const auto ms = msOfDay(rs.PositionTime);
    // Without a readable fix time, the point carries no utcMs.
    if (!ms) return point;
    if (const auto dated = utcMsOf(rs.UtcDate, rs.UtcDateTime)) {
        // The RMC that brought the date may be of the second before midnight, the fix of the
        // one after it.
        point.utcMs = nearestWithTimeOfDay(*ms, *dated);
    } else if (const auto time = utcMsOf(rs.UtcDate, rs.PositionTime)) {
        // If the date's own time is unreadable, the date is paired with the fix time as it stands.
        point.utcMs = *time;
    } else if (nowUtcMs) {
        // Without a usable date, the caller's clock only picks the day nearest the fix time.
        point.utcMs = nearestWithTimeOfDay(*ms, *nowUtcMs);
    }
    return point;
}

}  // namespace skyvane
