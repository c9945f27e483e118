// The instruments drawn by the real surface into the designed window's picture boxes,
// checked at a few pixels that must carry a given colour.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <cmath>
#include <functional>
#include <limits>

#include "app/qt/window/gps_window.h"
#include "app/qt/window/painter_surface.h"
#include "app/qt/window/picture_box.h"
#include "instruments/anzeigen.h"

using namespace skyvane;

namespace {

// The per-channel tolerance absorbs antialiased edges; the default is 24 of 255.
bool near(QColor got, QColor want, int tolerance = 24) {
    return std::abs(got.red() - want.red()) <= tolerance && std::abs(got.green() - want.green()) <= tolerance &&
           std::abs(got.blue() - want.blue()) <= tolerance;
}

// Twips of the box to the pixel they fall in.
QPoint pixelAt(double xTwips, double yTwips) {
    // 15 twips make one pixel; e.g. 1447 twips gives pixel 96.
    return {static_cast<int>(std::floor(xTwips / 15)), static_cast<int>(std::floor(yTwips / 15))};
}

// Whether any pixel of the rectangle (in pixels) is close to the colour.
bool anyNear(const QImage& image, const QRect& area, QColor want, int tolerance = 40) {
    // Right and bottom edges are included, and points outside the image are skipped, so an area
    // may hang over the image border.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.rect().contains(x, y) && near(image.pixelColor(x, y), want, tolerance)) return true;
    return false;
}

// The window is created but never shown; the provider maps its picture boxes to drawing surfaces.
class RenderedInstruments : public ::testing::Test {
protected:
    // copy() takes a deep copy, so a later drawing does not change an image already taken.
    QImage canvasOf(const char* name) { return window.pictureBox(name)->canvas().copy(); }
    DrawingSurface& surface(const char* name) { return *boxes.surface(name); }

