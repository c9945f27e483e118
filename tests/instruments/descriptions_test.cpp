// What a screen reader is told about the instruments, built from the state and the language
// file's rows, or English ones where the file has none.
#include "instruments/descriptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace skyvane {
namespace {

// The expected values fit rounding the degrees and then naming the point: 22.4 gives 22 and north,
// 22.5 gives 23 and north-east, and 359.8 rounds to 360, shown as 0. Negative and multi-turn
// courses wrap into 0 to 359, and NaN reads as 0.
TEST(Descriptions, CourseNamesTheNearestOfTheEightPoints) {
    // An empty table, so every sentence comes from the built-in English.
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

// Row 112 names the sky view, and row 121 is the course sentence, with #1 for the degrees and #2
// for the point. Row 135 replaces the south-west name and row 9 the speed unit.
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
    // Only the unit row is set, so the rest of the sentence stays English. 40.4 and 88.6 round to
    // 40 and 89.
    EXPECT_EQ(describeSpeed(texts, 52, 40.4, 88.6), "Speed 52 mph, mean 40 mph, maximum 89 mph");
}

// An empty list shows a dash and an empty used text reads as 0. An SNR of 0 counts as not heard:
// satellite 20 is in view, and among the five counted, yet it is left out of the strongest three.
TEST(Descriptions, SkyNamesTheThreeStrongestHeardSatellites) {
    const LanguageTable none;
    EXPECT_EQ(describeSky(none, {}, 0, ""), "0 satellites in view, 0 used, strongest -");
    ReceiverState rs;
    const struct {
        int prn;
        double snr;
        int inView;
    } rows[] = {{3, 20, 1}, {7, 45, 1}, {9, 45, 1}, {12, 50, 0}, {20, 0, 1}, {30, 38, 1}};
    for (const auto& r : rows) {
        rs.Satellites[r.prn].Snr = r.snr;
        rs.Satellites[r.prn].InView = r.inView;
    }
    // Out of view (12) and not heard (20) are left out; a tie goes to the lower number.
    EXPECT_EQ(describeSky(none, satellitesInView(rs), 5, "4"),
              "5 satellites in view, 4 used, strongest 7 (45 dB), 9 (45 dB), 30 (38 dB)");
}

// SkySatellite values are system, number, elevation, azimuth, SNR and an optional used flag. A sky
// from the GPS table alone (SBAS numbers included) keeps bare numbers and no counts, and GLONASS
// alone gets its letter but no counts. A mixed sky gets letters and per-system counts in the order
// GPS, GLONASS, Galileo, BeiDou, SBAS.
TEST(Descriptions, SkyCountsTheSatellitesOfEachSystem) {
    const std::vector<SkySatellite> mixed = {
        {Gnss::Gps, 5, 40, 10, 40, true},     {Gnss::Gps, 12, 20, 90, 0},
        {Gnss::Sbas, 33, 30, 200, 31},        {Gnss::Glonass, 72, 60, 300, 45, true},
        {Gnss::Galileo, 11, 50, 30, 38, true}, {Gnss::BeiDou, 7, 10, 150, 22},
    };
    // Row 126 takes the counts at #4. A file with only row 122 gets its own sentence with the
    // counts appended after a semicolon.
    const char* const german126 = "#1 Satelliten sichtbar (#4), #2 genutzt, st\xE4rkste #3";
    const char* const german122 = "#1 Satelliten sichtbar, #2 genutzt, st\xE4rkste #3";
    const struct {
        const char* legend;
        std::vector<SkySatellite> sky;
        const char* row122;
        const char* row126;
        const char* want;
    } cases[] = {
        {"the GPS table with an SBAS number: as ever",
         {{Gnss::Gps, 5, 40, 10, 40}, {Gnss::Sbas, 33, 30, 200, 31}}, nullptr, nullptr,
         "2 satellites in view, 1 used, strongest 5 (40 dB), 33 (31 dB)"},
        {"GLONASS alone: named with its letter, nothing to count apart",
         {{Gnss::Glonass, 65, 40, 10, 30}, {Gnss::Glonass, 72, 40, 10, 35}}, nullptr, nullptr,
         "2 satellites in view, 1 used, strongest R72 (35 dB), R65 (30 dB)"},
        {"several systems, no rows: the English sentence with the counts", mixed, nullptr, nullptr,
         "6 satellites in view (GPS 2, GLONASS 1, Galileo 1, BeiDou 1, SBAS 1), 1 used, "
         "strongest R72 (45 dB), G5 (40 dB), E11 (38 dB)"},
        {"the file's row with the counts", mixed, german122, german126,
         "6 Satelliten sichtbar (GPS 2, GLONASS 1, Galileo 1, BeiDou 1, SBAS 1), 1 genutzt, "
         "st\xE4rkste R72 (45 dB), G5 (40 dB), E11 (38 dB)"},
        {"an older file without it: its own sentence, the counts after it", mixed, german122, nullptr,
         "6 Satelliten sichtbar, 1 genutzt, st\xE4rkste R72 (45 dB), G5 (40 dB), E11 (38 dB); "
         "GPS 2, GLONASS 1, Galileo 1, BeiDou 1, SBAS 1"},
        {"the file's row is not used for a sky of one table", {{Gnss::Gps, 5, 40, 10, 40}}, german122, german126,
         "1 Satelliten sichtbar, 1 genutzt, st\xE4rkste 5 (40 dB)"},
    };
    for (const auto& c : cases) {
        LanguageTable texts;
        if (c.row122) texts.cells[122][TextColumn] = c.row122;
        if (c.row126) texts.cells[126][TextColumn] = c.row126;
        // The used text is 1 in every case, and the in-view figure is the length of the list.
        EXPECT_EQ(describeSky(texts, c.sky, static_cast<int>(c.sky.size()), "1"), c.want) << c.legend;
    }
}

// Altitudes round to whole metres; the minimum and maximum appear only when given.
TEST(Descriptions, AltitudeAndReception) {
    LanguageTable texts;
    EXPECT_EQ(describeAltitude(texts, 545.4, std::nullopt, std::nullopt), "Altitude 545 m");
    EXPECT_EQ(describeAltitude(texts, -12.6, -20, 610), "Altitude -13 m, minimum -20 m, maximum 610 m");
    // Rows 45, 46 and 48 hold the ratings with a leading blank and brackets, and the description
    // uses only the words. 0.9 rates good, 12.5 poor and 0 no reception.
    texts.cells[45][TextColumn] = " (poor)";
    texts.cells[46][TextColumn] = " (good)";
    texts.cells[48][TextColumn] = " (no reception)";
    EXPECT_EQ(describeReception(texts, 0.9), "HDOP 0.9, good");
    EXPECT_EQ(describeReception(texts, 12.5), "HDOP 12.5, poor");
    EXPECT_EQ(describeReception(texts, 0), "HDOP 0, no reception");
}

}  // namespace
}  // namespace skyvane
