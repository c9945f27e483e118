// The sky view and the profile drawn by the real surface into the main window's picture boxes,
// checked on the pixels; and the double click on the profile box in the assembled program.
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/qt/skyvane_app.h"
#include "app/qt/window/gps_window.h"
#include "app/qt/window/painter_surface.h"
#include "app/qt/window/picture_box.h"
#include "instruments/altitude_profile.h"
#include "instruments/sky_view.h"

using namespace skyvane;

namespace {

struct Rgb {
    int r, g, b;
};

Rgb pixelAt(PictureBox& box, int x, int y) {
    const QColor c = box.canvas().pixelColor(x, y);
    return {c.red(), c.green(), c.blue()};
}

::testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 3) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got.r << "," << got.g << "," << got.b << " wanted " << want.r
                                         << "," << want.g << "," << want.b;
}

TEST(SkyViewRendered, DiscsInTheirSnrColours) {
    GPSWindow window;
    PictureBoxSurfaces surfaces(window);
    PictureBox& box = *window.pictureBox("Anzeige_Sats");
    DrawingSurface& surface = *surfaces.surface("Anzeige_Sats");
    ASSERT_EQ(box.width(), 154) << "the design's 2310 twips";

    drawSkyView(surface, {{Gnss::Gps, 5, 90, 0, 40}, {Gnss::Gps, 12, 45, 270, 30}, {Gnss::Gps, 20, 0, 180, 0}});

    // Eight pixels beside each disc's centre: inside the 11.7-pixel disc, clear of its number.
    struct Case {
        const char* legend;
        int x, y;
        Rgb colour;
    } cases[] = {
        {"SNR 40 on the zenith: green", 77 + 8, 77, {0, 180, 0}},
        {"SNR 40, the other side of its number", 77 - 8, 77, {0, 180, 0}},
        {"SNR 30 halfway up in the west: yellow", 43 - 8, 77, {216, 216, 0}},
        {"no SNR on the southern horizon: grey", 77 + 8, 145, {170, 170, 170}},
    };
    for (const auto& c : cases) EXPECT_TRUE(near(pixelAt(box, c.x, c.y), c.colour)) << c.legend;

    // The horizon ring crosses the vertical through the centre 1016.4 twips (67.8 pixels) up.
    bool ringFound = false;
    for (int y = 8; y <= 11; ++y) {
        const Rgb p = pixelAt(box, 77, y);
        ringFound = ringFound || (p.r > 150 && p.g > 150 && p.b > 150);
    }
    EXPECT_TRUE(ringFound) << "a white pixel where the horizon ring passes north";
}

TEST(SkyViewRendered, UsedRingAndLegendOverThePicture) {
    GPSWindow window;
    PictureBoxSurfaces surfaces(window);
    PictureBox& box = *window.pictureBox("Anzeige_Sats");
    DrawingSurface& surface = *surfaces.surface("Anzeige_Sats");

    // The top-left corner as the picture and the rings leave it, without a legend.
    drawSkyView(surface, {{Gnss::Gps, 5, 90, 0, 40}});
    const QImage cornerBare = box.canvas().copy(0, 0, 40, 14);

    // A used GPS satellite on the zenith beside a GLONASS one: a ring 14 pixels out (175.5
    // twips of disc and two and a half pixels), and "G 1 R 1" in the top-left corner.
    drawSkyView(surface, {{Gnss::Gps, 5, 90, 0, 40, true}, {Gnss::Glonass, 72, 0, 180, 30}});
    bool ringFound = false;
    for (int x = 77 + 12; x <= 77 + 16; ++x) {
        const Rgb p = pixelAt(box, x, 77);
        ringFound = ringFound || (p.r > 200 && p.g > 200 && p.b > 200);
    }
    EXPECT_TRUE(ringFound) << "a white ring east of the used disc";
    EXPECT_TRUE(near(pixelAt(box, 77 + 8, 77), {0, 180, 0})) << "the disc within keeps its colour";
    EXPECT_FALSE(box.canvas().copy(0, 0, 40, 14) == cornerBare) << "the legend in the top-left corner";
}

