/*
 * Checks paintCompass by reading back the 55 operations it records on a RecordingSurface. draw
 * slices them into the background, 25 fine ticks, 5 cross lines, 9 main-tick and letter pairs, 5
 * needle lines and the hub. Each test then measures radii and angles around the box centre through
 * polar and angleBetween. The design box of 2355 twips at 9 points gives centre 1177 and a tick
 * length of 1177/7, and most expected numbers follow from these two values. Further tests cover
 * letters read from language files, the needle's direction and shape, widths from
 * compassTickWidth, non-square and large-font boxes, when compassDue fires, and inputs that must
 * still give finite coordinates.
 */
#include "instruments/compass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "i18n/language.h"
#include "instruments/recording_surface.h"
#include "support/surface_geometry.h"

using namespace skyvane;
using skyvane::test::angleBetween;
using skyvane::test::polar;
using Kind = SurfaceOp::Kind;

namespace {

// The foreground colour of every design box. Fine ticks and letters must come back in it, while
// the needle and hub are drawn white.
constexpr Colour Fore = rgb(255, 0, 0);
constexpr double Pi = 3.14159265358979;

// Builds the box every compass test draws into: 2355 twips square at 9 points by default. The
// image is switched on, so the first recorded operation is the BackgroundImage checked in
// DesignExampleAsNumbers.
RecordingSurface designBox(double width = 2355, double height = 2355, double points = 9) {
    RecordingSurface box(width, height, points);
    box.setForeColor(Fore);
    box.setBackgroundImage(true);
    return box;
}

// Groups the operations by the part of the rose they draw, in the order paintCompass emits them.
struct Drawing {
    std::vector<SurfaceOp> fine, cross, main, letters, needle;
    SurfaceOp background, hub;
};

// Slices by position, so any change in the count or order of what paintCompass draws shows up here
// first: 1 + 25 + 5 + 9 * 2 + 5 + 1 = 55. Main ticks and letters alternate, a line and then a
// print.
Drawing draw(RecordingSurface& box, double course, const CompassLetterTexts& letters = designedCompassLetters()) {
    paintCompass(box, course, letters);
    Drawing d;
    const auto& ops = box.ops;
    EXPECT_EQ(ops.size(), 55u);
    // On a wrong count the slicing is skipped and an empty Drawing is returned; the EXPECT above
    // has already reported the mismatch.
    if (ops.size() != 55u) return d;
    std::size_t i = 0;
    d.background = ops[i++];
    // The fine ticks step 15 degrees from -90 to 270, so the first and last both point north.
    for (int k = 0; k < 25; ++k) d.fine.push_back(ops[i++]);
    for (int k = 0; k < 5; ++k) d.cross.push_back(ops[i++]);
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(ops[i].kind, Kind::Line);
        d.main.push_back(ops[i++]);
        EXPECT_EQ(ops[i].kind, Kind::Print);
        d.letters.push_back(ops[i++]);
    }
    for (int k = 0; k < 5; ++k) d.needle.push_back(ops[i++]);
    d.hub = ops[i++];
    EXPECT_EQ(d.hub.kind, Kind::Circle);
    return d;
}

// Tests measure angles as on screen, where y grows downwards, so -90 degrees is straight up
// (north).
double radians(double deg) { return deg / 180 * Pi; }

