/*
 * Tests the altitude and speed profile. It covers how samples sweep across a history array, the
 * vertical scale bands, the pixel polygon built from a history, the running mean, the values
 * caption, the drawing operations captured by a RecordingSurface, and when a pass draws at all.
 * The Profile fixture copies one decoding pass. sampleProfile advances the ProfileState using only
 * the box width, then the altitude and speed drawing functions paint into the recording box. The
 * box's ops are cleared first, so each pass's ops are checked on their own. The expected numbers
 * read 15 twips as one pixel and put the base line at 2555 twips, 25 above the bottom.
 */
#include "instruments/altitude_profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "instruments/recording_surface.h"

using namespace skyvane;

namespace {

using Kind = SurfaceOp::Kind;

constexpr double kWidth = 3120;
constexpr double kHeight = 2580;
constexpr double kFont = 8.25;
constexpr Colour kGreen = rgb(0, 255, 0);
constexpr Colour kBlue = rgb(0, 0, 255);
constexpr Colour kCyan = rgb(0, 255, 255);
constexpr Colour kRed = rgb(255, 0, 0);
constexpr Colour kWhite = rgb(255, 255, 255);
// Quiet NaN, used to show that a value which cannot be converted skips only the statement that
// needed it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Row 10 is the caption template, with #1 max, #2 min and #3 mean. Row 11 is the text shown while
// the minimum still holds its no-value marker.
LanguageTable profileTexts() {
    LanguageTable t;
    t.cells[10][TextColumn] = "max#1 min#2 mean#3";
    t.cells[11][TextColumn] = "no altitude yet";
    return t;
}

// The design box with its plain black image, after the link was opened.
struct Profile {
    RecordingSurface box{kWidth, kHeight, kFont};
    RecordingWindow window;
    LanguageTable texts = profileTexts();
    ProfileState state;

    Profile() {
        box.setBackgroundImage(true);
        box.setForeColor(kWhite);
        // The marker means no altitude has been seen since the link opened. A drawing pass then
        // rebuilds the minimum from the stored histories, as RedrawWhileStoppedAddsNoSample shows.
        state.MinAltitude = ProfileState::NoMinimum;
    }

