// The track's points and segments: the UTC time of an NMEA date and time, the point of a moved
// fix, and segments that break without ever being empty.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "nmea/receiver_state.h"
#include "nmea/track.h"
#include "fixes.h"

namespace {

using skyvane::ReceiverState;
using skyvane::Track;
using skyvane::TrackPoint;
using skyvane::trackPointOf;
using skyvane::utcMsOf;

using skyvane::testing::utcMs;

// Each case pairs a ddmmyy date with an hhmmss time that may carry a fraction. Two-digit years of
// 80 and up read as the 1900s and those below 80 as the 2000s. The fraction is a decimal part of
// the second and not a count of milliseconds: ".5" gives 500 ms and ".05" gives 50 ms.
TEST(UtcMsOf, ReadsDatesAndTimes) {
    struct Case {
        const char* date;
        const char* time;
        std::int64_t expected;
    } cases[] = {
        {"141226", "180001", utcMs(2026, 12, 14, 18, 0, 1)},
        {"010180", "000000", utcMs(1980, 1, 1, 0, 0, 0)},
        {"311299", "235959.999", utcMs(1999, 12, 31, 23, 59, 59, 999)},
        {"010100", "000000", utcMs(2000, 1, 1, 0, 0, 0)},
        {"311279", "120000", utcMs(2079, 12, 31, 12, 0, 0)},
        {"290224", "120000.5", utcMs(2024, 2, 29, 12, 0, 0, 500)},
        {"290200", "063015.05", utcMs(2000, 2, 29, 6, 30, 15, 50)},
        // Beyond milliseconds the fraction is cut, not rounded.
        {"150394", "101010.123999", utcMs(1994, 3, 15, 10, 10, 10, 123)},
        {"150394", "101010.", utcMs(1994, 3, 15, 10, 10, 10)},
        // A leap second reads as the first second of the next minute.
        {"311216", "235960", utcMs(2017, 1, 1, 0, 0, 0)},
    };
    // Each case runs under its own trace, so one bad case does not hide the others.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.date) + " " + c.time);
        // Comparing against an optional means a nullopt result fails as a plain mismatch and is
        // never dereferenced.
        EXPECT_EQ(utcMsOf(c.date, c.time), std::optional<std::int64_t>(c.expected));
    }
}

// Refused are wrong lengths, spaces, signs, letters, day 00 or 32, month 00 or 13, day 31 of a
// 30-day month, day 30 of February, the 29th of February outside a leap year, trailing text, hour
// 24, minute 60, second 61 and a comma before the fraction. Second 60 is still accepted, as the
// leap-second case above shows.
TEST(UtcMsOf, RefusesWhatIsNoDateOrTime) {
    struct Case {
        const char* date;
        const char* time;
    } cases[] = {
        {"", "120000"},        {"14122", "120000"},   {"1412266", "120000"}, {"14 226", "120000"},
        {"-41226", "120000"},  {"001226", "120000"},  {"321226", "120000"},  {"140026", "120000"},
        {"141326", "120000"},  {"310426", "120000"},  {"300224", "120000"},  {"290223", "120000"},
        {"290200x", "120000"}, {"141226", ""},        {"141226", "12000"},   {"141226", "240000"},
        {"141226", "126000"},  {"141226", "120061"},  {"141226", "12a000"},  {"141226", "120000,5"},
        {"141226", "120000.5a"}, {"141226", "+12000"},
    };
    for (const Case& c : cases) {
        // The quotes make an empty date or time visible in the failure trace.
        SCOPED_TRACE(std::string("'") + c.date + "' '" + c.time + "'");
        EXPECT_EQ(utcMsOf(c.date, c.time), std::nullopt);
    }
}

// The latitude and longitude are copied as they are. The time comes from UtcDate together with
// PositionTime, and ".25" adds 250 ms.
TEST(TrackPointOf, TakesThePositionAndTheRmcDate) {
    ReceiverState rs;
    rs.LatDeg = -33.8688197;
    rs.LonDeg = 151.2092955;
    rs.UtcDate = "141226";
    rs.PositionTime = "180001.25";
    // The clock passed in is years away from the fix, so a time taken from it would show up as a
    // mismatch.
    const TrackPoint p = trackPointOf(rs, utcMs(2030, 6, 1, 0, 0, 0));
    EXPECT_EQ(p.lat, -33.8688197);
    EXPECT_EQ(p.lon, 151.2092955);
    // The RMC date wins over the computer's clock.
    EXPECT_EQ(p.utcMs, utcMs(2026, 12, 14, 18, 0, 1, 250));
}

