// The real window, offscreen, resized by the user: its controls follow through the resize
// handler, as the program wires them.
#include <gtest/gtest.h>

#include "seams/control_names.h"
#include "seams/menu_commands.h"
#include "support/laid_out_window.h"

namespace skyvane {
namespace {

using WindowResizeTest = test::LaidOutWindowTest;
using test::PixelSlack;

// Each measure is read before the resize, so every check after it can compare against exactly
// twice its starting value.
TEST_F(WindowResizeTest, DoublingTheWindowDoublesPlacesSizesAndFonts) {
    const double tachoLeft = number("Anzeige_Tacho", NumberProperty::Left);
    const double tachoWidth = number("Anzeige_Tacho", NumberProperty::Width);
    const double datenHeight = number("GPS_Daten", NumberProperty::Height);
    const double clockFont = number("Uhrzeit", NumberProperty::FontSize);
    const double clockRight = number("Uhrzeit", NumberProperty::Left) + number("Uhrzeit", NumberProperty::Width);

    // Growing the inner area by its own width and height doubles it. The ASSERT ends the test if
    // the main window's scale width did not follow, because every later check presumes a factor of
    // two.
    growInnerBy(innerWidth, innerHeight);
    ASSERT_NEAR(number(MainWindowName, NumberProperty::ScaleWidth), 2 * innerWidth, PixelSlack);

    EXPECT_NEAR(number("Anzeige_Tacho", NumberProperty::Left), 2 * tachoLeft, PixelSlack);
    EXPECT_NEAR(number("Anzeige_Tacho", NumberProperty::Width), 2 * tachoWidth, PixelSlack);
    EXPECT_NEAR(number("GPS_Daten", NumberProperty::Height), 2 * datenHeight, PixelSlack);
    // Font sizes are compared with their own tolerance of half a point instead of PixelSlack.
    EXPECT_NEAR(number("Uhrzeit", NumberProperty::FontSize), 2 * clockFont, 0.5);
    // The right edge is summed from Left and Width because the clock is placed by that edge, not
    // by its left side.
    EXPECT_NEAR(number("Uhrzeit", NumberProperty::Left) + number("Uhrzeit", NumberProperty::Width), 2 * clockRight,
                PixelSlack)
        << "the right-aligned clock keeps its right edge where the window puts it";
    // The sky view must still be square after the resize.
    EXPECT_EQ(number("Anzeige_Sats", NumberProperty::Width), number("Anzeige_Sats", NumberProperty::Height));
    EXPECT_TRUE(window.menuEnabled(ctl::Menu, cmd::Menu::StartStop));
    // The resize handler must also record the new scale width in the session's LastScaleWidth.
    EXPECT_NEAR(acq.session.LastScaleWidth, 2 * innerWidth, PixelSlack);
}

TEST_F(WindowResizeTest, SkyViewStaysSquareInAWideWindow) {
    const double left = number("Anzeige_Sats", NumberProperty::Left);
    const double width = number("Anzeige_Sats", NumberProperty::Width);
    const double height = number("Anzeige_Sats", NumberProperty::Height);

    // Only the width grows, so the square sky view keeps its old height and cannot fill its
    // doubled stored width.
    growInnerBy(innerWidth, 0);
    EXPECT_EQ(number("Anzeige_Sats", NumberProperty::Width), number("Anzeige_Sats", NumberProperty::Height));
    EXPECT_NEAR(number("Anzeige_Sats", NumberProperty::Height), height, PixelSlack);
    // With left 10, width 100 and height 100 before the resize, the stored rectangle becomes left
    // 20 and width 200. Centring the 100-wide square in it gives 20 + (200 - 100) / 2 = 70.
    EXPECT_NEAR(number("Anzeige_Sats", NumberProperty::Left), 2 * left + (2 * width - height) / 2, PixelSlack)
        << "centred in its stored width";
}

}  // namespace
}  // namespace skyvane
