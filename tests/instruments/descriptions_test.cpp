// What a screen reader is told about the instruments, built from the state and the language
// file's rows, or English ones where the file has none.
#include "instruments/descriptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace skyvane {
namespace {

TEST(Descriptions, CourseNamesTheNearestOfTheEightPoints) {
    const LanguageTable none;
    const struct {
        double course;
        const char* want;
    } cases[] = {
        {0, "Course 0 degrees, north"},          {22.4, "Course 22 degrees, north"},
        {22.5, "Course 23 degrees, north-east"}, {225, "Course 225 degrees, south-west"},
        {359.8, "Course 0 degrees, north"},      {-45, "Course 315 degrees, north-west"},
        {720 + 90, "Course 90 degrees, east"},   {std::numeric_limits<double>::quiet_NaN(), "Course 0 degrees, north"},
    };
    for (const auto& c : cases) EXPECT_EQ(describeCourse(none, c.course), c.want) << c.course;
}

TEST(Descriptions, TheLanguageFilesRowsWinOverTheEnglishOnes) {
    LanguageTable texts;
    EXPECT_EQ(accessibleName(texts, Described::SkyView), "Sky view");
    EXPECT_EQ(accessibleName(texts, Described::DataLog), "Data log");
    texts.cells[112][TextColumn] = "Satellitenhimmel";
    texts.cells[121][TextColumn] = "Kurs #1 Grad, #2";
    texts.cells[135][TextColumn] = "S\xFC" "dwest";
    texts.cells[9][TextColumn] = "mph";
    EXPECT_EQ(accessibleName(texts, Described::SkyView), "Satellitenhimmel");
    EXPECT_EQ(describeCourse(texts, 225), "Kurs 225 Grad, S\xFC" "dwest");
    EXPECT_EQ(describeSpeed(texts, 52, 40.4, 88.6), "Speed 52 mph, mean 40 mph, maximum 89 mph");
}

TEST(Descriptions, SkyNamesTheThreeStrongestHeardSatellites) {
    const LanguageTable none;
    SatelliteTable sats;
    EXPECT_EQ(describeSky(none, sats, 0, ""), "0 satellites in view, 0 used, strongest -");
    const struct {
        int prn;
        double snr;
        int inView;
    } rows[] = {{3, 20, 1}, {7, 45, 1}, {9, 45, 1}, {12, 50, 0}, {20, 0, 1}, {30, 38, 1}};
    for (const auto& r : rows) {
        sats[r.prn].Snr = r.snr;
        sats[r.prn].InView = r.inView;
    }
    // Out of view (12) and not heard (20) are left out; a tie goes to the lower number.
    EXPECT_EQ(describeSky(none, sats, 5, "4"), "5 satellites in view, 4 used, strongest 7 (45 dB), 9 (45 dB), 30 (38 dB)");
}

TEST(Descriptions, AltitudeAndReception) {
    LanguageTable texts;
    EXPECT_EQ(describeAltitude(texts, 545.4, std::nullopt, std::nullopt), "Altitude 545 m");
    EXPECT_EQ(describeAltitude(texts, -12.6, -20, 610), "Altitude -13 m, minimum -20 m, maximum 610 m");
    texts.cells[45][TextColumn] = " (poor)";
    texts.cells[46][TextColumn] = " (good)";
    texts.cells[48][TextColumn] = " (no reception)";
    EXPECT_EQ(describeReception(texts, 0.9), "HDOP 0.9, good");
    EXPECT_EQ(describeReception(texts, 12.5), "HDOP 12.5, poor");
    EXPECT_EQ(describeReception(texts, 0), "HDOP 0, no reception");
}

}  // namespace
}  // namespace skyvane
