// The real window, offscreen, resized by the user: its controls follow through the resize
// handler, as the program wires them.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/core/acquisition.h"
#include "app/qt/gps_window.h"
#include "app/qt/qt_seams.h"
#include "app/qt/window_layout_redraw.h"
#include "layout/proportions.h"
#include "link/scripted_serial_port.h"

namespace skyvane {
namespace {

// Makes the layout step a resize triggers run layoutAndRedraw, so each resize lays the real
// controls out.
class LayingOut : public Acquisition {
public:
    using Acquisition::Acquisition;
protected:
    void OrdneControls() override { layoutAndRedraw(); }
};

// Twips come from whole pixels: 15 twips each, and a little more where two are summed.
constexpr double PixelSlack = 31;

class WindowResizeTest : public ::testing::Test {
protected:
    // The window is shown and its events processed before the resize handler is set, so only the
    // tests' own resizes reach Form_Resize. The inner size is read from the shown window,
    // proportions are taken from it, and PlacementDone marks the window as already placed.
    WindowResizeTest() {
        acq.setWindowProperties(&window);
        acq.setLayoutRedraw(&redraw);
        // Gives the clock label text, so its size and right edge are those of a filled label.
        window.setCaption("Uhrzeit", "12:34:56");
        window.show();
        QApplication::processEvents();
        window.setResizeHandler([this] { acq.Form_Resize(); });
        innerWidth = number(MainWindowName, NumberProperty::ScaleWidth);
        innerHeight = number(MainWindowName, NumberProperty::ScaleHeight);
        takeProportions(window, acq.proportions);
        acq.LastScaleWidth = innerWidth;
        acq.LastScaleHeight = static_cast<std::int32_t>(innerHeight);
        acq.PlacementDone = true;
    }
    // acq is declared after window and so destroyed first; clearing the handler keeps the window
    // from calling into it afterwards.
    ~WindowResizeTest() override { window.setResizeHandler(nullptr); }
    double number(std::string_view control, NumberProperty property) const {
        return window.number(control, property).value_or(-1);
    }
    // The frame and the menu bar stay as they are, so the inner area grows by what the window grows.
    void growInnerBy(double width, double height) {
        // Twips become whole pixels at 15 each, truncated, so a growth below 15 twips changes
        // nothing.
        window.resize(window.width() + static_cast<int>(width / 15), window.height() + static_cast<int>(height / 15));
        QApplication::processEvents();
    }

    GPSWindow window;
    RecordingMessageBoxes boxes;
    VirtualClock clock;
    QtEventPump events;
    ScriptedSerialPort port;
    WindowLayoutRedraw redraw{window};
    LayingOut acq{Seams{window, boxes, clock, events, port}};
    double innerWidth = 0;
    double innerHeight = 0;
};

TEST_F(WindowResizeTest, DoublingTheWindowDoublesPlacesSizesAndFonts) {
    const double tachoLeft = number("Anzeige_Tacho", NumberProperty::Left);
    const double tachoWidth = number("Anzeige_Tacho", NumberProperty::Width);
    const double datenHeight = number("GPS_Daten", NumberProperty::Height);
    const double clockFont = number("Uhrzeit", NumberProperty::FontSize);
    const double clockRight = number("Uhrzeit", NumberProperty::Left) + number("Uhrzeit", NumberProperty::Width);

    growInnerBy(innerWidth, innerHeight);
    // Asserted first, because if the window did not reach twice the inner width none of the
    // following checks would mean anything.
    ASSERT_NEAR(number(MainWindowName, NumberProperty::ScaleWidth), 2 * innerWidth, PixelSlack);

    EXPECT_NEAR(number("Anzeige_Tacho", NumberProperty::Left), 2 * tachoLeft, PixelSlack);
    EXPECT_NEAR(number("Anzeige_Tacho", NumberProperty::Width), 2 * tachoWidth, PixelSlack);
    EXPECT_NEAR(number("GPS_Daten", NumberProperty::Height), 2 * datenHeight, PixelSlack);
    EXPECT_NEAR(number("Uhrzeit", NumberProperty::FontSize), 2 * clockFont, 0.5);
    EXPECT_NEAR(number("Uhrzeit", NumberProperty::Left) + number("Uhrzeit", NumberProperty::Width), 2 * clockRight,
                PixelSlack)
        << "the right-aligned clock keeps its right edge where the window puts it";
    EXPECT_EQ(number("Anzeige_Sats", NumberProperty::Width), number("Anzeige_Sats", NumberProperty::Height));
    EXPECT_TRUE(window.menuEnabled("Menu", 0));
    EXPECT_NEAR(acq.LastScaleWidth, 2 * innerWidth, PixelSlack);
}

TEST_F(WindowResizeTest, SkyViewStaysSquareInAWideWindow) {
    const double left = number("Anzeige_Sats", NumberProperty::Left);
    const double width = number("Anzeige_Sats", NumberProperty::Width);
    const double height = number("Anzeige_Sats", NumberProperty::Height);

    // Width only: the square's side follows the unchanged height and is centred in its stored
    // width, which doubled. Hence Left = 2 × left + (2 × width − height) / 2.
    growInnerBy(innerWidth, 0);
    EXPECT_EQ(number("Anzeige_Sats", NumberProperty::Width), number("Anzeige_Sats", NumberProperty::Height));
    EXPECT_NEAR(number("Anzeige_Sats", NumberProperty::Height), height, PixelSlack);
    EXPECT_NEAR(number("Anzeige_Sats", NumberProperty::Left), 2 * left + (2 * width - height) / 2, PixelSlack)
        << "centred in its stored width";
}

}  // namespace
}  // namespace skyvane