TEST(ProfileRendered, AreaCursorAndSpeedLine) {
    // Samples at 300 m and 100 km/h: each moves the cursor 101 twips; the area's top lies at
    // 1055 twips (70 pixels, k = 5), the speed line at 55 twips (4 pixels, k = 25).
    struct Probe {
        int x, y;
        Rgb colour;
        const char* what;
    };
    struct Case {
        const char* legend;
        int samples;
        std::int16_t cursor;
        std::vector<Probe> probes;
        int cursorColumn;  // where the cyan cursor line shows above the area; 0: covered
    } cases[] = {
        {"first sweep",
         10,
         1010,
         {{20, 120, {0, 255, 0}, "inside the area"},
          {20, 40, {0, 0, 0}, "above the area: the black image"},
          {120, 120, {0, 0, 0}, "right of the cursor: nothing yet"},
          {20, 4, {255, 0, 0}, "the speed line"}},
         // The speed line drops at the cursor in red and covers the cursor line.
         0},
        {"after the wrap",
         40,
         920,
         {{20, 120, {0, 255, 0}, "inside the new sweep's area"},
          {120, 120, {0, 255, 0}, "the previous sweep right of the cursor"},
          {120, 40, {0, 0, 0}, "above the area"}},
         61},
    };
    for (const auto& c : cases) {
        GPSWindow window;
        PictureBoxSurfaces surfaces(window);
        PictureBox& box = *window.pictureBox("Anzeige_Hoehe");
        ASSERT_EQ(box.width(), 208);
        ASSERT_EQ(box.height(), 172);
        LanguageTable texts;
        ProfileState state;
        state.MinAltitude = ProfileState::NoMinimum;
        DrawingSurface& surface = *surfaces.surface("Anzeige_Hoehe");
        for (int i = 0; i < c.samples; ++i) {
            sampleProfile(state, surface.width(), 300, 100, true, false);
            HoehenprofilDarstellen(state, ProfileEnv{surface, window, texts});
            GeschwindigkeitsprofilDarstellen(state, surface);
        }
        ASSERT_EQ(state.AltitudeCursor, c.cursor) << c.legend;

        for (const Probe& p : c.probes)
            EXPECT_TRUE(near(pixelAt(box, p.x, p.y), p.colour, 40)) << c.legend << ": " << p.what;
        if (c.cursorColumn != 0) {
            bool cyan = false;
            for (int x = c.cursorColumn - 1; x <= c.cursorColumn + 2; ++x) {
                const Rgb p = pixelAt(box, x, 40);
                cyan = cyan || (p.r < 100 && p.g > 150 && p.b > 150);
            }
            EXPECT_TRUE(cyan) << c.legend << ": the cursor line";
        }
    }
}

TEST(ProfileDoubleClick, EmptiesTheSweepAndKeepsTheValues) {
    SkyvaneApp app;
    app.profile.AltitudeCursor = 500;
    app.profile.AltitudeLength = 500;
    app.profile.SpeedCursor = 500;
    app.profile.SpeedLength = 500;
    app.profile.MinAltitude = 120;
    app.profile.MaxAltitude = 480;
    app.profile.MeanAltitude = 300;

    PictureBox* box = app.mainWindow().pictureBox("Anzeige_Hoehe");
    ASSERT_NE(box, nullptr);
    QTest::mouseDClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));

    EXPECT_EQ(app.profile.AltitudeCursor, 0);
    EXPECT_EQ(app.profile.AltitudeLength, 0);
    EXPECT_EQ(app.profile.SpeedCursor, 0);
    EXPECT_EQ(app.profile.SpeedLength, 0);
    EXPECT_EQ(app.profile.MinAltitude, 120);
    EXPECT_EQ(app.profile.MaxAltitude, 480);
    EXPECT_EQ(app.profile.MeanAltitude, 300);

    // The other boxes have no double click of their own.
    app.profile.AltitudeCursor = 7;
    QTest::mouseDClick(app.mainWindow().pictureBox("Anzeige_Sats"), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(app.profile.AltitudeCursor, 7);
}

}  // namespace
