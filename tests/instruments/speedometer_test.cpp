/*
 * Checks the speedometer dial drawn by TachoDarstellen and the speed statistics kept by
 * addSpeedSample. Each test draws onto a RecordingSurface and reads back its list of SurfaceOp
 * entries. The split helper cuts that list into the dial's steps in their fixed order: background,
 * then numbered ticks each followed by its number, minor ticks, three limit marks, two statistics
 * marks, the needle and the hub. Positions are checked in polar form around the box centre, where
 * a speed v points at (135 + v) / 50 radians.
 */
#include "instruments/speedometer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "instruments/recording_surface.h"
#include "nmea/speed_statistics.h"
#include "support/surface_geometry.h"

using namespace skyvane;
using skyvane::test::angleBetween;
using skyvane::test::polar;
using Kind = SurfaceOp::Kind;

namespace {

// Numbered ticks and their numbers are expected in this colour, since designBox sets it as the
// fore colour.
constexpr Colour Fore = rgb(224, 224, 224);
// The design gives the needle as about 807.5 twips long: 1447 - 168.75 * 720 / 190.
constexpr double NeedleLength = 1447 - 168.75 * 720 / 190;

// The designed box: 2895 x 2895 twips, Tahoma 11.25 pt, a star-field background.
RecordingSurface designBox(double width = 2895, double height = 2895, double points = 11.25) {
    // The surface keeps each drawing call as a SurfaceOp in its ops list, which is what every test
    // here inspects.
    RecordingSurface box(width, height, points);
    box.setForeColor(Fore);
    // With the image flag on, the dial starts with a BackgroundImage op rather than a Clear, as
    // BackgroundIsTheImageOrTheClearedBox checks.
    box.setBackgroundImage(true);
    return box;
}

// Ops of one dial grouped by step, each vector in drawing order; numbered[k] and numbers[k] belong
// to the same tick.
struct Drawing {
    std::vector<SurfaceOp> numbered, numbers, minor, limits, stats, needle;
    SurfaceOp background, hub;
};

// Splits a full dial drawing into its steps, checking the order of the operations on the way.
Drawing split(const RecordingSurface& box, int numberedTicks = 11) {
    Drawing d;
    const auto& ops = box.ops;
    // One background, a line and a number per numbered tick, a minor tick between each
    // neighbouring pair, three limits, two statistics marks, needle and hub: 40 ops for the
    // default 11 ticks.
    const std::size_t expected = 1 + 2 * numberedTicks + (numberedTicks - 1) + 3 + 2 + 1 + 1;
    EXPECT_EQ(ops.size(), expected);
    // On a wrong count the test has already failed; returning before the loop avoids indexing past
    // the end of ops.
    if (ops.size() != expected) return d;
    std::size_t i = 0;
    d.background = ops[i++];
    // Each numbered tick is a Line immediately followed by the Print of its label, so the kinds
    // are checked pairwise.
    for (int k = 0; k < numberedTicks; ++k) {
        EXPECT_EQ(ops[i].kind, Kind::Line);
        d.numbered.push_back(ops[i++]);
        EXPECT_EQ(ops[i].kind, Kind::Print);
        d.numbers.push_back(ops[i++]);
    }
    for (int k = 0; k < numberedTicks - 1; ++k) d.minor.push_back(ops[i++]);
    for (int k = 0; k < 3; ++k) d.limits.push_back(ops[i++]);
    for (int k = 0; k < 2; ++k) d.stats.push_back(ops[i++]);
    d.needle.push_back(ops[i++]);
    d.hub = ops[i++];
    EXPECT_EQ(d.hub.kind, Kind::Circle);
    return d;
}

TEST(Speedometer, DesignExampleAsNumbers) {
    RecordingSurface box = designBox();
    ReceiverState rs;
    TachoDarstellen(box, rs, 0);
    const Drawing d = split(box);

    EXPECT_EQ(d.background.kind, Kind::BackgroundImage);
    EXPECT_EQ(d.background.x2, 2895);
    EXPECT_EQ(d.background.y2, 2895);

    // 2895 / 2 would be 1447.5, yet the centre is expected at the whole 1447.
    const double cx = 1447, cy = 1447;
    for (int k = 0; k < 11; ++k) {
        // Numbered ticks are 20 speed units apart starting at 135, so tick 0 sits at 2.7 radians
        // and tick 10 at 6.7, a sweep of 4 radians.
        const double u = 135 + 20 * k;
        const SurfaceOp& tick = d.numbered[static_cast<std::size_t>(k)];
        const auto inner = polar(tick.x1, tick.y1, cx, cy);
        const auto outer = polar(tick.x2, tick.y2, cx, cy);
        // Outer ends lie 100 in from the box edge (1447 - 100 = 1347); inner ends lie 278.75 in,
        // at 1168.25, the same inner margin the ellipse test uses.
        EXPECT_NEAR(inner.radius, 1168.25, 1e-9) << "tick " << k;
        EXPECT_NEAR(outer.radius, 1347, 1e-9) << "tick " << k;
        EXPECT_NEAR(angleBetween(inner.angle, u / 50), 0, 1e-12) << "tick " << k;
        EXPECT_EQ(tick.lineWidth, 2);
        EXPECT_EQ(tick.colour, Fore);

        // The number's anchor, with its shift taken back, lies 999.5 from the centre.
        const SurfaceOp& number = d.numbers[static_cast<std::size_t>(k)];
        EXPECT_EQ(number.text, std::to_string(20 * k));
        // Text width is the per-character width times the label length, for example 3 characters
        // for "100".
        const double tw = RecordingSurface::charWidth(11.25, false) * static_cast<double>(number.text.size());
        const double th = RecordingSurface::lineHeight(11.25);
        // The label is printed left of and above its anchor by u * tw / 305 and half a line
        // height; adding those back must land on the 999.5 circle. For tick 0, u = 135, so the
        // shift is about 0.44 of the text width.
        const auto anchor = polar(number.x1 + u * tw / 305, number.y1 + th / 2, cx, cy);
        EXPECT_NEAR(anchor.radius, 999.5, 1e-9) << number.text;
        EXPECT_NEAR(angleBetween(anchor.angle, u / 50), 0, 1e-12) << number.text;
        EXPECT_EQ(number.colour, Fore);
    }
    for (int k = 0; k < 10; ++k) {
        const SurfaceOp& tick = d.minor[static_cast<std::size_t>(k)];
        // Minor ticks fall halfway between numbered ones, at 145, 165, up to 325, each over 50
        // radians.
        EXPECT_NEAR(angleBetween(polar(tick.x2, tick.y2, cx, cy).angle, (145 + 20 * k) / 50.0), 0, 1e-12);
        EXPECT_NEAR(polar(tick.x1, tick.y1, cx, cy).radius, 1168.25, 1e-9);
        EXPECT_EQ(tick.lineWidth, 1);
    }
    // Mark k points at (135 + limit) / 50 radians, for example 3.3 for the limit 30.
    const double limits[] = {30, 50, 130};
    for (int k = 0; k < 3; ++k) {
        const SurfaceOp& mark = d.limits[static_cast<std::size_t>(k)];
        EXPECT_NEAR(angleBetween(polar(mark.x2, mark.y2, cx, cy).angle, (135 + limits[k]) / 50), 0, 1e-12);
        EXPECT_NEAR(polar(mark.x1, mark.y1, cx, cy).radius, 1168.25, 1e-9);
        EXPECT_EQ(mark.colour, rgb(128, 0, 0));
        EXPECT_EQ(mark.lineWidth, 3);
    }
    // The first statistics mark is blue and the second red;
    // MarksShowTheStatisticsIncludingThisSample ties them to the mean and the maximum.
    EXPECT_EQ(d.stats[0].colour, rgb(0, 0, 255));
    EXPECT_EQ(d.stats[1].colour, rgb(255, 0, 0));
    for (const SurfaceOp& mark : d.stats) {
        EXPECT_NEAR(polar(mark.x1, mark.y1, cx, cy).radius, 1068.25, 1e-9) << "100 twips further in";
        EXPECT_NEAR(polar(mark.x2, mark.y2, cx, cy).radius, 1347, 1e-9);
        EXPECT_EQ(mark.lineWidth, 2);
    }
    const SurfaceOp& needle = d.needle[0];
    EXPECT_EQ(needle.x1, cx);
    EXPECT_EQ(needle.y1, cy);
    // Two checks: within 0.05 of the designed 807.5, and equal to the NeedleLength formula to
    // within 1e-9.
    EXPECT_NEAR(polar(needle.x2, needle.y2, cx, cy).radius, 807.5, 0.05);
    EXPECT_NEAR(polar(needle.x2, needle.y2, cx, cy).radius, NeedleLength, 1e-9);
    EXPECT_EQ(needle.colour, rgb(255, 255, 255));
    EXPECT_EQ(needle.lineWidth, 4);

    EXPECT_EQ(d.hub.x1, cx);
    EXPECT_EQ(d.hub.y1, cy);
    // The settings test expects the same 134.375 for the hub cell value 50 and for an empty cell.
    EXPECT_DOUBLE_EQ(d.hub.radius, 134.375);
    EXPECT_EQ(d.hub.colour, rgb(255, 255, 255));
    EXPECT_EQ(d.hub.fillColor, rgb(255, 255, 255));
    EXPECT_EQ(d.hub.fillStyle, FillStyle::Solid);
}

TEST(Speedometer, NeedleDirection) {
    struct Case {
        const char* legend;
        int v;
        double angle;  // radians
    } cases[] = {
        {"0 on the first numbered tick", 0, 2.7},
        {"100 just left of straight up", 100, 4.7},
        {"200 on the last numbered tick", 200, 6.7},
        {"beyond 200 the needle goes on round", 250, 7.7},
        {"at 100 pi the needle is back on the zero tick", 314, 2.7},
    };
    for (const auto& c : cases) {
        RecordingSurface box = designBox();
        ReceiverState rs;
        TachoDarstellen(box, rs, c.v);
        // The hub is a circle, so the needle is the last Line op.
        const SurfaceOp needle = box.lines().back();
        // Expected angle is (135 + v) / 50: 250 gives 7.7, past the 6.7 of the last tick, and 314
        // gives 8.98, which is 2.7 plus 2 pi to within the 0.01 tolerance.
        EXPECT_NEAR(angleBetween(polar(needle.x2, needle.y2, 1447, 1447).angle, c.angle), 0, 0.01) << c.legend;
        EXPECT_NEAR(polar(needle.x2, needle.y2, 1447, 1447).radius, NeedleLength, 1e-9) << c.legend;
    }
}

TEST(Speedometer, NonSquareBoxDrawsAnEllipse) {
    // The odd width 4001 must put the centre at 2000, not 2000.5, and the height 2000 puts it at
    // 1000.
    RecordingSurface box = designBox(4001, 2000);
    ReceiverState rs;
    TachoDarstellen(box, rs, 60);
    const Drawing d = split(box);
    const double cx = 2000, cy = 1000;
    for (const SurfaceOp& tick : d.numbered) {
        // Dividing by the two radii maps a point on the ellipse onto the unit circle, so ex * ex +
        // ey * ey must be 1.
        const double ex = (tick.x2 - cx) / (cx - 100);
        const double ey = (tick.y2 - cy) / (cy - 100);
        EXPECT_NEAR(ex * ex + ey * ey, 1, 1e-12) << "outer ends on the ellipse with radii cx-100, cy-100";
        const double ix = (tick.x1 - cx) / (cx - 278.75);
        const double iy = (tick.y1 - cy) / (cy - 278.75);
        EXPECT_NEAR(ix * ix + iy * iy, 1, 1e-12) << "inner ends on the ellipse with radii cx-m, cy-m";
    }
    EXPECT_EQ(d.hub.x1, cx);
    EXPECT_EQ(d.hub.y1, cy);
}

TEST(Speedometer, LineWidthsFollowTheFont) {
    struct Case {
        const char* legend;
        double points;
        int needle, limits, stats;
    } cases[] = {
        {"design font", 11.25, 4, 3, 2},
        {"8.25 pt", 8.25, 3, 2, 1},
        {"5 pt: Wn 1, marks keep the minor ticks' width", 5, 1, 1, 1},
        {"4 pt: (4-3)/2 rounds to 0, nothing applies", 4, 1, 1, 1},
        {"12 pt: 4.5 rounds to the even 4", 12, 4, 3, 2},
        {"14 pt: 5.5 rounds to the even 6", 14, 6, 5, 4},
    };
    // The cases follow (points - 3) / 2 rounded half to even for the needle, one less for limits
    // and two less for statistics, never below 1: 11.25 pt gives 4.125, so 4, 3 and 2.
    for (const auto& c : cases) {
        RecordingSurface box = designBox(2895, 2895, c.points);
        ReceiverState rs;
        TachoDarstellen(box, rs, 40);
        const Drawing d = split(box);
        EXPECT_EQ(d.needle[0].lineWidth, c.needle) << c.legend;
        for (const auto& mark : d.limits) EXPECT_EQ(mark.lineWidth, c.limits) << c.legend;
        for (const auto& mark : d.stats) EXPECT_EQ(mark.lineWidth, c.stats) << c.legend;
    }
}

TEST(Speedometer, Statistics) {
    struct Case {
        const char* legend;
        int samples;
        double mean, max;
        int v;
        int wantSamples;
        double wantMean, wantMax;
    } cases[] = {
        {"the first sample sets the mean", 0, 0, 0, 50, 1, 50, 50},
        {"a zero mean stays zero while the speed is 0", 5, 0, 0, 0, 6, 0, 0},
        {"the count is raised before it weighs", 1, 50, 50, 0, 2, 100.0 / 3, 50},
        {"a zero after movement lowers the mean", 10, 60, 80, 0, 11, 660.0 / 12, 80},
        {"the count stops at 3000", 3000, 100, 120, 0, 3000, 300000.0 / 3001, 120},
        {"a new highest speed", 3, 40, 90, 130, 4, (130 + 160.0) / 5, 130},
    };
    for (const auto& c : cases) {
        ReceiverState rs;
        rs.SpeedSamples = c.samples;
        rs.SpeedMean = c.mean;
        rs.SpeedMax = c.max;
        // The cases show the count raised first and held at 3000, then mean = (mean * count + v) /
        // (count + 1) with the new count, except that a zero count takes v as the mean. For
        // example 1, 50 and v 0 give count 2 and 100 / 3. The maximum only changes when v exceeds
        // it.
        addSpeedSample(rs, c.v);
        EXPECT_EQ(rs.SpeedSamples, c.wantSamples) << c.legend;
        EXPECT_DOUBLE_EQ(rs.SpeedMean, c.wantMean) << c.legend;
        EXPECT_DOUBLE_EQ(rs.SpeedMax, c.wantMax) << c.legend;
    }
}

TEST(Speedometer, MarksShowTheStatisticsIncludingThisSample) {
    RecordingSurface box = designBox();
    ReceiverState rs;
    rs.SpeedSamples = 1;
    rs.SpeedMean = 30;
    rs.SpeedMax = 70;
    // The sample is added before drawing: count 2, mean (30 * 2 + 90) / 3 = 50, max 90, so the
    // marks point at 185 / 50 and 225 / 50 radians.
    addSpeedSample(rs, 90);
    TachoDarstellen(box, rs, 90);
    EXPECT_EQ(rs.SpeedSamples, 2);
    EXPECT_DOUBLE_EQ(rs.SpeedMean, 50);
    EXPECT_DOUBLE_EQ(rs.SpeedMax, 90);
    const Drawing d = split(box);
    EXPECT_NEAR(angleBetween(polar(d.stats[0].x2, d.stats[0].y2, 1447, 1447).angle, 185 / 50.0), 0, 1e-12);
    EXPECT_NEAR(angleBetween(polar(d.stats[1].x2, d.stats[1].y2, 1447, 1447).angle, 225 / 50.0), 0, 1e-12);
}

TEST(Speedometer, BackgroundIsTheImageOrTheClearedBox) {
    RecordingSurface withImage = designBox();
    ReceiverState rs;
    TachoDarstellen(withImage, rs, 0);
    // With the image on, no Clear op may appear anywhere, not only first.
    EXPECT_EQ(withImage.ops.front().kind, Kind::BackgroundImage);
    EXPECT_EQ(withImage.opsOf(Kind::Clear).size(), 0u);

    RecordingSurface plain = designBox();
    // The same ReceiverState is reused; only the first op is checked here.
    plain.setBackgroundImage(false);
    TachoDarstellen(plain, rs, 0);
    EXPECT_EQ(plain.ops.front().kind, Kind::Clear);
}

TEST(Speedometer, ConstantsFromTheSettingsTable) {
    struct Case {
        const char* legend;
        const char *sweep, *needle, *hub;
        int ticks;
        double needleLength, hubRadius;
    } cases[] = {
        {"empty cells keep the designed constants", "", "", "", 11, NeedleLength, 134.375},
        {"the values stored at start-up", "200", "720", "50", 11, NeedleLength, 134.375},
        {"a longer scale, longer needle, smaller hub", "300", "360", "10", 16, 1447 - 168.75 * 360 / 190, 94.375},
        {"a hub radius below 0 becomes 0", "200", "720", "-500", 11, NeedleLength, 0},
    };
    for (const auto& c : cases) {
        SettingsTable settings;
        // Cells 10, 11 and 12 hold the sweep, needle and hub values, in that order, for
        // dialConstantsFrom.
        settings.at(10) = c.sweep;
        settings.at(11) = c.needle;
        settings.at(12) = c.hub;
        const DialConstants k = dialConstantsFrom(settings);
        RecordingSurface box = designBox();
        ReceiverState rs;
        // The constants go in as an extra argument; the other drawing tests use the call without
        // it.
        TachoDarstellen(box, rs, 0, k);
        // The sweep sets the number of numbered ticks: 200 gives 200 / 20 + 1 = 11, and 300 gives
        // 16, whose last label reads 300.
        const Drawing d = split(box, c.ticks);
        ASSERT_EQ(d.numbers.size(), static_cast<std::size_t>(c.ticks)) << c.legend;
        EXPECT_EQ(d.numbers.back().text, std::to_string(20 * (c.ticks - 1))) << c.legend;
        // Halving the needle cell to 360 halves the subtracted part, giving about 1127.3 instead
        // of about 807.5.
        EXPECT_NEAR(polar(d.needle[0].x2, d.needle[0].y2, 1447, 1447).radius, c.needleLength, 1e-9) << c.legend;
        // The radius falls by 40 when the hub cell falls by 40 (50 to 10), and the cell -500 gives
        // 0.
        EXPECT_DOUBLE_EQ(d.hub.radius, c.hubRadius) << c.legend;
    }
}

TEST(Speedometer, BadBoxesAndValuesNeverCrash) {
    struct Case {
        const char* legend;
        double width, height, points;
        int v;
    } cases[] = {
        {"a box of size 0", 0, 0, 11.25, 50},
        {"a huge box", 1e12, 1e12, 11.25, 50},
        {"a font size that is not a number", 2895, 2895, std::numeric_limits<double>::quiet_NaN(), 50},
        {"a huge font", 2895, 2895, 1e15, 50},
        {"the largest speed", 2895, 2895, 11.25, std::numeric_limits<int>::max()},
        {"a negative speed", 2895, 2895, 11.25, -40},
    };
    for (const auto& c : cases) {
        RecordingSurface box = designBox(c.width, c.height, c.points);
        ReceiverState rs;
        TachoDarstellen(box, rs, c.v);
        // Only finiteness is required: a zero box, a NaN or huge font, the largest int or a
        // negative speed must not yield NaN or infinite coordinates.
        for (const SurfaceOp& op : box.ops) {
            EXPECT_TRUE(std::isfinite(op.x1) && std::isfinite(op.y1) && std::isfinite(op.x2) && std::isfinite(op.y2))
                << c.legend;
        }
        // Each case must still record at least one op.
        EXPECT_GE(box.ops.size(), 1u) << c.legend;
    }
}

TEST(Speedometer, UnusableSweepsDrawNoScale) {
    // A negative sweep and one of 1e12 must both leave out the scale.
    for (const char* sweep : {"-20", "1e12"}) {
        SettingsTable settings;
        settings.at(10) = sweep;
        RecordingSurface box = designBox();
        ReceiverState rs;
        TachoDarstellen(box, rs, 10, dialConstantsFrom(settings));
        // No Print ops means no tick was labelled, while exactly one circle shows the hub is still
        // drawn.
        EXPECT_EQ(box.texts().size(), 0u) << sweep;
        EXPECT_EQ(box.circles().size(), 1u) << sweep << ": the hub is still drawn";
    }
}

}  // namespace