    // One pass's sample and drawing, as the decoding pass makes them.
    void pass(float altitude, float speed, bool running = true, bool redraw = false) {
        // Clearing the ops first makes indexes like ops[5] count only this pass's drawing.
        box.ops.clear();
        sampleProfile(state, box.width(), altitude, speed, running, redraw);
        HoehenprofilDarstellen(state, ProfileEnv{box, window, texts});
        GeschwindigkeitsprofilDarstellen(state, box);
    }
    // The values caption is read back from the recording window under the name the drawing code
    // sets.
    std::string values() const { return window.caption("Hoehenwerte"); }
    std::int16_t altitudeAt(int position) const { return state.AltitudeHistory[static_cast<std::size_t>(position)]; }
};

// The bands are <100r → 25, <240r → 10, <490r → 5, <830r → 3, <2500r → 1, and else 0.25, each
// bound exclusive. Example: 856.55 lies below 830 × 1.032 = 856.56, so it gets 3.
TEST(ProfileScale, AltitudeFactorFromRangeAndHeight) {
    // In the design box r = 2580 / 2500 = 1.032.
    struct Case {
        const char* legend;
        double range, k;
    } cases[] = {
        {"flat", 0, 25},
        {"just below 100 r", 103.19, 25},
        {"100 r", 103.2, 10},
        {"just below 240 r", 247.67, 10},
        {"300 to 400 m with sea level: 400", 400, 5},
        {"490 r", 505.68, 3},
        {"just below 830 r", 856.55, 3},
        {"just above 830 r", 856.57, 1},
        {"just below 2500 r", 2579.9, 1},
        {"2500 r and beyond", 2580, 0.25},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(altitudeScaleFactor(c.range, kHeight), c.k) << c.legend;
}

// Speed uses the same bounds but has no 3 step. 600 lies between 490r and 830r and still gets 1.
TEST(ProfileScale, SpeedFactorFromTopAndHeight) {
    struct Case {
        const char* legend;
        double top, k;
    } cases[] = {
        {"standing", 0, 25},
        {"town", 50, 25},
        {"country road", 120, 10},
        {"motorway", 300, 5},
        {"beyond 490 r: no finer step", 600, 1},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(speedScaleFactor(c.top, kHeight), c.k) << c.legend;
}

// With the cursor at 0, position 0 and the new cursor position both take the value, so the later
// ramps have a left end to start from.
TEST(SweepRecording, FirstSampleSeedsTheLeftEnd) {
    ProfileState s;
    recordSweepSample(s.AltitudeHistory, s.AltitudeCursor, s.AltitudeLength, 250, 0, kWidth, true);
    EXPECT_EQ(s.AltitudeCursor, 1) << "speed 0 still moves one twip";
    EXPECT_EQ(s.AltitudeLength, 1);
    EXPECT_EQ(s.AltitudeHistory[0], 250);
    EXPECT_EQ(s.AltitudeHistory[1], 250);
}

// The ramp runs from position 1 (100) to position 121 (221), which is 120 steps of 121/120.
// Position 61 is then 100 + 60 × 121/120 = 160.5, and position 2 is 101.008, which rounds to 101.
TEST(SweepRecording, RampReachesTheValueOneBeforeTheCursor) {
    ProfileState s;
    recordSweepSample(s.AltitudeHistory, s.AltitudeCursor, s.AltitudeLength, 100, 0, kWidth, true);
    recordSweepSample(s.AltitudeHistory, s.AltitudeCursor, s.AltitudeLength, 221, 120, kWidth, true);
    EXPECT_EQ(s.AltitudeCursor, 122) << "speed 120 moves 121 twips";
    EXPECT_EQ(s.AltitudeLength, 122);
    EXPECT_EQ(s.AltitudeHistory[2], 101);
    EXPECT_EQ(s.AltitudeHistory[61], 160) << "160.5 rounds to the even neighbour";
    EXPECT_EQ(s.AltitudeHistory[121], 221);
    EXPECT_EQ(s.AltitudeHistory[122], 221);
    for (int i = 2; i <= 122; ++i)
        EXPECT_GE(s.AltitudeHistory[static_cast<std::size_t>(i)], s.AltitudeHistory[static_cast<std::size_t>(i - 1)])
            << "position " << i;
}

// The ramp step is 42/41. Positions past 3120 are copied to position minus 3120, the cursor
// becomes 3142 − 3120, and the length is pinned at the width. Position 3120 is 500 + 20 × 42/41 =
// 520.49, which rounds to 520.
TEST(SweepRecording, WrapsAtTheRightEdge) {
    ProfileState s;
    s.AltitudeCursor = 3100;
    s.AltitudeLength = 3100;
    s.AltitudeHistory[3100] = 500;
    recordSweepSample(s.AltitudeHistory, s.AltitudeCursor, s.AltitudeLength, 542, 41, kWidth, true);
    // The cursor went to 3142 and the ramp over 3101 .. 3141; the part beyond the edge now
    // starts the new sweep.
    EXPECT_EQ(s.AltitudeCursor, 22);
    EXPECT_EQ(s.AltitudeLength, 3120);
    for (int i = 1; i <= 21; ++i)
        EXPECT_EQ(s.AltitudeHistory[static_cast<std::size_t>(i)], s.AltitudeHistory[static_cast<std::size_t>(i + 3120)])
            << "position " << i;
    EXPECT_EQ(s.AltitudeHistory[1], 522) << "500 + 21 * 42 / 41";
    EXPECT_EQ(s.AltitudeHistory[22], 542);
    EXPECT_EQ(s.AltitudeHistory[3120], 520) << "the last position of the old sweep";

    // The next sample keeps the length at the width.
    recordSweepSample(s.AltitudeHistory, s.AltitudeCursor, s.AltitudeLength, 542, 10, kWidth, true);
    EXPECT_EQ(s.AltitudeCursor, 33);
    EXPECT_EQ(s.AltitudeLength, 3120);
}

// The wrap uses the width passed with each sample: 2001 in a 1500 wide box becomes 501.
TEST(SweepRecording, BoxSizeChangesBetweenSamples) {
    struct Case {
        const char* legend;
        double width;
        std::int16_t cursor, length;
    } cases[] = {
        {"narrower box wraps at the next sample", 1500, 501, 1500},
        {"wider box lets the length grow with the cursor", 6000, 2001, 2001},
        {"same box", kWidth, 2001, 2001},
    };
    for (const auto& c : cases) {
        ProfileState s;
        s.SpeedCursor = 2000;
        s.SpeedLength = 2000;
        recordSweepSample(s.SpeedHistory, s.SpeedCursor, s.SpeedLength, 0, 0, c.width, true);
        EXPECT_EQ(s.SpeedCursor, c.cursor) << c.legend;
        EXPECT_EQ(s.SpeedLength, c.length) << c.legend;
    }
}

// A bad speed stores the value at the unmoved cursor. A bad altitude moves the cursor by speed + 1
// but stores nothing. A width of 0 or NaN never wraps. Past position 32000 the history keeps its
// 32001 entries, and the check at the cursor is skipped.
TEST(SweepRecording, BadValuesSkipTheirStatementOnly) {
    struct Case {
        const char* legend;
        std::int16_t cursor;
        float value, speed;
        double width;
        std::int16_t cursorAfter;
        std::int16_t atCursorAfter;
    } cases[] = {
        {"speed not a number: the cursor stays", 100, 7, kNaN, kWidth, 100, 7},
        {"speed beyond 16 bits: the cursor stays", 100, 7, 40000, kWidth, 100, 7},
        {"altitude not a number: nothing stored", 100, kNaN, 9, kWidth, 110, 0},
        {"altitude beyond 16 bits: nothing stored", 100, 1e9f, 9, kWidth, 110, 0},
        {"box of size 0", 100, 7, 9, 0, 110, 7},
        {"box width not a number", 100, 7, 9, std::nan(""), 110, 7},
        {"position beyond 32000 in a very wide box", 31990, 7, 50, 40000, 32041, 0},
    };
    for (const auto& c : cases) {
        ProfileState s;
        s.AltitudeCursor = c.cursor;
        recordSweepSample(s.AltitudeHistory, s.AltitudeCursor, s.AltitudeLength, c.value, c.speed, c.width, true);
        EXPECT_EQ(s.AltitudeCursor, c.cursorAfter) << c.legend;
        if (c.cursorAfter <= ProfileState::LastPosition) {
            EXPECT_EQ(s.AltitudeHistory[static_cast<std::size_t>(c.cursorAfter)], c.atCursorAfter) << c.legend;
        }
        EXPECT_EQ(s.AltitudeHistory.size(), 32001u) << c.legend;
    }
}

// Each call raises the count and then sets mean = (mean × count + value) / (count + 1). The count
// is capped at five times the width, and the integer part is returned. Four samples of 300, 390,
// 400 and 320 give 300, 330, 347.5, and then (347.5 × 4 + 320) / 5 = 342.
TEST(AltitudeMean, RunningMeanWeightedByItsCount) {
    ProfileState s;
    EXPECT_EQ(recordAltitudeMean(s, 100, kWidth), 100) << "the first sample is the mean";
    EXPECT_EQ(recordAltitudeMean(s, 200, kWidth), 133) << "(100 * 2 + 200) / 3, integer part";
    EXPECT_EQ(s.MeanAltitudeCount, 2);

    // The weight stops at five times the width.
    ProfileState narrow;
    for (int i = 0; i < 20; ++i) recordAltitudeMean(narrow, 100, 1);
    EXPECT_EQ(narrow.MeanAltitudeCount, 5);
    EXPECT_EQ(recordAltitudeMean(narrow, 700, 1), 200) << "(100 * 5 + 700) / 6";

    // A mean that came to 0 restarts at the next sample.
    ProfileState seaLevel;
    recordAltitudeMean(seaLevel, 0, kWidth);
    EXPECT_EQ(recordAltitudeMean(seaLevel, 50, kWidth), 50);

    // A value that cannot be averaged leaves the mean as it was.
    EXPECT_EQ(recordAltitudeMean(s, kNaN, kWidth), 0);
    EXPECT_FLOAT_EQ(s.MeanAltitude, 400.0f / 3);
}

TEST(SweepPolygon, PointsInDevicePixels) {
    ProfileState s;
    // With k = 0.25, 10190 m lands at 2555 − 2547.5 = 7.5 twips. Both half pixels below round to
    // the even neighbour.
    s.AltitudeHistory[1] = 10190;  // y = 7.5 twips: 0.5 px rounds to 0
    s.AltitudeHistory[2] = 10130;  // y = 22.5 twips: 1.5 px rounds to 2
    s.AltitudeHistory[3] = 0;      // the base line, 2555 twips
    const ProfileScale scale{kHeight, 0.25, 0};
    struct Case {
        const char* legend;
        int length, cursor;
        DevicePoint closing;
    } cases[] = {
        {"first sweep: drops at the cursor", 3, 3, {0, 2680}},
        {"wrapped: closes off to the right", 3, 1, {3220, 2680}},
    };
    // Each polygon has two fixed leading points, then one point per position 1 to length, then a
    // closing point at the cursor. That makes length + 3 points, and the closing y is the same in
    // both cases.
    for (const auto& c : cases) {
        const std::vector<DevicePoint> points = sweepPolygon(s.AltitudeHistory, c.length, c.cursor, kWidth, scale);
        const std::vector<DevicePoint> expected = {
            {-150, 2680}, {-100, 0}, {0, 0}, {0, 2}, {0, 170}, c.closing,
        };
        EXPECT_EQ(points, expected) << c.legend;
    }

    // Positions step one pixel every 15 twips, rounded to the nearest.
    const std::vector<DevicePoint> long_ = sweepPolygon(s.AltitudeHistory, 30, 30, kWidth, scale);
    // Point i + 1 holds position i, at x = round((i + 1) / 15). The closing point uses cursor + 1.
    // A negative length gives no points, and length 0 gives only the three fixed ones.
    ASSERT_EQ(long_.size(), 33u);
    EXPECT_EQ(long_[8].x, 1) << "position 7 at 8 / 15";
    EXPECT_EQ(long_[23].x, 2) << "position 22 at 23 / 15";
    EXPECT_EQ(long_[32].x, 2) << "closing at 31 / 15";

    EXPECT_TRUE(sweepPolygon(s.AltitudeHistory, -1, 0, kWidth, scale).empty());
    EXPECT_EQ(sweepPolygon(s.AltitudeHistory, 0, 0, kWidth, scale).size(), 3u) << "an empty sweep";
}

// The profile's sample needs only the width of the box it will be drawn in.
TEST(ProfileSample, WithoutABoxAdvancesTheState) {
    // The first sample moves the cursor 1 twip, and the second, at speed 50, moves it 51 more.
    // Altitude and speed advance together, and max, min and mean follow the recorded values.
    ProfileState state;
    state.MinAltitude = ProfileState::NoMinimum;
    sampleProfile(state, kWidth, 300, 0, true, false);
    sampleProfile(state, kWidth, 420, 50, true, false);

    EXPECT_EQ(state.AltitudeCursor, 52) << "1 twip, then speed + 1";
    EXPECT_EQ(state.SpeedCursor, 52);
    EXPECT_EQ(state.AltitudeLength, 52);
    EXPECT_EQ(state.AltitudeHistory[52], 420);
    EXPECT_EQ(state.SpeedHistory[52], 50);
    EXPECT_EQ(state.MeanAltitudeCount, 2);
    EXPECT_EQ(state.MeanShown, 340) << "(300 * 2 + 420) / 3";
    EXPECT_EQ(state.MaxAltitude, 420);
    EXPECT_EQ(state.MinAltitude, 300);
}

// A minimum of 10000 or more is treated as no altitude. The numbers are formatted so that a blank
// stands before values that are not negative, and a minus sign replaces it for values below 0.
TEST(AltitudeValuesText, BeforeAndAfterTheFirstAltitude) {
    const LanguageTable texts = profileTexts();
    struct Case {
        const char* legend;
        std::int16_t max, min;
        float mean;
        std::string text;
    } cases[] = {
        {"none yet", 0, 10000, 0, "no altitude yet"},
        {"9999 counts as an altitude", 0, 9999, 0, "max 0 min 9999 mean 0"},
        {"blank before numbers that are not negative", 400, 300, 342, "max 400 min 300 mean 342"},
        {"below sea level", 0, -50, -30, "max 0 min-50 mean-30"},
    };
    for (const auto& c : cases) EXPECT_EQ(altitudeValuesText(texts, c.max, c.min, c.mean), c.text) << c.legend;
}

// Four samples at speed 50 leave the cursor at 4 × 51 = 204. The range counted from sea level is
// 400, so k = 5, which puts the 400 m line at 2555 − 2000 = 555.
TEST(ProfileDrawing, DesignExampleBetween300And400Metres) {
    Profile p;
    for (float altitude : {300.0f, 390.0f, 400.0f, 320.0f}) p.pass(altitude, 50);

    EXPECT_EQ(p.state.AltitudeCursor, 204);
    EXPECT_EQ(p.state.MaxAltitude, 400);
    EXPECT_EQ(p.state.MinAltitude, 300);
    EXPECT_EQ(p.values(), "max 400 min 300 mean 342");

    const std::vector<SurfaceOp>& ops = p.box.ops;
    // The ops come in this order: image, altitude area, top line, sea level, cursor line, top
    // text, then the speed polygon, speed top line and speed base line.
    ASSERT_EQ(ops.size(), 9u);

    // Altitude: image, area, top line, sea level, cursor, top text.
    EXPECT_EQ(ops[0].kind, Kind::BackgroundImage);
    EXPECT_DOUBLE_EQ(ops[0].x2, kWidth);
    EXPECT_DOUBLE_EQ(ops[0].y2, kHeight);
    EXPECT_EQ(ops[0].lineWidth, 1);

    // Area polygons are drawn in device pixels. It has 204 + 3 points, and position 153 sits at
    // round(154/15) = 10. The closing x is round(205/15) = 14.
    const SurfaceOp& area = ops[1];
    ASSERT_EQ(area.kind, Kind::Polygon);
    EXPECT_EQ(area.scale, SurfaceScale::Pixels);
    EXPECT_EQ(area.colour, kGreen);
    EXPECT_EQ(area.fillColor, kGreen);
    EXPECT_EQ(area.fillStyle, FillStyle::Solid);
    EXPECT_EQ(area.lineWidth, 1);
    ASSERT_EQ(area.points.size(), 207u);
    EXPECT_EQ(area.points[2], (DevicePoint{0, 70})) << "300 m at y = (2555 - 1500) / 15";
    EXPECT_EQ(area.points[154], (DevicePoint{10, 37})) << "400 m at position 153";
    EXPECT_EQ(area.points[206], (DevicePoint{14, 2680})) << "drops at the cursor";

    struct LineCase {
        const char* legend;
        std::size_t op;
        double x1, y1, x2, y2;
        Colour colour;
    } lines[] = {
        {"400 m line at 2580 - 25 - 2000", 2, 1, 555, kWidth, 555, kGreen},
        {"sea level on the base", 3, 1, 2555, kWidth, 2555, kBlue},
        {"cursor", 4, 205, 2555, 205, 0, kCyan},
        {"speed top: 50 km/h at k = 25", 7, 1, 1305, kWidth, 1305, kRed},
        {"speed base", 8, 1, 2555, kWidth, 2555, kWhite},
    };
    // Every line is drawn in twips from x = 1 to the full width. The cursor line stands at cursor
    // + 1.
    for (const auto& l : lines) {
        const SurfaceOp& o = ops[l.op];
        ASSERT_EQ(o.kind, Kind::Line) << l.legend;
        EXPECT_DOUBLE_EQ(o.x1, l.x1) << l.legend;
        EXPECT_DOUBLE_EQ(o.y1, l.y1) << l.legend;
        EXPECT_DOUBLE_EQ(o.x2, l.x2) << l.legend;
        EXPECT_DOUBLE_EQ(o.y2, l.y2) << l.legend;
        EXPECT_EQ(o.colour, l.colour) << l.legend;
        EXPECT_EQ(o.lineWidth, 1) << l.legend;
        EXPECT_EQ(o.scale, SurfaceScale::Twips) << l.legend;
    }

    // The cursor is in the left half: the top value stands at the right edge.
    const SurfaceOp& text = ops[5];
    // The text sits on the top line's y, and its x leaves room for five characters plus 150 twips.
    ASSERT_EQ(text.kind, Kind::Print);
    EXPECT_EQ(text.text, " 400 m");
    EXPECT_DOUBLE_EQ(text.x1, kWidth - (5 * RecordingSurface::charWidth(kFont, false) + 150));
    EXPECT_DOUBLE_EQ(text.y1, 555);
    EXPECT_EQ(text.colour, kWhite) << "the box's own foreground colour again";

    // The speed top of 50 km/h gives k = 25, so its line is at 2555 − 1250 = 1305. After drawing,
    // the surface is back in twips with the white foreground.
    const SurfaceOp& speed = ops[6];
    ASSERT_EQ(speed.kind, Kind::Polygon);
    EXPECT_EQ(speed.colour, kRed);
    EXPECT_EQ(speed.fillStyle, FillStyle::Transparent);
    EXPECT_EQ(speed.lineWidth, 2);
    EXPECT_EQ(speed.scale, SurfaceScale::Pixels);
    EXPECT_EQ(speed.points[10], (DevicePoint{1, 87})) << "50 km/h at y = (2555 - 1250) / 15";
    EXPECT_EQ(p.box.foreColor(), kWhite);
    EXPECT_EQ(p.box.scaleMode(), SurfaceScale::Twips);
}

TEST(ProfileDrawing, TopTextStandsAwayFromTheCursor) {
    struct Case {
        const char* legend;
        std::int16_t cursor;
        double x;
    } cases[] = {
        {"cursor in the right half: text at the left", 1561, 20},
        {"cursor at the middle: text at the right", 1560, kWidth - (5 * RecordingSurface::charWidth(kFont, false) + 150)},
    };
    // Half the width is 1560, and only a cursor past it moves the text to the left edge at x = 20.
    // The pass is a redraw while stopped, so it records nothing and shifts no cursor.
    for (const auto& c : cases) {
        Profile p;
        p.state.AltitudeHistory[1] = 400;
        p.state.AltitudeCursor = c.cursor;
        p.state.AltitudeLength = 1;
        p.pass(0, 0, false, true);
        const auto texts = p.box.texts();
        ASSERT_EQ(texts.size(), 1u) << c.legend;
        EXPECT_DOUBLE_EQ(texts[0].x1, c.x) << c.legend;
    }
}

// The maximum stays at 0. So the range from −50 is 50, k = 25, and the top line falls onto the sea
// level line.
TEST(ProfileDrawing, BelowSeaLevel) {
    Profile p;
    p.pass(-50, 10);
    p.pass(-10, 10);
    EXPECT_EQ(p.state.MinAltitude, -50);
    EXPECT_EQ(p.values().substr(0, 12), "max 0 min-50");
    // Range 50 from the lowest value: k = 25; sea level lies 1250 twips above the base.
    const auto lines = p.box.lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_DOUBLE_EQ(lines[1].y1, 2555 - 25 * 50) << "sea level";
    EXPECT_EQ(lines[1].colour, kBlue);
    EXPECT_DOUBLE_EQ(lines[0].y1, lines[1].y1) << "the top is at least 0";
}

// A redraw while stopped keeps the no-altitude text. The first real sample sets max, min and mean
// to 250.
TEST(ProfileDrawing, NoAltitudeYetAfterTheLinkOpened) {
    Profile p;
    p.pass(0, 0, false, true);
    EXPECT_EQ(p.values(), "no altitude yet");
    p.pass(250, 0);
    EXPECT_EQ(p.values(), "max 250 min 250 mean 250");
}

// The 5000 m altitude and speed 80 are not stored. The mean stays (300 × 2 + 310) / 3 = 303, yet
// both polygons are still drawn.
TEST(ProfileDrawing, RedrawWhileStoppedAddsNoSample) {
    Profile p;
    p.pass(300, 20);
    p.pass(310, 20);
    const ProfileState before = p.state;

    p.pass(5000, 80, false, true);
    EXPECT_EQ(p.state.AltitudeHistory, before.AltitudeHistory);
    EXPECT_EQ(p.state.SpeedHistory, before.SpeedHistory);
    EXPECT_EQ(p.state.AltitudeCursor, before.AltitudeCursor);
    EXPECT_EQ(p.state.SpeedCursor, before.SpeedCursor);
    EXPECT_EQ(p.state.MeanAltitude, before.MeanAltitude);
    EXPECT_EQ(p.state.MinAltitude, 300);
    EXPECT_EQ(p.values(), "max 310 min 300 mean 303") << "the mean as the last sample left it";
    EXPECT_EQ(p.box.opsOf(Kind::Polygon).size(), 2u) << "but it draws";

    // After the link was opened again the minimum comes back from the stored histories.
    p.state.MinAltitude = ProfileState::NoMinimum;
    // Rebuilding from the histories finds 300 and ignores this pass's 5000, which was never
    // stored.
    p.pass(5000, 80, false, true);
    EXPECT_EQ(p.state.MinAltitude, 300);
}

// When not running and not redrawing, the altitude is written at the unmoved cursor, while the
// speed cursor still advances by speed + 1 = 21.
TEST(ProfileDrawing, LastPassAfterStopRecordsInPlace) {
    Profile p;
    p.pass(300, 20);
    const std::int16_t altitudeCursor = p.state.AltitudeCursor;
    const std::int16_t speedCursor = p.state.SpeedCursor;
    p.pass(320, 20, false, false);
    EXPECT_EQ(p.state.AltitudeCursor, altitudeCursor) << "the altitude cursor moves only while running";
    EXPECT_EQ(p.altitudeAt(altitudeCursor), 320);
    EXPECT_EQ(p.state.SpeedCursor, speedCursor + 21) << "the speed cursor moves anyway";
}

// emptySweep resets only the cursors and lengths. The next sample at speed 0 gives length 1, so
// the area has 1 + 3 points, and the caption keeps the old max and min.
TEST(ProfileDrawing, EmptySweepKeepsTheValues) {
    Profile p;
    p.pass(300, 60);
    p.pass(400, 60);
    const float mean = p.state.MeanAltitude;
    p.state.emptySweep();
    EXPECT_EQ(p.state.AltitudeCursor, 0);
    EXPECT_EQ(p.state.AltitudeLength, 0);
    EXPECT_EQ(p.state.SpeedCursor, 0);
    EXPECT_EQ(p.state.SpeedLength, 0);
    EXPECT_EQ(p.state.MinAltitude, 300);
    EXPECT_EQ(p.state.MaxAltitude, 400);
    EXPECT_EQ(p.state.MeanAltitude, mean);

    // The next drawing starts at the left edge and holds only the new sample.
    p.pass(350, 0);
    EXPECT_EQ(p.state.AltitudeCursor, 1);
    const auto polygons = p.box.opsOf(Kind::Polygon);
    ASSERT_EQ(polygons.size(), 2u);
    EXPECT_EQ(polygons[0].points.size(), 4u);
    EXPECT_EQ(p.values().substr(0, 15), "max 400 min 300");
}

// 3100 + 41 = 3141 wraps to 21 with the length pinned at 3120. The area then spans the whole
// width, 3120 + 3 points, and closes at the right-hand fixed point.
TEST(ProfileDrawing, WrappedSweepClosesOffToTheRight) {
    Profile p;
    p.state.AltitudeCursor = 3100;
    p.state.AltitudeLength = 3100;
    p.pass(300, 40);
    const auto area = p.box.opsOf(Kind::Polygon).at(0);
    EXPECT_EQ(p.state.AltitudeLength, 3120);
    ASSERT_EQ(area.points.size(), 3123u);
    EXPECT_EQ(area.points.back(), (DevicePoint{3220, 2680}));
}

TEST(ProfileDrawing, OddBoxesDrawWithoutFailing) {
    struct Case {
        const char* legend;
        double width, height;
    } cases[] = {
        {"box of size 0", 0, 0},
        {"wider than 32000 twips", 40000, 2580},
        {"one pixel", 15, 15},
    };
    // Starting at 31990, two passes at speed 50 push the cursor past the 32001-entry history. The
    // test only requires that drawing still yields polygons and that the 16-bit length stays
    // within range.
    for (const auto& c : cases) {
        Profile p;
        p.box.setSize(c.width, c.height);
        p.state.AltitudeCursor = 31990;
        p.state.AltitudeLength = 31990;
        p.pass(120, 50);
        p.pass(130, 50);
        EXPECT_FALSE(p.box.opsOf(Kind::Polygon).empty()) << c.legend;
        EXPECT_LE(p.state.AltitudeLength, 32767) << c.legend;
    }

    // In the wide box the positions beyond the history's end have no value: their points keep
    // the array's initial y.
    Profile wide;
    // With no wrap before 40000, the cursor reaches 31990 + 51 = 32041, and the area has 32041 + 3
    // points. The ramp over 31991 to 32040 climbs 120/50 = 2.4 m per position, and point 32001
    // holds position 32000.
    wide.box.setSize(40000, 2580);
    wide.state.AltitudeCursor = 31990;
    wide.state.AltitudeLength = 31990;
    wide.pass(120, 50);
    EXPECT_EQ(wide.state.AltitudeCursor, 32041);
    const auto area = wide.box.opsOf(Kind::Polygon).at(0);
    ASSERT_EQ(area.points.size(), 32044u);
    // Position 32000 holds 24 m of the ramp: (2555 - 25 * 24) / 15.
    EXPECT_EQ(area.points[32001].y, 130);
    EXPECT_EQ(area.points[32002].y, 0);
}

// A redraw request always draws. A GGA sentence draws while moving or before the speed labels
// exist. A speed of 0 after a nonzero drawn speed draws once more, with or without GGA. Moving
// without GGA, or GGA at a standstill once the labels are shown, does not draw.
TEST(ProfileDue, WhenThePassDrawsTheProfile) {
    struct Case {
        const char* legend;
        Redraw redraw;
        int gga, speed, labelsShown, lastDrawnSpeed;
        bool due;
    } cases[] = {
        {"redraw request", Redraw::InstrumentsOnly, 0, 0, 1, 0, true},
        {"GGA while moving", Redraw::None, 1, 30, 1, 30, true},
        {"GGA before the first speed labels", Redraw::None, 1, 0, 0, 0, true},
        {"GGA at a standstill", Redraw::None, 1, 0, 1, 0, false},
        {"just stopped: one more sample", Redraw::None, 0, 0, 1, 30, true},
        {"just stopped, with GGA", Redraw::None, 1, 0, 1, 30, true},
        {"moving but no GGA in this pass", Redraw::None, 0, 30, 1, 30, false},
        {"nothing new", Redraw::None, 0, 0, 1, 0, false},
    };
    for (const auto& c : cases) {
        ReceiverState rs;
        rs.RedrawRequest = c.redraw;
        rs.GgaSeen = c.gga;
        rs.Speed = static_cast<std::int16_t>(c.speed);
        rs.LabelsShown = c.labelsShown;
        rs.LastDrawnSpeed = c.lastDrawnSpeed;
        EXPECT_EQ(profileDue(rs), c.due) << c.legend;
    }
}

}  // namespace