TEST(Compass, DesignExampleAsNumbers) {
    RecordingSurface box = designBox();
    const Drawing d = draw(box, 0);
    // The centre is the integer part of 2355 / 2 = 1177.5. t = 168.143 is the tick length, so fine
    // ticks run from 1177 - t = 1008.857 out to 1127 = 1177 - 50.
    const double c = 1177;
    const double t = 1177.0 / 7;

    EXPECT_EQ(d.background.kind, Kind::BackgroundImage);
    for (int k = 0; k < 25; ++k) {
        const SurfaceOp& tick = d.fine[static_cast<std::size_t>(k)];
        EXPECT_NEAR(polar(tick.x1, tick.y1, c, c).radius, 1177 - t, 1e-9);
        EXPECT_NEAR(polar(tick.x1, tick.y1, c, c).radius, 1008.857, 1e-3);
        EXPECT_NEAR(polar(tick.x2, tick.y2, c, c).radius, 1127, 1e-9);
        EXPECT_NEAR(angleBetween(polar(tick.x2, tick.y2, c, c).angle, radians(-90 + 15 * k)), 0, 1e-9);
        EXPECT_EQ(tick.lineWidth, 1);
        EXPECT_EQ(tick.colour, Fore);
    }
    for (int k = 0; k < 5; ++k) {
        const SurfaceOp& line = d.cross[static_cast<std::size_t>(k)];
        // Cross lines reach 612.857 = 1008.857 - 2 * 198, while the letters and the needle tip sit
        // at 810.857 = 1008.857 - 198.
        EXPECT_NEAR(polar(line.x1, line.y1, c, c).radius, 216, 1e-9);
        EXPECT_NEAR(polar(line.x2, line.y2, c, c).radius, 612.857, 1e-3);
        EXPECT_NEAR(angleBetween(polar(line.x2, line.y2, c, c).angle, radians(-90 + 90 * k)), 0, 1e-9);
        EXPECT_EQ(line.lineWidth, 1);
    }
    // Main ticks share the fine ticks' inner radius but are 3 wide, two more than
    // compassTickWidth(1177) = 1.
    for (const SurfaceOp& tick : d.main) {
        EXPECT_NEAR(polar(tick.x1, tick.y1, c, c).radius, 1008.857, 1e-3);
        EXPECT_EQ(tick.lineWidth, 3);
    }
    for (const SurfaceOp& line : d.needle) {
        EXPECT_NEAR(polar(line.x2, line.y2, c, c).radius, 810.857, 1e-3);
        EXPECT_EQ(line.colour, rgb(255, 255, 255));
        EXPECT_EQ(line.lineWidth, 3);
    }
    // The hub radius is 66 at 9 points; LargerFontMovesLettersInAndWidensHubAndNeedle shows it
    // doubling at 18 points.
    EXPECT_EQ(d.hub.x1, c);
    EXPECT_EQ(d.hub.y1, c);
    EXPECT_EQ(d.hub.radius, 66);
    EXPECT_EQ(d.hub.fillColor, rgb(255, 255, 255));
    EXPECT_EQ(d.hub.fillStyle, FillStyle::Solid);
}

// The letters come from the language file's rows; a file without them shows the designed
// German ones, and a single missing row keeps its designed letter.
struct LetterCase {
    // Printed by PrintTo as the case's description in gtest output.
    const char* what;
    const char* file;      // a shipped language file, or nullptr for none
    const char* rows;      // or Text rows written into a file of its own
    // Expected letters at N, NE, E, SE, S, SW, W and NW, in that order; the ninth anchor, at 270
    // degrees, is always expected to be empty.
    const char* want[8];
};

// Lets gtest show the case description instead of a byte dump of the struct.
void PrintTo(const LetterCase& c, std::ostream* os) { *os << c.what; }

class CompassLetterTest : public ::testing::TestWithParam<LetterCase> {};

TEST_P(CompassLetterTest, LettersFromTheLanguageFileBoldForTheFourMainDirections) {
    const LetterCase& c = GetParam();
    LanguageTable texts;
    RecordingWindow window;
    RecordingMessageBoxes boxes;
    // A shipped file is read from the source tree. When rows are given, the path is replaced by a
    // temporary file holding a minimal General and Text section followed by those rows, written in
    // binary mode with CRLF line ends.
    std::string path = c.file != nullptr ? std::string(SKYVANE_SOURCE_DIR) + "/i18n/languages/" + c.file : "";
    if (c.rows != nullptr) {
        path = ::testing::TempDir() + "/compass_letters.lng";
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("[General]\r\nLanguage=Test\r\n[Text]\r\n", f);
        std::fputs(c.rows, f);
        std::fclose(f);
    }
    // With neither a file nor rows the table stays empty, which must still yield the designed
    // letters.
    if (!path.empty()) OpenLanguage(path, texts, window, boxes);

    RecordingSurface box = designBox();
    const Drawing d = draw(box, 0, compassLetterTexts(texts));
    // Nine anchors at 45 degree steps. The ninth lies where the first does, at north, but carries
    // an empty text.
    const double angles[] = {-90, -45, 0, 45, 90, 135, 180, 225, 270};
    for (std::size_t k = 0; k < 9; ++k) {
        const std::string want = k < 8 ? c.want[k] : "";
        // Indices 0, 2, 4 and 6 are the four main directions, printed bold; the empty ninth text
        // is not bold.
        const bool bold = k < 8 && k % 2 == 0;
        const SurfaceOp& letter = d.letters[k];
        EXPECT_EQ(letter.text, want) << k;
        EXPECT_EQ(letter.fontBold, bold) << want;
        EXPECT_EQ(letter.colour, Fore);
        // Centred on its anchor, measured in the weight it is written in.
        const double tw = RecordingSurface::charWidth(9, bold) * static_cast<double>(letter.text.size());
        const double th = RecordingSurface::lineHeight(9);
        const auto centre = polar(letter.x1 + tw / 2, letter.y1 + th / 2, 1177, 1177);
        EXPECT_NEAR(centre.radius, 810.857, 1e-3) << want;
        EXPECT_NEAR(angleBetween(centre.angle, radians(angles[k])), 0, 1e-9) << want;
    }
    EXPECT_FALSE(box.fontBold()) << "the last letter leaves the font non-bold";
}

