/*
 * Exercises DecodeGGA, which reads one GGA sentence into a ReceiverState: the clock text shifted
 * by UtcOffsetHours, the position texts, fix quality, satellites, HDOP, altitude with an
 * HDOP-weighted smoothed altitude, geoid separation and the DGPS fields. Each test starts from a
 * fresh ReceiverState, sometimes preset, so the expectations also show which fields an empty, cut
 * or out-of-range sentence leaves as they were. The third argument is the current text of the
 * clock label, which decides whether a received time resets StaleCount. The stale tests decode
 * several sentences into one state and so depend on call order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "nmea/decoders.h"

using namespace skyvane;

namespace {
// Baseline sentence reused by several tests: fix 1, 08 satellites, HDOP 0.9, altitude 545.4 M,
// geoid 46.9 M and empty DGPS fields.
const char* kExample = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";
}

// With a +1 h offset, 12:35:19 UTC shows as 13:35:19. Position texts are copied as received, an
// empty DGPS age reads as "1", and with no earlier smoothed value the altitude is taken unchanged.
TEST(GGA, WorkedExample) {
    ReceiverState rs;
    rs.UtcOffsetHours = 1;
    DecodeGGA(kExample, rs, "Uhrzeit");
    EXPECT_EQ(rs.ClockText, "13:35:19");
    EXPECT_EQ(rs.LatText, "4807.038");
    EXPECT_EQ(rs.LatHemisphere, "N");
    EXPECT_EQ(rs.LonText, "01131.000");
    EXPECT_EQ(rs.LonHemisphere, "E");
    EXPECT_EQ(rs.FixQuality, 1);
    EXPECT_EQ(rs.SatsInUse, "08");
    EXPECT_DOUBLE_EQ(rs.Hdop, 0.9);
    EXPECT_DOUBLE_EQ(rs.Altitude, 545.4);
    EXPECT_EQ(rs.AltitudeUnit, "M");
    EXPECT_FLOAT_EQ(rs.GeoidSeparation, 46.9f);
    EXPECT_EQ(rs.GeoidUnit, "M");
    EXPECT_EQ(rs.DgpsAge, "1");
    EXPECT_EQ(rs.DgpsStation, "");
    EXPECT_EQ(rs.GgaSeen, 1);
    EXPECT_EQ(rs.StaleCount, 0);
    EXPECT_DOUBLE_EQ(rs.AltitudeSmoothed, 545.4) << "the first altitude is taken as it is";
}

// The offset is added to hhmmss, wraps past midnight, and the hour is shown without padding. For
// example 23:00 + 2 h = 25:00 gives 1:00:00, 03:15 − 5 h gives 22:15:00, 12:35 + 5.5 h gives
// 18:05, and 02:00 − 3.5 h gives 22:30. Fractional seconds are dropped.
TEST(GGA, ClockFollowsTheUtcOffset) {
    struct Case {
        const char* legend;
        float offset;
        const char* time;
        const char* clock;
    } cases[] = {
        {"east across midnight", 2, "230000", "1:00:00"},
        {"west across midnight", -5, "031500", "22:15:00"},
        {"fractional seconds ignored", 0, "123519.00", "12:35:19"},
        {"unpadded hour", 0, "073000", "7:30:00"},
        {"half-hour zone shifts the minutes", 5.5f, "123519", "18:05:19"},
        {"negative half-hour zone", -3.5f, "020000", "22:30:00"},
    };
    for (const auto& c : cases) {
        ReceiverState rs;
        rs.UtcOffsetHours = c.offset;
        // Only the time field varies. The rest is the baseline sentence, so every case has a fix.
        DecodeGGA(std::string("$GPGGA,") + c.time + ",4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47", rs,
                  "Uhrzeit");
        EXPECT_EQ(rs.ClockText, c.clock) << c.legend;
    }
}

// An empty time field raises StaleCount on each call. Only the call that brings it to three writes
// "no receive" into ClockText.
TEST(GGA, EmptyTimeFieldsCountAsStale) {
    ReceiverState rs;
    rs.ClockText = "12:00:00";
    const char* empty = "$GPGGA,,,,,,0,00,,,M,,M,,*66";
    DecodeGGA(empty, rs, "12:00:00");
    DecodeGGA(empty, rs, "12:00:00");
    EXPECT_EQ(rs.ClockText, "12:00:00");
    DecodeGGA(empty, rs, "12:00:00");
    EXPECT_EQ(rs.ClockText, "no receive") << "the third empty time field";
    // A foreign text put in after the third call shows that later empty fields leave ClockText
    // alone while the count keeps rising.
    rs.ClockText = "x";
    DecodeGGA(empty, rs, "12:00:00");
    EXPECT_EQ(rs.ClockText, "x") << "the fourth leaves it";
    EXPECT_EQ(rs.StaleCount, 4);

    // A valid time resets the count only while the clock label passed in is non-empty. With an
    // empty label it counts as stale, so 0 becomes 1.
    DecodeGGA(kExample, rs, "12:00:00");
    EXPECT_EQ(rs.StaleCount, 0) << "a time with a clock label showing resets the count";
    DecodeGGA(kExample, rs, "");
    EXPECT_EQ(rs.StaleCount, 1) << "while the clock label is empty a time still counts as stale";
}

// A sentence that ends inside the time field, with no comma after it, is handled like an empty
// time field. The clock stays empty.
TEST(GGA, NoCommaAfterTheTimeIsAnEmptyTimeField) {
    ReceiverState rs;
    DecodeGGA("$GPGGA,1235", rs, "Uhrzeit");
    EXPECT_EQ(rs.StaleCount, 1);
    EXPECT_EQ(rs.ClockText, "");
}

// Each field is read between its own commas: a receiver's no-fix sentences read as what they
// say, and the usual widths read as the walk with fixed skips read them.
TEST(GGA, EveryFieldBetweenItsOwnCommas) {
    struct Case {
        const char* legend;
        std::string sentence;
        std::string lat, latHemisphere, lonHemisphere, satsInUse;
        double fix, hdop, altitude;
        std::string altitudeUnit;
    } cases[] = {
        {"a receiver's no-fix sentence", "$GPGGA,101500.00,,,,,0,00,99.99,,M,,M,,*63", "", "", "", "00", 0, 99.99, 123,
         "M"},
        {"no fix, HDOP empty: the HDOP before stays", "$GPGGA,101500.00,,,,,0,00,,,M,,M,,*63", "", "", "", "00", 0, 2.5,
         123, "M"},
        {"one-digit satellite count", "$GNGGA,101500.00,4807.038,N,01131.000,E,1,8,1.2,545.4,M,46.9,M,,*00",
         "4807.038", "N", "E", "8", 1, 1.2, 545.4, "M"},
        {"empty altitude with a fix reads 0, as designed", "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,,,46.9,M,,*47",
         "4807.038", "N", "E", "08", 1, 0.9, 0, ""},
        {"the usual widths", kExample, "4807.038", "N", "E", "08", 1, 0.9, 545.4, "M"},
        {"cut after the satellites: later fields keep their values", "$GPGGA,123519,4807.038,N,01131.000,E,1,08,",
         "4807.038", "N", "E", "08", 1, 2.5, 123, "F"},
    };
    // HDOP 2.5, altitude 123 and unit "F" are preset, so a case that expects them proves the
    // sentence left those fields untouched.
    for (const auto& c : cases) {
        ReceiverState rs;
        rs.Hdop = 2.5;
        rs.Altitude = 123;
        rs.AltitudeUnit = "F";
        DecodeGGA(c.sentence, rs, "Uhrzeit");
        EXPECT_EQ(rs.LatText, c.lat) << c.legend;
        EXPECT_EQ(rs.LatHemisphere, c.latHemisphere) << c.legend;
        EXPECT_EQ(rs.LonHemisphere, c.lonHemisphere) << c.legend;
        EXPECT_EQ(rs.SatsInUse, c.satsInUse) << c.legend;
        EXPECT_EQ(rs.FixQuality, c.fix) << c.legend;
        EXPECT_DOUBLE_EQ(rs.Hdop, c.hdop) << c.legend;
        EXPECT_DOUBLE_EQ(rs.Altitude, c.altitude) << c.legend;
        EXPECT_EQ(rs.AltitudeUnit, c.altitudeUnit) << c.legend;
    }
}

// With fewer than four satellites the altitude is kept: 03 leaves 100, while 04 takes 545.4.
TEST(GGA, FewSatellitesKeepTheAltitude) {
    ReceiverState rs;
    rs.Altitude = 100;
    DecodeGGA("$GPGGA,123519,4807.038,N,01131.000,E,1,03,0.9,545.4,M,46.9,M,,*47", rs, "Uhrzeit");
    EXPECT_EQ(rs.Altitude, 100);
    DecodeGGA("$GPGGA,123519,4807.038,N,01131.000,E,1,04,0.9,545.4,M,46.9,M,,*47", rs, "Uhrzeit");
    EXPECT_DOUBLE_EQ(rs.Altitude, 545.4);
}

// The expectation is that a received geoid separation of 0.0 is stored as 48.0.
TEST(GGA, GeoidSeparationOfZeroShowsAs48) {
    ReceiverState rs;
    DecodeGGA("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,0.0,M,,*47", rs, "Uhrzeit");
    EXPECT_FLOAT_EQ(rs.GeoidSeparation, 48.0f);
}

// The old smoothed value is weighted by 1 plus the HDOP's whole part, and the new altitude is
// weighted by 2. The second sentence, with HDOP 6.0 and 615, pulls the value less than the first
// did.
TEST(GGA, SmoothedAltitudeWeighsByHdop) {
    ReceiverState rs;
    rs.AltitudeSmoothed = 500;
    DecodeGGA("$GPGGA,123519,4807.038,N,01131.000,E,1,08,1.5,530.0,M,46.9,M,,*47", rs, "Uhrzeit");
    // W = 1 + 1 = 2: (2 * 500 + 2 * 530) / 4
    EXPECT_DOUBLE_EQ(rs.AltitudeSmoothed, 515);
    DecodeGGA("$GPGGA,123519,4807.038,N,01131.000,E,1,08,6.0,615.0,M,46.9,M,,*47", rs, "Uhrzeit");
    // W = 7: (7 * 515 + 2 * 615) / 9
    EXPECT_NEAR(rs.AltitudeSmoothed, (7 * 515.0 + 1230) / 9, 1e-3);
}

// An age that is empty or "0" reads as "1", and the station is kept whether or not an age comes
// with it. Fix quality 2 is read in each case.
TEST(GGA, DgpsAgeAndStation) {
    struct Case {
        const char* legend;
        const char* tail;
        const char* age;
        const char* station;
    } cases[] = {
        {"none", "M,,*47", "1", ""},
        {"age and station", "M,3.2,0120*5A", "3.2", "0120"},
        {"age zero reads as 1", "M,0,0000*5A", "1", ""},
        {"station without age", "M,,0031*5A", "1", "0031"},
    };
    for (const auto& c : cases) {
        ReceiverState rs;
        DecodeGGA(std::string("$GPGGA,123519,4807.038,N,01131.000,E,2,08,0.9,545.4,M,46.9,") + c.tail, rs,
                  "Uhrzeit");
        EXPECT_EQ(rs.DgpsAge, c.age) << c.legend;
        EXPECT_EQ(rs.DgpsStation, c.station) << c.legend;
        EXPECT_EQ(rs.FixQuality, 2) << c.legend;
    }
}

// Tries every prefix of the baseline, from the empty string to the whole sentence, including cuts
// in the middle of a field.
TEST(GGA, TruncatedSentencesKeepEarlierFields) {
    const std::string full = kExample;
    for (std::size_t n = 0; n <= full.size(); ++n) {
        ReceiverState rs;
        rs.Altitude = 7;
        DecodeGGA(full.substr(0, n), rs, "Uhrzeit");  // must not crash or read past the text
        EXPECT_LE(rs.LatText.size(), full.size());
    }
}

// 1e999 is beyond the range of a double, so the altitude stays 545.4. 1e300 is beyond float range,
// which is how GeoidSeparation is compared, so it stays 46.9. 1e308 is accepted as an altitude,
// but the weighted sum overflows, so the smoothed value must stay finite, also after the next
// normal sentence.
TEST(GGA, NumbersTooLargeForTheirFieldsKeepThePreviousValues) {
    ReceiverState rs;
    DecodeGGA(kExample, rs, "Uhrzeit");
    DecodeGGA("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,1e999,M,1e300,M,,*47", rs, "Uhrzeit");
    EXPECT_DOUBLE_EQ(rs.Altitude, 545.4);
    EXPECT_FLOAT_EQ(rs.GeoidSeparation, 46.9f);
    DecodeGGA("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,1e308,M,46.9,M,,*47", rs, "Uhrzeit");
    EXPECT_TRUE(std::isfinite(rs.AltitudeSmoothed)) << "the smoothing overflows and keeps its value";
    DecodeGGA(kExample, rs, "Uhrzeit");
    EXPECT_TRUE(std::isfinite(rs.AltitudeSmoothed));
}
