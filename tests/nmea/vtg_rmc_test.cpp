/*
 * Tests DecodeVTG and DecodeRMC on a ReceiverState: course, speeds, clock text and position
 * fields, and how the shown Speed moves toward a new value over repeated decodes of the same
 * sentence.
 */
#include <gtest/gtest.h>

#include "nmea/decoders.h"

using namespace skyvane;

TEST(VTG, WorkedExample) {
    ReceiverState rs;
    DecodeVTG("$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48", rs);
    EXPECT_FLOAT_EQ(rs.Course, 54.7f);
    EXPECT_DOUBLE_EQ(rs.VtgSpeedKmh, 10.2);
    EXPECT_EQ(rs.Speed, 10);
    EXPECT_EQ(rs.SpeedSeen, 1);
}

// Speed carries over between decodes, so each case decodes its sentence once per expected value
// and records Speed after each decode; the km/h field is used unless it is empty or clearly below
// the knots value.
TEST(VTG, SpeedSeries) {
    struct Case {
        const char* legend;
        const char* sentence;
        int startSpeed;
        std::vector<int> speeds;
    } cases[] = {
        {"standing still falls by thirds", "$GPVTG,054.7,T,,M,0.2,N,0.3,K*48", 90, {30, 10, 3, 1, 0}},
        {"empty km/h field uses the knots", "$GPVTG,054.7,T,034.4,M,5.5,N,,K*48", 0, {7, 9, 10, 10}},
        {"km/h clearly below the knots loses", "$GPVTG,054.7,T,034.4,M,50.0,N,20.0,K*48", 0, {68, 84, 90}},
        {"empty magnetic course does not disturb", "$GPVTG,054.7,T,,M,005.5,N,010.2,K*48", 0, {10}},
        {"climbs toward the km/h value", "$GPVTG,054.7,T,034.4,M,27.0,N,50.0,K*48", 20, {40, 47, 49, 50}},
    };
    for (const auto& c : cases) {
        ReceiverState rs;
        rs.Speed = static_cast<std::int16_t>(c.startSpeed);
        std::vector<int> got;
        for (std::size_t i = 0; i < c.speeds.size(); ++i) {
            DecodeVTG(c.sentence, rs);
            got.push_back(rs.Speed);
        }
        EXPECT_EQ(got, c.speeds) << c.legend;
    }
}

// Empty fields reset Speed and Course to 0 instead of keeping the previous course of 12.
TEST(VTG, AllFieldsEmpty) {
    ReceiverState rs;
    rs.Course = 12;
    DecodeVTG("$GPVTG,,,,,,,,,N*30", rs);
    EXPECT_EQ(rs.Speed, 0);
    EXPECT_EQ(rs.VtgSpeedKmh, 0);
    EXPECT_EQ(rs.Course, 0);
}

TEST(RMC, WorkedFields) {
    ReceiverState rs;
    DecodeRMC("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A", rs, "Uhrzeit");
    EXPECT_EQ(rs.ClockText, "12:35:19");
    EXPECT_EQ(rs.LatText, "4807.038");
    EXPECT_EQ(rs.LatHemisphere, "N");
    EXPECT_EQ(rs.LonText, "01131.000");
    EXPECT_EQ(rs.LonHemisphere, "E");
    EXPECT_EQ(rs.Speed, 41) << "22.4 kn = 41.48 km/h";
    EXPECT_FLOAT_EQ(rs.Course, 84.4f);
    EXPECT_EQ(rs.SpeedSeen, 1);
}

// RMC sets the speed (10 kn gives 19 km/h, and below 1 km/h gives 0) only when no VTG km/h value
// is stored and SpeedSeen is 0; otherwise the previous 50 stays.
TEST(RMC, SpeedOnlyWhileNoVtgSpeedIsKnown) {
    struct Case {
        const char* legend;
        double vtgKmh;
        int speedSeen;
        const char* knots;
        int expected;
    } cases[] = {
        {"no VTG", 0, 0, "10.0", 19},
        {"below 1 km/h is 0", 0, 0, "0.5", 0},
        {"a VTG delivered 50 km/h", 50, 0, "10.0", 50},
        {"a speed was seen in this pass", 0, 1, "10.0", 50},
    };
    for (const auto& c : cases) {
        ReceiverState rs;
        rs.Speed = 50;
        rs.VtgSpeedKmh = c.vtgKmh;
        rs.SpeedSeen = c.speedSeen;
        DecodeRMC(std::string("$GPRMC,123519,A,4807.038,N,01131.000,E,") + c.knots + ",084.4,230394,,*6A", rs,
                  "Uhrzeit");
        EXPECT_EQ(rs.Speed, c.expected) << c.legend;
        EXPECT_FLOAT_EQ(rs.Course, 84.4f) << c.legend << ": the course is always taken";
    }
}

// A sentence with status V and no fields counts one stale sentence and clears the speed, position,
// hemispheres and course.
TEST(RMC, NoFixSentence) {
    ReceiverState rs;
    rs.LatText = "old";
    rs.LatHemisphere = "N";
    rs.Course = 12;
    DecodeRMC("$GPRMC,,V,,,,,,,,,,N*53", rs, "Uhrzeit");
    EXPECT_EQ(rs.StaleCount, 1);
    EXPECT_EQ(rs.Speed, 0);
    // Each field between its own commas: no position, and no hemisphere letter taken from a comma.
    EXPECT_EQ(rs.LatText, "");
    EXPECT_EQ(rs.LatHemisphere, "");
    EXPECT_EQ(rs.LonHemisphere, "");
    EXPECT_EQ(rs.Course, 0);
}