    GPSWindow window;
    PictureBoxSurfaces boxes{window};
    ReceiverState rs;
};

TEST_F(RenderedInstruments, SpeedometerHubNeedleAndNumbers) {
    TachoDarstellen(surface("Anzeige_Tacho"), rs, 100);
    const QImage image = canvasOf("Anzeige_Tacho");
    // 193 pixels are 2895 twips, so the centre used below, 1447, is half of that, rounded down.
    ASSERT_EQ(image.size(), QSize(193, 193));

    const QColor white(255, 255, 255);
    EXPECT_TRUE(near(image.pixelColor(pixelAt(1447, 1447)), white)) << "the hub at the centre";
    // Half-way along the needle at 100 km/h (4.7 rad, just left of straight up).
    const double r = 400;
    // The angle follows (135 + speed) / 50 radians, so 100 km/h gives 235 / 50 = 4.7; 400 twips
    // from the centre is about 27 pixels along the needle.
    EXPECT_TRUE(near(image.pixelColor(pixelAt(1447 + r * std::cos(4.7), 1447 + r * std::sin(4.7))), white));
    // The same distance on the opposite side holds no needle.
    EXPECT_FALSE(near(image.pixelColor(pixelAt(1447 - r * std::cos(4.7), 1447 + r)), white));
    // The number "100" stands inside the scale near the top.
    const QPoint label = pixelAt(1447 + 999.5 * std::cos(4.7), 1447 + 999.5 * std::sin(4.7));
    EXPECT_TRUE(anyNear(image, QRect(label - QPoint(12, 8), QSize(24, 16)), QColor(224, 224, 224)));
    // A dark-red limit mark at 50 km/h, at the outer end of the ticks.
    const double u = (135 + 50) / 50.0;
    EXPECT_TRUE(anyNear(image, QRect(pixelAt(1447 + 1300 * std::cos(u), 1447 + 1300 * std::sin(u)) - QPoint(1, 1),
                                     QSize(3, 3)),
                        QColor(128, 0, 0), 30));
}

TEST_F(RenderedInstruments, CompassHubNeedleAndNorth) {
    paintCompass(surface("Anzeige_Kompass"), 90);
    const QImage image = canvasOf("Anzeige_Kompass");
    // 157 pixels are 2355 twips, so the centre is 1177 twips; at heading 90 the needle runs
    // towards positive x.
    ASSERT_EQ(image.size(), QSize(157, 157));
    const QColor white(255, 255, 255);
    EXPECT_TRUE(near(image.pixelColor(pixelAt(1177, 1177)), white)) << "the hub";
    EXPECT_TRUE(near(image.pixelColor(pixelAt(1177 + 500, 1177)), white)) << "needle pointing east";
    EXPECT_FALSE(near(image.pixelColor(pixelAt(1177, 1177 - 500)), white)) << "nothing white to the north";
    // The bold "N" above the centre, in the red foreground colour.
    EXPECT_TRUE(anyNear(image, QRect(pixelAt(1177, 366) - QPoint(6, 6), QSize(12, 12)), QColor(255, 0, 0)));
}

TEST_F(RenderedInstruments, SignalBarColourAtItsFootAndBackgroundAboveIt) {
    paintSignalBar(surface("Anzeige_Empfang"), 6.0, "08", rgb(0, 255, 0));
    const QImage image = canvasOf("Anzeige_Empfang");
    // 37 by 119 pixels are 555 by 1785 twips.
    ASSERT_EQ(image.size(), QSize(37, 119));
    EXPECT_EQ(image.pixelColor(2, 117), QColor(0, 255, 0)) << "the bar at its foot";
    // Row 61 begins at 915 twips, below the bar top at 892; row 58 ends before 885 twips, above
    // it.
    EXPECT_EQ(image.pixelColor(2, 61), QColor(0, 255, 0)) << "just below its top at 892 twips";
    EXPECT_EQ(image.pixelColor(2, 58), QColor(0, 0, 64)) << "the background above it";
    // "8" in the foreground colour, its lower edge at nine tenths of the height.
    EXPECT_TRUE(anyNear(image, QRect(10, 78, 18, 29), QColor(255, 192, 128)));
    // Nine tenths of 119 pixels is about 107, so rows 108 and below must carry no text colour.
    EXPECT_FALSE(anyNear(image, QRect(0, 108, 37, 11), QColor(255, 192, 128), 10)) << "nothing below the text";
}

TEST_F(RenderedInstruments, MeasuresTextInTwipsOfTheBoxFont) {
    DrawingSurface& tacho = surface("Anzeige_Tacho");
    // Text is measured in twips of the box font while the scale is twips.
    const double one = tacho.textWidth("0");
    EXPECT_GT(one, 0);
    EXPECT_NEAR(tacho.textWidth("200"), 3 * one, 1e-6) << "digits have one width";
    // 11.25 pt is 15 px: a line is somewhat more than that.
    EXPECT_GE(tacho.textHeight("200"), 15 * 15);
    EXPECT_LE(tacho.textHeight("200"), 15 * 25);
    // In pixel scale the same text measures a fifteenth as much and the scale width is the box's
    // 193 pixels; the scale is set back to twips afterwards.
    tacho.setScaleMode(SurfaceScale::Pixels);
    EXPECT_NEAR(tacho.textWidth("200") * 15, 3 * one, 1e-6);
    EXPECT_EQ(tacho.scaleWidth(), 193);
    tacho.setScaleMode(SurfaceScale::Twips);
}

TEST_F(RenderedInstruments, SurfaceKeepsItsDrawingAndRefusesBadValues) {
    DrawingSurface& bar = surface("Anzeige_Empfang");
    bar.clear();
    EXPECT_TRUE(bar.setLineWidth(3));
    // A zero width is refused and the earlier width of 3 stays.
    EXPECT_FALSE(bar.setLineWidth(0));
    EXPECT_EQ(bar.lineWidth(), 3);
    // A red line at 300 twips falls on pixel row 20; with its 3-pixel width it also covers row 21.
    bar.line(0, 300, 555, 300, rgb(255, 0, 0));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each yellow call carries a NaN, an infinite, a negative or an extreme value; the check below
    // looks for yellow only in the top three pixel rows.
    bar.line(nan, 0, 1e300, 10, rgb(255, 255, 0));
    bar.filledRectangle(0, 0, std::numeric_limits<double>::infinity(), 10, rgb(255, 255, 0));
    bar.circle(100, 100, -5, rgb(255, 255, 0));
    bar.circle(100, 100, 1e200, rgb(255, 255, 0));
    bar.setScaleMode(SurfaceScale::Pixels);
    bar.circle(-9e6, -9e6, 9e6, rgb(255, 255, 0));
    bar.line(-9e6, -9e6, 9e6, -9e6, rgb(255, 255, 0));
    bar.setScaleMode(SurfaceScale::Twips);
    bar.setCurrentX(nan);
    bar.print("x");
    EXPECT_FALSE(bar.setFontSize(nan));
    EXPECT_FALSE(bar.setFontSize(0));

    QImage image = canvasOf("Anzeige_Empfang");
    EXPECT_TRUE(near(image.pixelColor(18, 20), QColor(255, 0, 0))) << "a 3-pixel line at 300 twips";
    EXPECT_TRUE(near(image.pixelColor(18, 21), QColor(255, 0, 0)));
    EXPECT_FALSE(anyNear(image, QRect(0, 0, 37, 3), QColor(255, 255, 0), 10)) << "refused statements drew nothing";

    // Clearing brings back the box's background colour, 0,0,64.
    bar.clear();
    image = canvasOf("Anzeige_Empfang");
    EXPECT_EQ(image.pixelColor(18, 20), QColor(0, 0, 64)) << "clearing wipes the drawing";
}

TEST_F(RenderedInstruments, EmptyBoxesNeverCrash) {
    // Every box is shrunk to zero size before drawing; the test passes if nothing crashes and the
    // surface reports width 0.
    for (const char* name : {"Anzeige_Tacho", "Anzeige_Kompass", "Anzeige_Empfang"}) window.pictureBox(name)->resize(0, 0);
    TachoDarstellen(surface("Anzeige_Tacho"), rs, 50);
    paintCompass(surface("Anzeige_Kompass"), 45);
    paintSignalBar(surface("Anzeige_Empfang"), 3, "05", rgb(255, 255, 0));
    EXPECT_EQ(surface("Anzeige_Tacho").width(), 0);
}

// Drawing serves no events: a call queued before an instrument draws runs only afterwards.
TEST_F(RenderedInstruments, DrawingLetsNoQueuedCallRun) {
    ProfileState profile;
    profile.MinAltitude = ProfileState::NoMinimum;
    // The profile is sampled for the current width of its box, so the profile drawing has data to
    // show.
    sampleProfile(profile, surface("Anzeige_Hoehe").width(), 300, 40, true, false);
    const LanguageTable texts;
    const struct {
        const char* instrument;
        std::function<void()> draw;
    } cases[] = {
        {"speedometer", [&] { TachoDarstellen(surface("Anzeige_Tacho"), rs, 100); }},
        {"compass", [&] { paintCompass(surface("Anzeige_Kompass"), 90); }},
        {"sky view", [&] { drawSkyView(surface("Anzeige_Sats"), {{Gnss::Gps, 5, 60, 40, 45, true}}); }},
        {"profile",
         [&] {
             HoehenprofilDarstellen(profile, ProfileEnv{surface("Anzeige_Hoehe"), window, texts});
             GeschwindigkeitsprofilDarstellen(profile, surface("Anzeige_Hoehe"));
         }},
        {"signal bar", [&] { paintSignalBar(surface("Anzeige_Empfang"), 6.0, "08", rgb(0, 255, 0)); }},
    };
    for (const auto& c : cases) {
        bool drawing = false;
        bool ran = false;
        // The call is queued before the drawing and records whether the drawing flag is set when
        // it runs; if a drawing served events, the call would run while drawing is true.
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                ran = true;
                EXPECT_FALSE(drawing) << c.instrument << " let a queued call run while it drew";
            },
            Qt::QueuedConnection);
        drawing = true;
        c.draw();
        drawing = false;
        // Delivers the queued call after the drawing, so ran must be true.
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(ran) << c.instrument << ": the call was queued";
    }
}

TEST_F(RenderedInstruments, ProviderKnowsOnlyPictureBoxes) {
    EXPECT_NE(boxes.surface("Anzeige_Sats"), nullptr);
    // The provider hands out the same surface for a name each time; labels and unknown names give
    // null.
    EXPECT_EQ(boxes.surface("Anzeige_Sats"), boxes.surface("Anzeige_Sats")) << "one surface per box";
    EXPECT_EQ(boxes.surface("GPS_Status"), nullptr) << "a label";
    EXPECT_EQ(boxes.surface("nothing"), nullptr);
}

}  // namespace