INSTANTIATE_TEST_SUITE_P(
    Compass, CompassLetterTest,
    ::testing::Values(
        LetterCase{"no language file", nullptr, nullptr, {"N", "NO", "O", "SO", "S", "SW", "W", "NW"}},
        LetterCase{"a file without the rows", nullptr, "8=Speed\r\n", {"N", "NO", "O", "SO", "S", "SW", "W", "NW"}},
        LetterCase{"a file with some rows", nullptr, "100=Nord\r\n102=Est\r\n107=  \r\n",
                   {"Nord", "NO", "Est", "SO", "S", "SW", "W", "NW"}},
        LetterCase{"the shipped English file", "English.lng", nullptr, {"N", "NE", "E", "SE", "S", "SW", "W", "NW"}},
        LetterCase{"the shipped German file", "German.lng", nullptr, {"N", "NO", "O", "SO", "S", "SW", "W", "NW"}}));

// The needle tip must coincide with the centre of the letter at index course / 45 modulo 8. 360
// wraps to north and -90 to west, so courses outside 0 to 360 are reduced rather than clamped.
TEST(Compass, NeedlePointsAtTheLetterOfTheCourse) {
    struct Case {
        const char* legend;
        double course;
        std::size_t letter;
    } cases[] = {
        {"0 straight up over N", 0, 0},  {"45 over NO", 45, 1},  {"90 to the right over O", 90, 2},
        {"135 over SO", 135, 3},         {"180 down over S", 180, 4}, {"225 towards SW", 225, 5},
        {"270 over W", 270, 6},          {"315 over NW", 315, 7}, {"360 is north again", 360, 0},
        {"-90 is west", -90, 6},
    };
    for (const auto& c : cases) {
        RecordingSurface box = designBox();
        const Drawing d = draw(box, c.course);
        const SurfaceOp& letter = d.letters[c.letter];
        const bool bold = letter.fontBold;
        const double tw = RecordingSurface::charWidth(9, bold) * static_cast<double>(letter.text.size());
        const double th = RecordingSurface::lineHeight(9);
        EXPECT_NEAR(d.needle[0].x2, letter.x1 + tw / 2, 1e-6) << c.legend;
        EXPECT_NEAR(d.needle[0].y2, letter.y1 + th / 2, 1e-6) << c.legend;
    }
}

// At course 30 all five needle lines share the tip. Their starts are the centre and two pairs at
// 33 and 66 from it (half and the full hub radius), lying on the line through the centre square to
// the course.
TEST(Compass, NeedleIsATriangleAcrossTheCentre) {
    RecordingSurface box = designBox();
    const Drawing d = draw(box, 30);
    const double c = 1177;
    const double dx = d.needle[0].x2 - c;
    const double dy = d.needle[0].y2 - c;
    // The distance of each start from the centre, in needle order.
    const double offsets[] = {0, 33, 33, 66, 66};
    for (std::size_t k = 0; k < 5; ++k) {
        const SurfaceOp& line = d.needle[k];
        EXPECT_EQ(line.x2, d.needle[0].x2) << "all lines end at the tip";
        EXPECT_EQ(line.y2, d.needle[0].y2);
        const double sx = line.x1 - c;
        const double sy = line.y1 - c;
        EXPECT_NEAR(std::hypot(sx, sy), offsets[k], 1e-9) << "start " << k;
        EXPECT_NEAR(sx * dx + sy * dy, 0, 1e-6) << "the base is square to the course, start " << k;
    }
    // The pairs lie on opposite sides.
    EXPECT_NEAR(d.needle[1].x1 + d.needle[2].x1, 2 * c, 1e-9);
    EXPECT_NEAR(d.needle[3].y1 + d.needle[4].y1, 2 * c, 1e-9);
}

