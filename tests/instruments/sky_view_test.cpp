#include "instruments/sky_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "instruments/recording_surface.h"

using namespace skyvane;

namespace {

using Kind = SurfaceOp::Kind;

constexpr double kDesignSize = 2310;
constexpr double kDesignFont = 9.75;
constexpr Colour kWhite = rgb(255, 255, 255);
constexpr Colour kRed = rgb(255, 0, 0);
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

SatelliteTable satellitesInView(std::initializer_list<std::pair<int, SatelliteRow>> rows) {
    SatelliteTable table;
    for (const auto& [n, row] : rows) {
        table[n] = row;
        table[n].InView = 1;
    }
    return table;
}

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

TEST(SkyViewDrawing, DesignBoxStepsInOrder) {
    RecordingSurface box(kDesignSize, kDesignSize, kDesignFont);
    box.setBackgroundImage(true);
    box.setForeColor(rgb(10, 20, 30));
    SatelliteTable table = satellitesInView({
        {36, {0, 0, 0}},     // grey, on the horizon in the north
        {5, {90, 0, 40}},    // green, on the zenith
        {12, {0, 90, 30}},   // yellow, east on the horizon
    });
    table[20] = SatelliteRow{45, 180, 20};  // known but no longer in view
    drawSkyView(box, table);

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
    EXPECT_EQ(box.ops[3].fillColor, kRed);

    // Discs by increasing number, each followed by its number centred on it.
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

TEST(SkyViewDrawing, NoSatelliteInView) {
    RecordingSurface box(kDesignSize, kDesignSize, kDesignFont);
    SatelliteTable table;
    table[7] = SatelliteRow{30, 40, 45};  // known, not in view
    drawSkyView(box, table);

    ASSERT_EQ(box.ops.size(), 5u);
    EXPECT_EQ(box.ops[0].kind, Kind::Clear) << "no background image: cleared";
    EXPECT_EQ(box.circles().size(), 3u) << "rings and zenith";
    const SurfaceOp& text = box.ops[4];
    ASSERT_EQ(text.kind, Kind::Print);
    EXPECT_EQ(text.text, "Kein GSV-Signal");
    const double tw = RecordingSurface::charWidth(kDesignFont, false) * 15;
    EXPECT_NEAR(text.x1, 1155 - tw / 2, 1e-9) << "centred";
    EXPECT_NEAR(text.y1, 1155 - RecordingSurface::lineHeight(kDesignFont), 1e-9) << "lower edge on the centre";
}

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
        drawSkyView(box, SatelliteTable{});
        const auto circles = box.circles();
        ASSERT_GE(circles.size(), 2u) << c.legend;
        EXPECT_EQ(circles[0].lineWidth, c.ringWidth) << c.legend;
        EXPECT_EQ(circles[1].lineWidth, c.ringWidth) << c.legend;
        EXPECT_EQ(box.refused, 0) << c.legend << ": a width of 0 is never offered";
    }
}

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
        SatelliteTable table = satellitesInView({{3, c.row}, {4, {50, 50, 30}}});
        drawSkyView(box, table);
        // Each disc is one circle after the zenith; a disc without a place is left out, and so
        // is its number, but the next satellite is drawn.
        std::size_t discs = 0;
        for (const SurfaceOp& o : box.circles())
            if (o.radius == 175.5) ++discs;
        EXPECT_EQ(discs, c.discsDrawn) << c.legend;
        EXPECT_EQ(box.texts().size(), c.discsDrawn) << c.legend;
        EXPECT_EQ(box.texts().back().text, "4") << c.legend;
    }
}

}  // namespace
