/*
 * Tests GreatCircleKm against distances on a sphere of radius 6378.388 km. It also tests
 * OdometerStep, which reads the previous and current position texts and adds a plausible step to
 * rs.Odometer; when it returns true, WriteOdometerLabel puts the total into the Kilometer caption.
 * The Driving fixture sets every condition a step needs and moves only the latitude, so each
 * expected distance is the change in minutes / 60 × kKmPerDegree. Cases switch single conditions
 * off to show which ones stop the step outright and which only keep its distance out of the sum.
 */
#include "nmea/odometer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/core/presenter.h"
#include "nmea/great_circle.h"
#include "support/label_texts.h"

using namespace skyvane;
using skyvane::test::LabelTexts;

namespace {

constexpr double kKmPerDegree = 111.32387;  // on the sphere of 6378.388 km

// Reference haversine on the same radius, used for the long Munich–Berlin case.
double haversineKm(double lat1, double lon1, double lat2, double lon2) {
    const double r = 3.14159265358979323846 / 180;
    const double h = std::pow(std::sin((lat2 - lat1) * r / 2), 2) +
                     std::cos(lat1 * r) * std::cos(lat2 * r) * std::pow(std::sin((lon2 - lon1) * r / 2), 2);
    return 2 * 6378.388 * std::asin(std::sqrt(h));
}

TEST(GreatCircleKm, KnownDistances) {
    struct Case {
        const char* legend;
        double lat1;
        float lon1, lat2, lon2;
        double km, tolerance;
    } cases[] = {
        {"one degree along the equator", 0, 0, 0, 1, kKmPerDegree, 0.001},
        {"one degree along a meridian", 48, 11, 49, 11, kKmPerDegree, 0.001},
        {"across the prime meridian", 0, -1, 0, 1, 2 * kKmPerDegree, 0.001},
        {"a quarter of the circle", 0, 0, 90, 0, 90 * kKmPerDegree, 0.01},
        {"Munich to Berlin", 48.1173, 11.5167f, 52.52f, 13.405f, haversineKm(48.1173, 11.5167, 52.52, 13.405), 0.01},
        {"half a metre", 0, 0, 0.0000045f, 0, 0.0005, 0.00003},
        {"identical positions", 48.125, 11.5f, 48.125f, 11.5f, 0, 0},
        {"a fifth of a metre is rounding noise", 0, 0, 0.0000018f, 0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(GreatCircleKm(c.lat1, c.lon1, c.lat2, c.lon2), c.km, c.tolerance) << c.legend;
}

// Driving with a fix from the previous position texts; longitude 11°31' E unless a case says.
struct Driving {
    ReceiverState rs;
    RecordingWindow window;
    LanguageTable texts = LabelTexts();

    // Preconditions for a step: a valid previous position, speed 50, a fix, 08 satellites, N/E,
    // and equal longitudes so that only latitude moves.
    Driving() {
        rs.PrevPosValid = 1;
        rs.Speed = 50;
        rs.FixQuality = 1;
        rs.SatsInUse = "08";
        rs.LatHemisphere = "N";
        rs.LonHemisphere = "E";
        rs.PrevLonText = rs.LonText = "01131.000";
        window.setCaption("Kilometer", "as before");
    }
    // Returns how much this call added to the odometer. The label is written only when
    // OdometerStep returns true.
    double stepKm(const std::string& prevLat, const std::string& lat) {
        rs.PrevLatText = prevLat;
        rs.LatText = lat;
        const double before = rs.Odometer;
        // As a pass takes it: the label shows the sum whenever the step was taken.
        if (OdometerStep(rs)) WriteOdometerLabel(rs, window, texts);
        return rs.Odometer - before;
    }
    // "as before" is the sentinel that shows whether the label was written.
    bool labelRefreshed() const { return window.caption("Kilometer") != "as before"; }
};

// 4807.0380 → 4807.0919 is 0.0539' = 0.000898°, which is 0.1000 km. 2.641' is 4.9 km and is added,
// while 3.2338' (6 km) is not. With three satellites 0.4 km is added but 0.6 km is not; four
// satellites allow 0.6 km. Rejected steps still write the label. No speed, no fix, or a missing
// previous position or text skip the step entirely.
TEST(OdometerStep, AddsPlausibleStepsWhileDrivingWithAFix) {
    struct Case {
        const char* legend;
        std::string prevLat, lat;
        void (*setUp)(ReceiverState&);
        double km;
        bool refreshed;
    } cases[] = {
        {"100 m", "4807.0380", "4807.0919", [](ReceiverState&) {}, 0.1000, true},
        {"4.9 km", "4807.038", "4809.679", [](ReceiverState&) {}, 4.9001, true},
        {"a 6 km jump adds nothing", "4807.038", "4810.2718", [](ReceiverState&) {}, 0, true},
        {"0.6 km with three satellites adds nothing", "4807.038", "4807.3614",
         [](ReceiverState& rs) { rs.SatsInUse = "03"; }, 0, true},
        {"0.6 km with four satellites", "4807.038", "4807.3614", [](ReceiverState& rs) { rs.SatsInUse = "04"; },
         0.6000, true},
        {"0.4 km with three satellites", "4807.038", "4807.2536", [](ReceiverState& rs) { rs.SatsInUse = "03"; },
         0.4000, true},
        {"a satellite count that is no number adds nothing", "4807.0380", "4807.0919",
         [](ReceiverState& rs) { rs.SatsInUse = ",9"; }, 0, true},
        {"identical positions add nothing", "5231.2058", "5231.2058", [](ReceiverState&) {}, 0, true},
        {"a damaged latitude adds nothing", "4807.038", "9e99999", [](ReceiverState&) {}, 0, true},
        {"standing still", "4807.0380", "4807.0919", [](ReceiverState& rs) { rs.Speed = 0; }, 0, false},
        {"no fix", "4807.0380", "4807.0919", [](ReceiverState& rs) { rs.FixQuality = 0; }, 0, false},
        {"no previous position", "4807.0380", "4807.0919", [](ReceiverState& rs) { rs.PrevPosValid = 0; }, 0,
         false},
        {"previous latitude empty", "", "4807.0919", [](ReceiverState&) {}, 0, false},
        {"previous longitude empty", "4807.0380", "4807.0919", [](ReceiverState& rs) { rs.PrevLonText.clear(); },
         0, false},
    };
    for (const auto& c : cases) {
        Driving d;
        c.setUp(d.rs);
        EXPECT_NEAR(d.stepKm(c.prevLat, c.lat), c.km, 0.001) << c.legend;
        EXPECT_EQ(d.labelRefreshed(), c.refreshed) << c.legend;
    }
}

// Two 0.1 km steps give "0.200 km", and the earlier caption is replaced.
TEST(OdometerStep, AccumulatesAndReplacesAnyOtherCaption) {
    Driving d;
    d.window.setCaption("Kilometer", "0.000 / 0.0 km");
    d.stepKm("4807.0380", "4807.0919");
    d.stepKm("4807.0919", "4807.1458");
    EXPECT_EQ(d.window.caption("Kilometer"), "0.200 km");
}

// Both positions take the current S/W signs: 15112.000 gives −(151 + 12/60) = −151.2.
TEST(OdometerStep, SignsBothPositionsWithTheCurrentHemispheres) {
    Driving d;
    d.rs.LatHemisphere = "S";
    d.rs.LonHemisphere = "W";
    d.rs.PrevLonText = d.rs.LonText = "15112.000";
    EXPECT_NEAR(d.stepKm("3352.1280", "3352.1819"), 0.1, 0.001);
    EXPECT_NEAR(d.rs.LatDeg, -(33 + 52.1819 / 60), 1e-12);
    EXPECT_NEAR(d.rs.LonDeg, -151.2, 1e-12);
}

// Both longitudes are read as west, so the step is 0.060' − 0.030' = 0.03' ≈ 0.0557 km, and LonDeg
// is −0.03/60 = −0.0005.
TEST(OdometerStep, CrossingFromEastToWestMeasuresBothAsWest) {
    Driving d;
    d.rs.PrevLonText = "00000.060";  // east of Greenwich, as received
    d.rs.LonText = "00000.030";
    d.rs.LonHemisphere = "W";
    const double km = d.stepKm("0000.000", "0000.000");
    EXPECT_NEAR(km, 0.03 / 60 * kKmPerDegree, 0.001);  // not the 0.09 minutes really driven
    EXPECT_NEAR(d.rs.LonDeg, -0.0005, 1e-12);
}

}  // namespace