// The cases fit cx / 1000 rounded to the nearest integer, with halves going to the even one: 500
// gives 0.5 and then 0, 1500 gives 2, 2500 gives 2 and 3500 gives 4. NaN and a value too large for
// an int give no width.
TEST(Compass, BaseLineWidthRoundsHalfToEven) {
    struct Case {
        double cx;
        int w0;
    } cases[] = {{499, 0}, {500, 0}, {1177, 1}, {1500, 2}, {2500, 2}, {3500, 4}};
    for (const auto& c : cases) EXPECT_EQ(compassTickWidth(c.cx), c.w0) << c.cx;
    EXPECT_EQ(compassTickWidth(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
    EXPECT_EQ(compassTickWidth(1e12), std::nullopt);
}

// At 900 wide, cx is 450 and compassTickWidth gives 0. The fine ticks keep the box's earlier width
// of 5, since RecordingSurface refuses widths below 1, while the main ticks take 0 + 2.
TEST(Compass, NarrowBoxKeepsTheLastWidthForFineTicks) {
    RecordingSurface box = designBox(900, 900);
    box.setLineWidth(5);
    const Drawing d = draw(box, 0);
    for (const SurfaceOp& tick : d.fine) EXPECT_EQ(tick.lineWidth, 5);
    for (const SurfaceOp& tick : d.main) EXPECT_EQ(tick.lineWidth, 2);
}

// Horizontal distances come from cx = 1500 and vertical ones from cy = 750. The tick length t =
// 1500 / 7 comes from cx alone, so the rose becomes an ellipse with equal tick lengths.
TEST(Compass, NonSquareBoxGivesAnEllipticalRose) {
    RecordingSurface box = designBox(3000, 1500);
    const Drawing d = draw(box, 0);
    const double t = 1500.0 / 7;
    // North tick: the vertical distance uses cy, the tick length still t from cx.
    EXPECT_NEAR(d.fine[0].x1, 1500, 1e-9);
    EXPECT_NEAR(d.fine[0].y1, 750 - (750 - t), 1e-9);
    // The outer end is 50 twips in from the top edge: 750 - 700.
    EXPECT_NEAR(d.fine[0].y2, 50, 1e-9);
    // East tick.
    EXPECT_NEAR(d.fine[6].x1, 1500 + (1500 - t), 1e-9);
    EXPECT_NEAR(d.fine[6].x2, 2950, 1e-9);
    EXPECT_NEAR(d.fine[6].y2, 750, 1e-9);
}

// Doubling the font doubles the letter inset from 198 to 396 and the hub radius from 66 to 132.
// The needle's outermost base points move out with the hub.
TEST(Compass, LargerFontMovesLettersInAndWidensHubAndNeedle) {
    RecordingSurface small = designBox(2355, 2355, 9);
    RecordingSurface large = designBox(2355, 2355, 18);
    const Drawing a = draw(small, 0);
    const Drawing b = draw(large, 0);
    // The tip now lies at 1008.857 - 396.
    EXPECT_NEAR(polar(b.needle[0].x2, b.needle[0].y2, 1177, 1177).radius, 1177 - 1177.0 / 7 - 396, 1e-9);
    EXPECT_EQ(b.hub.radius, 132);
    EXPECT_GT(b.needle[0].lineWidth, a.needle[0].lineWidth);
    EXPECT_NEAR(std::hypot(b.needle[4].x1 - 1177, b.needle[4].y1 - 1177), 132, 1e-9);
}

// A redraw request of 2 alone makes the compass due. Otherwise a speed sentence must have been
// seen in this pass with a speed above 0, so a standstill leaves the last course standing.
TEST(Compass, DrawnOnRedrawOrWhileMoving) {
    struct Case {
        const char* legend;
        int redraw, speedSeen, speed;
        bool due;
    } cases[] = {
        {"a redraw request", 2, 0, 0, true},
        {"moving with a speed in this pass", 0, 1, 12, true},
        {"at a standstill the last course stays", 0, 1, 0, false},
        {"no speed sentence in this pass", 0, 0, 50, false},
    };
    for (const auto& c : cases) {
        ReceiverState rs;
        rs.RedrawRequest = static_cast<Redraw>(c.redraw);
        rs.SpeedSeen = c.speedSeen;
        rs.Speed = static_cast<std::int16_t>(c.speed);
        EXPECT_EQ(compassDue(rs), c.due) << c.legend;
    }
}

// Only finite coordinates are required; how many operations these inputs produce is left open.
TEST(Compass, BadBoxesAndValuesNeverCrash) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* legend;
        double width, height, points, course;
    } cases[] = {
        {"a box of size 0", 0, 0, 9, 10},
        {"a huge box", 1e13, 1e13, 9, 10},
        {"a course that is not a number", 2355, 2355, 9, nan},
        {"a huge course", 2355, 2355, 9, 1e300},
        {"a font size that is not a number", 2355, 2355, nan, 10},
    };
    for (const auto& c : cases) {
        RecordingSurface box = designBox(c.width, c.height, c.points);
        // Uses the default letters and bypasses draw, so the 55-operation count is not checked
        // here.
        paintCompass(box, c.course);
        for (const SurfaceOp& op : box.ops)
            EXPECT_TRUE(std::isfinite(op.x1) && std::isfinite(op.y1) && std::isfinite(op.x2) && std::isfinite(op.y2))
                << c.legend;
    }
}

}  // namespace