// The date belongs to the RMC time held in UtcDateTime, while the fix time may lie across midnight
// from it, so the day is moved to the one nearest that RMC time. An RMC at 23:59:59 with a fix at
// 00:00:00.5 gives the next day plus 500 ms. An RMC at 00:00:00 with a fix at 23:59:59 gives 1000
// ms before the date's midnight.
TEST(TrackPointOf, AFixAcrossMidnightFromTheRmcThatBroughtTheDate) {
    // Midnight at the start of the date "141226"; each expected value is an offset from it.
    const std::int64_t day = utcMs(2026, 12, 14, 0, 0, 0);
    const struct {
        const char* legend;
        const char* rmcTime;  // of the RMC that brought the date "141226"
        const char* fixTime;
        std::int64_t expected;
    } cases[] = {
        {"the same second", "120000", "120000", day + 12 * 3600000},
        {"a GGA after midnight before its RMC", "235959", "000000.5", day + 24 * 3600000 + 500},
        {"an RMC after midnight, the GGA before it", "000000", "235959", day - 1000},
        {"an RMC time that cannot be read: the date as it stands", "", "235959", day + 86399000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        ReceiverState rs;
        rs.UtcDate = "141226";
        // An empty RMC time cannot be compared with the fix, so the date is used unshifted:
        // 86399000 ms is 23:59:59 of that day.
        rs.UtcDateTime = c.rmcTime;
        rs.PositionTime = c.fixTime;
        // The clock is a year off: the receiver's date wins.
        EXPECT_EQ(trackPointOf(rs, day + 365LL * 86400000).utcMs, c.expected);
    }
}

// With no usable date, the fix time is placed on the day that puts it nearest the clock. A fix at
// 23:59:59 read at 00:00:01 lands 1000 ms before that midnight. A fix at 00:00:01.5 read one
// second before midnight lands 1500 ms after it.
TEST(TrackPointOf, WithoutAnRmcDateTheDayNearestTheClock) {
    const std::int64_t day = utcMs(2026, 12, 14, 0, 0, 0);
    struct Case {
        const char* legend;
        const char* date;
        const char* time;
        // nullopt stands for no clock at all, which leaves a fix without a date with NoTime.
        std::optional<std::int64_t> now;
        std::int64_t expected;
    } cases[] = {
        {"no clock", "", "180001", std::nullopt, TrackPoint::NoTime},
        {"same day", "", "180001", day + 18 * 3600000 + 5000, day + 18 * 3600000 + 1000},
        {"a fix of 23:59:59 read just after midnight", "", "235959", day + 1000, day - 1000},
        {"a fix of 00:00:01 read just before midnight", "", "000001.5", day - 1000, day + 1500},
        {"before 1970", "", "235958", -1000, -2000},
        {"a cut date is no date", "1412", "120000", day + 3600000, day + 12 * 3600000},
        {"no time", "141226", "", day, TrackPoint::NoTime},
        {"a bad time with a clock", "", "25", day, TrackPoint::NoTime},
    };
    // The "before 1970" case places 23:59:58 on the day before the epoch, at -2000 ms, so negative
    // clocks must work. A four-character date counts as no date, and the clock's day is used
    // instead.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        ReceiverState rs;
        rs.UtcDate = c.date;
        rs.PositionTime = c.time;
        EXPECT_EQ(trackPointOf(rs, c.now).utcMs, c.expected);
    }
}

// An elevation is present only when the GGA unit is set and the altitude is finite. An infinite
// value is refused even when it comes with "M".
TEST(TrackPointOf, AltitudeOnlyWithTheGgaUnit) {
    struct Case {
        const char* legend;
        double altitude;
        const char* unit;
        bool has;
    } cases[] = {
        {"with a unit", 545.4, "M", true},
        {"below sea level", -12.5, "M", true},
        {"no GGA unit", 545.4, "", false},
        {"an altitude that overflowed", std::numeric_limits<double>::infinity(), "M", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        ReceiverState rs;
        rs.Altitude = c.altitude;
        rs.AltitudeUnit = c.unit;
        // No clock is given because the time is not under test here.
        const TrackPoint p = trackPointOf(rs, std::nullopt);
        EXPECT_EQ(p.hasElevation(), c.has);
        if (c.has) {
            // The elevation is checked only where one is expected; otherwise ele is left
            // unchecked.
            EXPECT_EQ(p.ele, c.altitude);
        }
    }
}

// Only the latitude is given, with longitude 0, a NaN elevation and NoTime, so the points differ
// by latitude alone.
TrackPoint at(double lat) { return TrackPoint{lat, 0, std::numeric_limits<double>::quiet_NaN(), TrackPoint::NoTime}; }

// segmentStarts holds the index of each segment's first point. A break only takes effect when a
// point follows it.
TEST(TrackSegments, BreaksNeverMakeAnEmptySegment) {
    Track track;
    EXPECT_TRUE(track.empty());
    EXPECT_TRUE(track.segmentStarts().empty());

    // A break before the first point, two in a row, and one at the end change nothing alone.
    track.breakSegment();
    // Latitudes 1 to 5 go to indices 0 to 4. The leading break adds nothing, the double break
    // before index 2 records one start, the break before index 3 records a start, and the trailing
    // break adds nothing. That gives {0, 2, 3}.
    track.add(at(1));
    track.add(at(2));
    track.breakSegment();
    track.breakSegment();
    track.add(at(3));
    track.breakSegment();
    track.add(at(4));
    track.add(at(5));
    track.breakSegment();
    // All points stay in one list whatever the breaks, so there are five.
    EXPECT_EQ(track.size(), 5u);
    EXPECT_EQ(track.segmentStarts(), (std::vector<std::size_t>{0, 2, 3}));
    // Index 2 is the first point of the second segment.
    EXPECT_EQ(track.points()[2].lat, 3);

    // clear empties both the points and the segment starts.
    track.clear();
    EXPECT_TRUE(track.empty());
    EXPECT_TRUE(track.segmentStarts().empty());
    // The first point after a clear opens segment 0 with no breakSegment call.
    track.add(at(6));
    EXPECT_EQ(track.segmentStarts(), (std::vector<std::size_t>{0}));
}

}  // namespace
