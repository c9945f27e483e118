/*
 * Tests the sky view in layers. skyViewGeometry derives the centre, radii, margin, disc size and
 * line width from the box and font. skyPosition and snrColour place and colour one satellite.
 * drawSkyView draws the background, two rings, the red zenith dot, an optional legend and then a
 * disc, an optional used-ring and a label per satellite. Skies come from a ReceiverState through
 * satellitesInView or are built directly from SkySatellite values, and drawnSky reads a drawing
 * back into discs and legend. Several tests also check the pen, fill and colour left in the box,
 * since the next drawing starts from them.
 */
#include "instruments/sky_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <limits>
#include <string>
#include <vector>

#include "instruments/recording_surface.h"

using namespace skyvane;

namespace {

using Kind = SurfaceOp::Kind;

// The design box: hw = hh = 1155 and a disc radius of 18 * 9.75 = 175.5, per the geometry table.
constexpr double kDesignSize = 2310;
constexpr double kDesignFont = 9.75;
constexpr Colour kWhite = rgb(255, 255, 255);
constexpr Colour kRed = rgb(255, 0, 0);
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using Sky = std::vector<SkySatellite>;

// The sky a receiver gives whose GPS table holds these rows in view (33 to 36 are SBAS).
Sky gpsTableSky(std::initializer_list<std::pair<int, SatelliteRow>> rows) {
    ReceiverState rs;
    for (const auto& [n, row] : rows) {
        rs.Satellites[n] = row;
        // Every row given is forced into view, so satellitesInView returns all of them.
        rs.Satellites[n].InView = 1;
    }
    return satellitesInView(rs);
}

// `count` satellites of one system, numbered from `first`, spread around the sky.
Sky satellitesOf(Gnss system, int first, int count, bool used = false) {
    Sky sky;
    for (int i = 0; i < count; ++i)
        sky.push_back({system, first + i, 20.0 + 5 * i, 25.0 * i + 10 * static_cast<int>(system), 38, used});
    return sky;
}

// Keeps the order given, which the label and legend expectations rely on.
Sky joined(std::initializer_list<Sky> parts) {
    Sky sky;
    for (const Sky& p : parts) sky.insert(sky.end(), p.begin(), p.end());
    return sky;
}

// What the drawing shows after the rings and the zenith: each disc with its ring and its
// label, and the texts printed before the first disc (the legend).
struct DrawnDisc {
    // The disc circle, its radius equal to the disc radius passed to drawnSky.
    SurfaceOp disc;
    // Set only for a satellite used in the fix; the label stays empty until a print follows.
    std::optional<SurfaceOp> ring;
    std::string label;
};
struct DrawnSky {
    std::vector<DrawnDisc> discs;
    std::vector<SurfaceOp> legend;
};

// Classifies each operation after the first four by kind and radius. A circle of the disc radius
// starts a disc, and any other circle after it is that disc's ring. A print after a disc is its
// label, and a print before any disc belongs to the legend. Anything else fails the test.
DrawnSky drawnSky(const RecordingSurface& box, double discRadius) {
    DrawnSky drawn;
    // Background, two rings and the zenith come first.
    for (std::size_t i = 4; i < box.ops.size(); ++i) {
        const SurfaceOp& o = box.ops[i];
        if (o.kind == Kind::Circle && o.radius == discRadius) drawn.discs.push_back({o, std::nullopt, ""});
        else if (o.kind == Kind::Circle && !drawn.discs.empty()) drawn.discs.back().ring = o;
        else if (o.kind == Kind::Print && !drawn.discs.empty()) drawn.discs.back().label = o.text;
        else if (o.kind == Kind::Print) drawn.legend.push_back(o);
        else ADD_FAILURE() << "unexpected operation " << static_cast<int>(o.kind) << " at " << i;
    }
    return drawn;
}

// The cases fit hw and hh as the integer part of half the size, R = min(hw, hh) - hw / 10, e = hw
// / 50, s = 18 * font, a horizon radius of R - e and an inner radius of (R - 2e) / 2. The line
// width is the integer part of hw / 1800. For the design box: 1155 - 115.5 = 1039.5, then 1039.5 -
// 23.1 = 1016.4, and (1039.5 - 46.2) / 2 = 496.65.
TEST(SkyViewGeometry, FromBoxSizeAndFont) {
    struct Case {
        const char* legend;
        double width, height, font;
        double hw, hh, R, e, s, inner, horizon;
        int lineWidth;
    } cases[] = {
        {"design box", 2310, 2310, 9.75, 1155, 1155, 1039.5, 23.1, 175.5, 496.65, 1016.4, 0},
        {"odd width: integer part of the half", 2311, 2311, 9.75, 1155, 1155, 1039.5, 23.1, 175.5, 496.65, 1016.4,
         0},
        {"taller than wide: R from the half width", 2310, 4000, 9.75, 1155, 2000, 1039.5, 23.1, 175.5, 496.65,
         1016.4, 0},
        {"wider than tall: R from the half height less a tenth of hw", 4000, 2310, 9.75, 2000, 1155, 955, 40, 175.5,
         437.5, 915, 1},
        {"twice 1800 twips of half width: width 2", 7200, 7200, 12, 3600, 3600, 3240, 72, 216, 1548, 3168, 2},
        {"box of size 0", 0, 0, 9.75, 0, 0, 0, 0, 175.5, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const SkyViewGeometry g = skyViewGeometry(c.width, c.height, c.font);
        EXPECT_DOUBLE_EQ(g.hw, c.hw) << c.legend;
        EXPECT_DOUBLE_EQ(g.hh, c.hh) << c.legend;
        EXPECT_DOUBLE_EQ(g.R, c.R) << c.legend;
        EXPECT_DOUBLE_EQ(g.e, c.e) << c.legend;
        EXPECT_DOUBLE_EQ(g.s, c.s) << c.legend;
        EXPECT_NEAR(g.innerRingRadius(), c.inner, 1e-9) << c.legend;
        EXPECT_NEAR(g.horizonRingRadius(), c.horizon, 1e-9) << c.legend;
        EXPECT_EQ(g.lineWidth, c.lineWidth) << c.legend;
    }
}

// The distance from the centre is horizon * (90 - elevation) / 90, and azimuth turns clockwise
// from north with y growing downwards. 45 degrees up in the north gives 1155 - 508.2 = 646.8, and
// -10 degrees lies 100 / 90 of the horizon radius out.
TEST(SkyViewGeometry, PositionByElevationAndAzimuth) {
    const SkyViewGeometry g = skyViewGeometry(kDesignSize, kDesignSize, kDesignFont);
    struct Case {
        const char* legend;
        double elevation, azimuth, x, y;
    } cases[] = {
        {"zenith is the centre", 90, 123, 1155, 1155},
        {"north on the horizon: straight up on the ring", 0, 0, 1155, 138.6},
        {"east: to the right", 0, 90, 2171.4, 1155},
        {"south: straight down", 0, 180, 1155, 2171.4},
        {"west: to the left", 0, 270, 138.6, 1155},
        {"45 degrees up in the north: halfway out", 45, 0, 1155, 646.8},
        {"below the horizon: outside the ring", -10, 0, 1155, 1155 - 1016.4 * 100 / 90},
        {"azimuth past a full turn", 0, 450, 2171.4, 1155},
    };
    for (const auto& c : cases) {
        const SurfacePoint p = skyPosition(g, c.elevation, c.azimuth);
        EXPECT_NEAR(p.x, c.x, 1e-6) << c.legend;
        EXPECT_NEAR(p.y, c.y, 1e-6) << c.legend;
    }
    // The inner ring stands for about 46 degrees of elevation, not 45.
    const double innerElevation = 90 - g.innerRingRadius() * 90 / g.horizonRingRadius();
    EXPECT_NEAR(innerElevation, 46.02, 0.01);
}

// The cases fit three bands, each channel 7.2 per dB and rounded. Up to 25, red = 7.2 * (snr +
// 10), so 20 gives 216 and 1 gives 79. Above 25 up to 35, red = green = 7.2 * snr, so 30 gives
// 216. Above 35, green = 7.2 * (snr - 15), so 40 gives 180 and 51 is capped at 255. Exactly 0 is
// grey, and results below 0 become 0.
TEST(SkyViewGeometry, SnrColours) {
    struct Case {
        const char* legend;
        double snr;
        Colour colour;
    } cases[] = {
        {"40: green", 40, rgb(0, 180, 0)},
        {"30: yellow", 30, rgb(216, 216, 0)},
        {"20: red", 20, rgb(216, 0, 0)},
        {"1: dark red", 1, rgb(79, 0, 0)},
        {"51: green capped at 255", 51, rgb(0, 255, 0)},
        {"99: still capped", 99, rgb(0, 255, 0)},
        {"exactly 0: grey, no value sent", 0, rgb(170, 170, 170)},
        {"35 is the top of yellow", 35, rgb(252, 252, 0)},
        {"just above 35 is green", 35.1, rgb(0, 145, 0)},
        {"25 is the top of red", 25, rgb(252, 0, 0)},
        {"just above 25 is yellow", 25.5, rgb(184, 184, 0)},
        {"below -10: no negative component", -20, rgb(0, 0, 0)},
        {"not a number", kNaN, rgb(0, 0, 0)},
    };
    for (const auto& c : cases) {
        const Colour got = snrColour(c.snr);
        EXPECT_EQ(got, c.colour) << c.legend << ": got " << redOf(got) << "," << greenOf(got) << ","
                                 << blueOf(got);
    }
}

// Satellite 20 is known but out of view and must not appear. A GPS-table sky gets no legend, so
// the drawing holds nothing beyond the fixed parts and the discs.
TEST(SkyViewDrawing, DesignBoxStepsInOrder) {
    RecordingSurface box(kDesignSize, kDesignSize, kDesignFont);
    box.setBackgroundImage(true);
    box.setForeColor(rgb(10, 20, 30));
    ReceiverState rs;
    const std::pair<int, SatelliteRow> inView[] = {
        {36, {0, 0, 0}},     // grey, on the horizon in the north; an SBAS number
        {5, {90, 0, 40}},    // green, on the zenith
        {12, {0, 90, 30}},   // yellow, east on the horizon
    };
    for (const auto& [n, row] : inView) {
        rs.Satellites[n] = row;
        rs.Satellites[n].InView = 1;
    }
    rs.Satellites[20] = SatelliteRow{45, 180, 20};  // known but no longer in view
    drawSkyView(box, satellitesInView(rs));

    // 10 = background + 2 rings + zenith + 3 * (disc + label).
    ASSERT_EQ(box.ops.size(), 10u);
    const SurfaceOp& background = box.ops[0];
    EXPECT_EQ(background.kind, Kind::BackgroundImage);
    EXPECT_DOUBLE_EQ(background.x2, kDesignSize);
    EXPECT_DOUBLE_EQ(background.y2, kDesignSize);

    struct RingCase {
        const char* legend;
        std::size_t op;
        double radius;
        Colour outline;
        FillStyle fill;
    } rings[] = {
        {"inner ring", 1, 496.65, kWhite, FillStyle::Transparent},
        {"horizon ring", 2, 1016.4, kWhite, FillStyle::Transparent},
        {"zenith dot", 3, 23.1, kRed, FillStyle::Solid},
    };
    for (const auto& r : rings) {
        const SurfaceOp& o = box.ops[r.op];
        EXPECT_EQ(o.kind, Kind::Circle) << r.legend;
        EXPECT_DOUBLE_EQ(o.x1, 1155) << r.legend;
        EXPECT_DOUBLE_EQ(o.y1, 1155) << r.legend;
        EXPECT_NEAR(o.radius, r.radius, 1e-9) << r.legend;
        EXPECT_EQ(o.colour, r.outline) << r.legend;
        EXPECT_EQ(o.fillStyle, r.fill) << r.legend;
        // 1155 / 1800 is below 1: the width the box had stays.
        EXPECT_EQ(o.lineWidth, 1) << r.legend;
    }
    // The zenith is filled red, unlike the transparent rings.
    EXPECT_EQ(box.ops[3].fillColor, kRed);

    // Discs by increasing number, each followed by its bare number centred on it: the GPS
    // table's sky, SBAS number included, carries no letters and no legend.
    const double charWidth = RecordingSurface::charWidth(kDesignFont, false);
    const double lineHeight = RecordingSurface::lineHeight(kDesignFont);
    struct DiscCase {
        const char* number;
        double x, y;
        Colour colour;
    } discs[] = {
        {"5", 1155, 1155, rgb(0, 180, 0)},
        {"12", 2171.4, 1155, rgb(216, 216, 0)},
        {"36", 1155, 138.6, rgb(170, 170, 170)},
    };
    // Labels centre on their disc by subtracting half the text width and half the line height, and
    // keep the box's own fore colour.
    for (std::size_t i = 0; i < std::size(discs); ++i) {
        const auto& d = discs[i];
        const SurfaceOp& disc = box.ops[4 + 2 * i];
        const SurfaceOp& text = box.ops[5 + 2 * i];
        ASSERT_EQ(disc.kind, Kind::Circle) << d.number;
        EXPECT_NEAR(disc.x1, d.x, 1e-6) << d.number;
        EXPECT_NEAR(disc.y1, d.y, 1e-6) << d.number;
        EXPECT_DOUBLE_EQ(disc.radius, 175.5) << d.number;
        EXPECT_EQ(disc.colour, d.colour) << d.number;
        EXPECT_EQ(disc.fillColor, d.colour) << d.number;
        EXPECT_EQ(disc.fillStyle, FillStyle::Solid) << d.number;
        ASSERT_EQ(text.kind, Kind::Print) << d.number;
        EXPECT_EQ(text.text, d.number);
        const double tw = charWidth * static_cast<double>(std::string(d.number).size());
        EXPECT_NEAR(text.x1, d.x - tw / 2, 1e-6) << d.number;
        EXPECT_NEAR(text.y1, d.y - lineHeight / 2, 1e-6) << d.number;
        EXPECT_EQ(text.colour, rgb(10, 20, 30)) << d.number;
    }
}

// Satellites known only in the table or in OtherSatellites, but not in view, give an empty sky.
// Without an image the box is cleared, then come the rings, the zenith and a message whose 15
// characters set its width.
TEST(SkyViewDrawing, NoSatelliteInView) {
    RecordingSurface box(kDesignSize, kDesignSize, kDesignFont);
    ReceiverState rs;
    rs.Satellites[7] = SatelliteRow{30, 40, 45};  // known, not in view
    rs.OtherSatellites.findOrAdd(Gnss::Glonass, 72)->Row = SatelliteRow{30, 40, 45};
    drawSkyView(box, satellitesInView(rs));

    ASSERT_EQ(box.ops.size(), 5u);
    EXPECT_EQ(box.ops[0].kind, Kind::Clear) << "no background image: cleared";
    EXPECT_EQ(box.circles().size(), 3u) << "rings and zenith";
    const SurfaceOp& text = box.ops[4];
    ASSERT_EQ(text.kind, Kind::Print);
    EXPECT_EQ(text.text, "Kein GSV-Signal");
    const double tw = RecordingSurface::charWidth(kDesignFont, false) * 15;
    EXPECT_NEAR(text.x1, 1155 - tw / 2, 1e-9) << "centred";
    // The y is the centre less one full line height, not half.
    EXPECT_NEAR(text.y1, 1155 - RecordingSurface::lineHeight(kDesignFont), 1e-9) << "lower edge on the centre";
}

// The ring width is the integer part of hw / 1800 unless that is 0. hw 1155 keeps the earlier 3,
// hw 3600 gives 2 and hw 1800 gives 1 even over a wider pen.
TEST(SkyViewDrawing, RingWidthFromBoxOrKept) {
    struct Case {
        const char* legend;
        double size;
        int widthBefore, ringWidth;
    } cases[] = {
        {"design box keeps a width set earlier", kDesignSize, 3, 3},
        {"half width of 3600 gives 2", 7200, 1, 2},
        {"half width of 1800 gives 1 over an earlier 3", 3600, 3, 1},
    };
    for (const auto& c : cases) {
        RecordingSurface box(c.size, c.size, kDesignFont);
        box.setLineWidth(c.widthBefore);
        drawSkyView(box, Sky{});
        const auto circles = box.circles();
        ASSERT_GE(circles.size(), 2u) << c.legend;
        EXPECT_EQ(circles[0].lineWidth, c.ringWidth) << c.legend;
        EXPECT_EQ(circles[1].lineWidth, c.ringWidth) << c.legend;
        EXPECT_EQ(box.refused, 0) << c.legend << ": a width of 0 is never offered";
    }
}

// Satellite 3 carries the bad value, and satellite 4 a valid one at elevation 50. NaN and 1e300
// elevations lose satellite 3's disc and label. A 1e300 azimuth, a zero box and a flat box with
// negative radii still place it.
TEST(SkyViewDrawing, BadValuesAreSkippedNotFatal) {
    struct Case {
        const char* legend;
        double width, height;
        SatelliteRow row;
        std::size_t discsDrawn;
    } cases[] = {
        {"elevation not a number", kDesignSize, kDesignSize, {kNaN, 0, 40}, 1},
        {"azimuth not a number", kDesignSize, kDesignSize, {10, kNaN, 40}, 1},
        {"huge elevation", kDesignSize, kDesignSize, {1e300, 10, 40}, 1},
        {"huge azimuth", kDesignSize, kDesignSize, {10, 1e300, 40}, 2},
        {"box of size 0", 0, 0, {10, 20, 40}, 2},
        {"flat box: negative ring radii", 4000, 100, {10, 20, 40}, 2},
    };
    for (const auto& c : cases) {
        RecordingSurface box(c.width, c.height, kDesignFont);
        drawSkyView(box, gpsTableSky({{3, c.row}, {4, {50, 50, 30}}}));
        // Each disc is one circle after the zenith; a disc without a place is left out, and so
        // is its number, but the next satellite is drawn.
        std::size_t discs = 0;
        for (const SurfaceOp& o : box.circles())
            if (o.radius == 175.5) ++discs;
        EXPECT_EQ(discs, c.discsDrawn) << c.legend;
        EXPECT_EQ(box.texts().size(), c.discsDrawn) << c.legend;
        // Satellite 4 is drawn in every case, and last.
        EXPECT_EQ(box.texts().back().text, "4") << c.legend;
    }
}

// Numbers stay bare while the sky holds only the GPS table, SBAS numbers 33 to 36 included. Once
// any other system appears, every label gets its system letter, with SBAS taking S. Labels follow
// the order of the sky given.
TEST(SkyViewSystems, LettersOnceASystemBeyondTheGpsTableIsInView) {
    const double charWidth = RecordingSurface::charWidth(kDesignFont, false);
    struct Case {
        const char* legend;
        Sky sky;
        std::vector<std::string> labels;
    } cases[] = {
        {"the GPS table alone, SBAS number too: bare numbers", gpsTableSky({{5, {40, 10, 30}}, {33, {20, 200, 0}}}),
         {"5", "33"}},
        {"GLONASS beside it: every number lettered, SBAS as S",
         joined({gpsTableSky({{5, {40, 10, 30}}, {33, {20, 200, 0}}}), {{Gnss::Glonass, 72, 60, 300, 41}}}),
         {"G5", "S33", "R72"}},
        {"each system its letter",
         {{Gnss::Gps, 1, 10, 0, 30},
          {Gnss::Glonass, 65, 20, 60, 30},
          {Gnss::Galileo, 11, 30, 120, 30},
          {Gnss::BeiDou, 7, 40, 180, 30},
          {Gnss::Qzss, 193, 50, 240, 30},
          {Gnss::NavIC, 3, 60, 300, 30}},
         {"G1", "R65", "E11", "C7", "J193", "I3"}},
        {"GLONASS alone", {{Gnss::Glonass, 65, 20, 60, 30}, {Gnss::Glonass, 72, 50, 100, 0}}, {"R65", "R72"}},
    };
    for (const auto& c : cases) {
        RecordingSurface box(kDesignSize, kDesignSize, kDesignFont);
        drawSkyView(box, c.sky);
        const DrawnSky drawn = drawnSky(box, 175.5);
        ASSERT_EQ(drawn.discs.size(), c.labels.size()) << c.legend;
        for (std::size_t i = 0; i < c.labels.size(); ++i) {
            const DrawnDisc& d = drawn.discs[i];
            EXPECT_EQ(d.label, c.labels[i]) << c.legend;
            // A disc's colour depends only on its SNR, not on its system.
            EXPECT_EQ(d.disc.colour, snrColour(c.sky[i].Snr)) << c.legend << " " << c.labels[i];
        }
        // The lettered number is centred on its disc as a bare one is.
        const auto texts = box.texts();
        const SurfaceOp& last = texts.back();
        // Half the label's width from its left edge is the disc's x, whatever the label's length.
        EXPECT_NEAR(last.x1 + charWidth * static_cast<double>(last.text.size()) / 2, drawn.discs.back().disc.x1, 1e-6)
            << c.legend;
    }
}

// A satellite used in the fix gets a transparent ring after its disc at s + (outline / 2 + 1 +
// ring / 2) pixels of 15 twips: 175.5 + (0.5 + 1 + 1) * 15 for outline 1 and ring 2. The ring is
// one wider than the outline. It is white over the picture and the box's fore colour on a plain
// box.
TEST(SkyViewSystems, DiscsUsedInTheFixAreRinged) {
    constexpr Colour kFore = rgb(10, 20, 30);
    const Sky mixed = {
        {Gnss::Gps, 5, 90, 0, 40, true},
        {Gnss::Gps, 12, 0, 90, 30, false},
        {Gnss::Glonass, 72, 45, 180, 20, true},
    };
    struct Case {
        const char* legend;
        double size;
        bool image;
        Sky sky;
        std::vector<bool> ringed;
        Colour ringColour;
        int outline, ringWidth;
        double ringRadius;
    } cases[] = {
        {"nothing marked used (no GSA): no ring", kDesignSize, true, gpsTableSky({{5, {90, 0, 40}}, {12, {0, 90, 30}}}),
         {false, false}, 0, 1, 0, 0},
        // One pixel clear of the outline: 175.5 + (0.5 + 1 + 1) pixels.
        {"over the picture: rings in the sky's white", kDesignSize, true, mixed, {true, false, true}, kWhite, 1, 2,
         175.5 + 2.5 * 15},
        {"on a plain box: rings in its text colour", kDesignSize, false, mixed, {true, false, true}, kFore, 1, 2,
         175.5 + 2.5 * 15},
        {"a box wide enough for outlines of 2: rings of 3", 7200, true, mixed, {true, false, true}, kWhite, 2, 3,
         175.5 + (1 + 1 + 1.5) * 15},
    };
    for (const auto& c : cases) {
        RecordingSurface box(c.size, c.size, kDesignFont);
        box.setBackgroundImage(c.image);
        box.setForeColor(kFore);
        drawSkyView(box, c.sky);
        const DrawnSky drawn = drawnSky(box, 175.5);
        ASSERT_EQ(drawn.discs.size(), c.ringed.size()) << c.legend;
        for (std::size_t i = 0; i < c.ringed.size(); ++i) {
            const DrawnDisc& d = drawn.discs[i];
            ASSERT_EQ(d.ring.has_value(), c.ringed[i]) << c.legend << ": disc " << d.label;
            // Every disc, also the one after a ring, is filled and drawn in the box's outline.
            EXPECT_EQ(d.disc.fillStyle, FillStyle::Solid) << c.legend << ": disc " << d.label;
            // The outline is the box's width after the geometry: the default 1 kept in the design
            // box, or 2 from hw 3600.
            EXPECT_EQ(d.disc.lineWidth, c.outline) << c.legend << ": disc " << d.label;
            if (!d.ring) continue;
            EXPECT_EQ(d.ring->fillStyle, FillStyle::Transparent) << c.legend << ": a ring does not cover its disc";
            EXPECT_DOUBLE_EQ(d.ring->x1, d.disc.x1) << c.legend;
            EXPECT_DOUBLE_EQ(d.ring->y1, d.disc.y1) << c.legend;
            EXPECT_NEAR(d.ring->radius, c.ringRadius, 1e-9) << c.legend;
            EXPECT_EQ(d.ring->colour, c.ringColour) << c.legend;
            EXPECT_EQ(d.ring->lineWidth, c.ringWidth) << c.legend;
            EXPECT_FALSE(d.label.empty()) << c.legend << ": the number is printed over the ring's disc";
        }
        // The next drawing's rings find the pen and fill the discs leave.
        EXPECT_EQ(box.lineWidth(), c.outline) << c.legend;
        EXPECT_EQ(box.fillStyle(), FillStyle::Solid) << c.legend;
        EXPECT_EQ(box.foreColor(), kFore) << c.legend;
        // No width below 1 was asked for, neither for the outlines nor for the rings.
        EXPECT_EQ(box.refused, 0) << c.legend;
    }
}

// Only skies beyond the GPS table with more than one system get a legend. Entries give each
// system's letter and count in the order G, R, E, C, J, S. As room shrinks, the expected layout
// steps from one line top left (the 4000 boxes, margin 40), to two systems per line over the
// corners (design box, margin 23.1), to one system per corner (1200, margin 12), to none (900).
TEST(SkyViewSystems, LegendInTheCornersWhereItFits) {
    constexpr Colour kFore = rgb(10, 20, 30);
    const double charWidth = RecordingSurface::charWidth(kDesignFont, false);
    const double lineHeight = RecordingSurface::lineHeight(kDesignFont);
    const auto width = [&](const char* text) { return charWidth * static_cast<double>(std::string(text).size()); };
    // Five satellites: GPS 2, GLONASS 1, Galileo 1, BeiDou 1.
    const Sky fourSystems = joined({satellitesOf(Gnss::Gps, 1, 2), satellitesOf(Gnss::Glonass, 65, 1),
                                    satellitesOf(Gnss::Galileo, 11, 1), satellitesOf(Gnss::BeiDou, 7, 1)});
    // Fifty satellites, with two-digit counts for the first four systems, which need three corners
    // even in pairs.
    const Sky sixSystems = joined({satellitesOf(Gnss::Gps, 1, 12), satellitesOf(Gnss::Glonass, 65, 10),
                                   satellitesOf(Gnss::Galileo, 1, 11), satellitesOf(Gnss::BeiDou, 1, 12),
                                   satellitesOf(Gnss::Qzss, 193, 2), satellitesOf(Gnss::Sbas, 33, 3)});
    struct Entry {
        const char* text;
        double x, y;
    };
    struct Case {
        const char* legend;
        double width, height;
        bool image;
        Sky sky;
        std::vector<Entry> entries;
    } cases[] = {
        {"the GPS table with SBAS: one table, no legend", kDesignSize, kDesignSize, true,
         gpsTableSky({{5, {40, 10, 30}}, {33, {20, 200, 0}}}), {}},
        {"GLONASS alone: nothing to tell apart", kDesignSize, kDesignSize, true, satellitesOf(Gnss::Glonass, 65, 4), {}},
        {"four systems, design box: split over the top corners", kDesignSize, kDesignSize, true, fourSystems,
         {{"G 2 R 1", 23.1, 23.1}, {"E 1 C 1", 2310 - 23.1 - width("E 1 C 1"), 23.1}}},
        {"on a plain box in its text colour", kDesignSize, kDesignSize, false, fourSystems,
         {{"G 2 R 1", 23.1, 23.1}, {"E 1 C 1", 2310 - 23.1 - width("E 1 C 1"), 23.1}}},
        {"four systems, large box: one line top left", 4000, 4000, true, fourSystems, {{"G 2 R 1 E 1 C 1", 40, 40}}},
        {"four systems, wide box: one line top left", 4000, kDesignSize, true, fourSystems,
         {{"G 2 R 1 E 1 C 1", 40, 40}}},
        {"six systems of two-digit counts: all four corners", kDesignSize, kDesignSize, true, sixSystems,
         {{"G 12 R 10", 23.1, 23.1},
          {"E 11 C 12", 2310 - 23.1 - width("E 11 C 12"), 23.1},
          {"J 2 S 3", 23.1, 2310 - 23.1 - lineHeight}}},
        {"small box: one system a corner", 1200, 1200, true, fourSystems,
         {{"G 2", 12, 12}, {"R 1", 1200 - 12 - width("R 1"), 12}, {"E 1", 12, 1200 - 12 - lineHeight},
          {"C 1", 1200 - 12 - width("C 1"), 1200 - 12 - lineHeight}}},
        {"box too small even for that: no legend", 900, 900, true, fourSystems, {}},
    };
    for (const auto& c : cases) {
        RecordingSurface box(c.width, c.height, kDesignFont);
        box.setBackgroundImage(c.image);
        box.setForeColor(kFore);
        drawSkyView(box, c.sky);
        // Drawn before the discs, so a disc near the horizon covers the legend, not the reverse.
        const DrawnSky drawn = drawnSky(box, 175.5);
        EXPECT_EQ(drawn.discs.size(), c.sky.size()) << c.legend;
        ASSERT_EQ(drawn.legend.size(), c.entries.size()) << c.legend;
        // The geometry is recomputed here only to test each entry's clearance from the horizon
        // ring.
        const SkyViewGeometry g = skyViewGeometry(c.width, c.height, kDesignFont);
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            const SurfaceOp& o = drawn.legend[i];
            EXPECT_EQ(o.text, c.entries[i].text) << c.legend;
            EXPECT_NEAR(o.x1, c.entries[i].x, 1e-6) << c.legend << ": " << o.text;
            EXPECT_NEAR(o.y1, c.entries[i].y, 1e-6) << c.legend << ": " << o.text;
            // White over the picture, the box's fore colour on a plain box.
            EXPECT_EQ(o.colour, c.image ? kWhite : kFore) << c.legend << ": " << o.text;
            // Clear of the horizon ring: the text's nearest point to the centre lies outside it.
            const double dx = g.hw - std::clamp(g.hw, o.x1, o.x1 + charWidth * static_cast<double>(o.text.size()));
            // clamp picks the point of the text's box nearest to the centre on each axis, so the
            // hypot below is the text's least distance from the centre.
            const double dy = g.hh - std::clamp(g.hh, o.y1, o.y1 + lineHeight);
            EXPECT_GT(std::hypot(dx, dy), g.horizonRingRadius()) << c.legend << ": " << o.text;
        }
        EXPECT_EQ(box.foreColor(), kFore) << c.legend << ": the box's text colour is put back";
    }
}

}  // namespace
