// The real window's properties by design name, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <functional>
#include <string>

#include "app/qt/window/gps_window.h"
#include "app/qt/window/label.h"
#include "app/qt/window/picture_box.h"

namespace skyvane {
namespace {

// Every property of a control as `c` answers for it, on one line.
std::string allOf(const ControlProperties& c, std::string_view control) {
    // Each value, whether a number, flag, colour, style or pointer, is appended as " value", or as
    // " -" when it is missing, so every property keeps its place in the line. The line is used
    // only for comparison, with the window and with a model through the same interface.
    std::string all;
    const auto add = [&all](auto value) { all += value ? " " + std::to_string(*value) : std::string(" -"); };
    for (NumberProperty p : {NumberProperty::Left, NumberProperty::Top, NumberProperty::Width, NumberProperty::Height,
                             NumberProperty::FontSize, NumberProperty::ScaleWidth, NumberProperty::ScaleHeight})
        add(c.number(control, p));
    for (FlagProperty p : {FlagProperty::FontBold, FlagProperty::FontItalic, FlagProperty::FontStrikethru,
                           FlagProperty::FontUnderline, FlagProperty::AutoSize, FlagProperty::Visible,
                           FlagProperty::WordWrap})
        add(c.flag(control, p));
    add(c.colour(control, ColourProperty::ForeColor));
    add(c.colour(control, ColourProperty::BackColor));
    add(c.backStyle(control));
    add(c.mousePointer(control));
    return all + " " + c.fontName(control).value_or("-") + " state " +
           std::to_string(static_cast<int>(c.mainWindowState()));
}

class WindowProperties : public ::testing::Test {
protected:
    // A missing value reads as -1, so each test can compare a plain number.
    double number(std::string_view control, NumberProperty property) const {
        return window.number(control, property).value_or(-1);
    }
    GPSWindow window;
};

// Lists the controls in the window's own order. A name that is not a control, such as AblaufTimer,
// has the kind None. The tab index is a number, while the tag is read as text.
TEST_F(WindowProperties, ControlsInTheWindowsOrderWithTheirKinds) {
    const std::vector<std::string> expected{
        "Anzeige_Sats", "Anzeige_Hoehe", "Anzeige_Kompass", "Anzeige_Empfang", "Anzeige_Tacho",
        "Geschwindigkeit2", "RDS_Info", "Hoehenwerte", "GPS_FIX", "GPS_DGPS", "GPS_Hoehe",
        "GPS_Empfang", "Buffer", "GPS_Satelliten", "GPS_Status", "GPS_Lgrad", "GPS_Bgrad", "Uhrzeit",
        "GPS_Daten", "Geschwindigkeit", "Kilometer"};
    EXPECT_EQ(window.controlNames(), expected);
    EXPECT_EQ(window.kind("GPSWindow"), ControlKind::Window);
    EXPECT_EQ(window.kind("Anzeige_Tacho"), ControlKind::PictureBox);
    EXPECT_EQ(window.kind("Geschwindigkeit2"), ControlKind::Label);
    EXPECT_EQ(window.kind("AblaufTimer"), ControlKind::None);
    EXPECT_EQ(window.tabIndexOf("Uhrzeit"), 17);
    EXPECT_EQ(window.tagOf("Uhrzeit"), "17");
}

// Positions and sizes are in twips, font sizes in points, and colours as values. For example, 192
// is red 192 with green and blue 0.
TEST_F(WindowProperties, DesignedValuesInTwipsPointsAndColourValues) {
    EXPECT_EQ(number("Uhrzeit", NumberProperty::Left), 7380);
    EXPECT_EQ(number("Uhrzeit", NumberProperty::Top), 5940);
    EXPECT_EQ(number("Geschwindigkeit2", NumberProperty::Top), 2475) << "within the speedometer";
    EXPECT_EQ(number("Anzeige_Tacho", NumberProperty::Width), 2895);
    EXPECT_EQ(number("Anzeige_Tacho", NumberProperty::ScaleWidth), 2895);
    EXPECT_EQ(number("Uhrzeit", NumberProperty::FontSize), 18);
    EXPECT_EQ(window.fontName("GPS_Status"), "Lucida Console");
    EXPECT_EQ(window.flag("GPS_Status", FlagProperty::FontBold), true);
    EXPECT_EQ(window.colour("Uhrzeit", ColourProperty::ForeColor), 192u);
    EXPECT_EQ(window.colour("GPSWindow", ColourProperty::ForeColor), 0x00FFFFu);
    EXPECT_EQ(window.colour("Anzeige_Empfang", ColourProperty::BackColor), 0x400000u);
    EXPECT_EQ(window.backStyle("Geschwindigkeit"), BackStyleOpaque);
    EXPECT_EQ(window.alignment("Uhrzeit"), TextAlignment::Right);
    EXPECT_EQ(window.alignment("GPS_Status"), TextAlignment::Centre);
    EXPECT_EQ(window.alignment("GPS_Daten"), TextAlignment::Left);
    EXPECT_EQ(window.flag("GPS_Daten", FlagProperty::WordWrap), true);
    EXPECT_EQ(window.flag("GPS_Status", FlagProperty::AutoSize), true);
    EXPECT_EQ(window.flag("Geschwindigkeit2", FlagProperty::Visible), false);
    EXPECT_EQ(window.flag("Uhrzeit", FlagProperty::Visible), true) << "before the window is shown too";
    EXPECT_EQ(window.mainWindowState(), WindowState::Normal);
}

// Each property a control kind does not have reads as empty, and setting it returns false. The
// same holds for any property of an unknown name.
TEST_F(WindowProperties, PropertiesAControlLacks) {
    EXPECT_FALSE(window.backStyle("Anzeige_Tacho"));
    EXPECT_FALSE(window.setBackStyle("Anzeige_Tacho", BackStyleOpaque));
    EXPECT_FALSE(window.flag("GPSWindow", FlagProperty::AutoSize));
    EXPECT_FALSE(window.setFlag("GPSWindow", FlagProperty::AutoSize, true));
    EXPECT_FALSE(window.flag("Anzeige_Tacho", FlagProperty::WordWrap));
    EXPECT_FALSE(window.alignment("Anzeige_Tacho"));
    EXPECT_FALSE(window.number("Uhrzeit", NumberProperty::ScaleWidth));
    EXPECT_FALSE(window.setNumber("GPSWindow", NumberProperty::ScaleWidth, 9000));
    EXPECT_FALSE(window.number("Nothing", NumberProperty::Left));
    EXPECT_FALSE(window.setColour("Nothing", ColourProperty::ForeColor, 0));
    EXPECT_FALSE(window.fontName("Nothing"));
}

// The refused values are a negative width, a zero font size, a colour above 0xFFFFFF, back style 2
// and an empty font name. Afterwards the designed values still read back unchanged.
TEST_F(WindowProperties, RefusedValuesChangeNothing) {
    EXPECT_FALSE(window.setNumber("Uhrzeit", NumberProperty::Width, -15));
    EXPECT_FALSE(window.setNumber("Uhrzeit", NumberProperty::FontSize, 0));
    EXPECT_FALSE(window.setColour("Uhrzeit", ColourProperty::ForeColor, 0x1000000));
    EXPECT_FALSE(window.setBackStyle("Uhrzeit", 2));
    EXPECT_FALSE(window.setFontName("Uhrzeit", ""));
    EXPECT_EQ(number("Uhrzeit", NumberProperty::FontSize), 18);
    EXPECT_EQ(window.colour("Uhrzeit", ColourProperty::ForeColor), 192u);
    EXPECT_EQ(window.backStyle("Uhrzeit"), BackStyleTransparent);
    EXPECT_EQ(window.fontName("Uhrzeit"), "Arial");
}

TEST_F(WindowProperties, ChangesReachTheWidgets) {
    ASSERT_TRUE(window.setColour("Kilometer", ColourProperty::ForeColor, 0xFF0000));
    // The value 0xFF0000 is 255 × 65536, which is the blue part, so the label shows pure blue.
    EXPECT_EQ(window.label("Kilometer")->foreColor(), QColor(0, 0, 255));
    ASSERT_TRUE(window.setBackStyle("Kilometer", BackStyleOpaque));
    EXPECT_EQ(window.label("Kilometer")->backStyle(), BackOpaque);
    ASSERT_TRUE(window.setColour("Anzeige_Sats", ColourProperty::BackColor, 0x808080));
    EXPECT_EQ(window.pictureBox("Anzeige_Sats")->backColor(), QColor(128, 128, 128));
    ASSERT_TRUE(window.setFontName("Buffer", "DejaVu Sans"));
    ASSERT_TRUE(window.setFlag("Buffer", FlagProperty::FontItalic, true));
    ASSERT_TRUE(window.setNumber("Buffer", NumberProperty::FontSize, 13.5));
    EXPECT_EQ(window.label("Buffer")->font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_TRUE(window.label("Buffer")->font().italic());
    EXPECT_EQ(window.label("Buffer")->font().pointSizeF(), 13.5);
    ASSERT_TRUE(window.setNumber("Anzeige_Hoehe", NumberProperty::Left, 3615));
    // 3615 twips at 15 per pixel moves the box to x = 241, and the twip value reads back
    // unchanged.
    EXPECT_EQ(window.pictureBox("Anzeige_Hoehe")->x(), 241);
    EXPECT_EQ(number("Anzeige_Hoehe", NumberProperty::Left), 3615);
    // The state can be set and read back on a window that is not shown.
    window.setMainWindowState(WindowState::Maximized);
    EXPECT_EQ(window.mainWindowState(), WindowState::Maximized);
    window.setMainWindowState(WindowState::Minimized);
    EXPECT_EQ(window.mainWindowState(), WindowState::Minimized);
}

TEST_F(WindowProperties, TheInnerAreaFollowsTheSizeBeforeTheWindowIsShown) {
    // The difference between Height and ScaleHeight is taken before resizing, so the same
    // difference can be expected after it. Width has no such difference: ScaleWidth equals the
    // width that was set.
    const double menuBar = number("GPSWindow", NumberProperty::Height) - number("GPSWindow", NumberProperty::ScaleHeight);
    EXPECT_EQ(number("GPSWindow", NumberProperty::ScaleWidth), 9360);
    EXPECT_EQ(number("GPSWindow", NumberProperty::ScaleHeight), 7020);
    ASSERT_TRUE(window.setNumber("GPSWindow", NumberProperty::Width, 12000));
    ASSERT_TRUE(window.setNumber("GPSWindow", NumberProperty::Height, 9000));
    EXPECT_EQ(number("GPSWindow", NumberProperty::ScaleWidth), 12000);
    EXPECT_EQ(number("GPSWindow", NumberProperty::ScaleHeight), 9000 - menuBar);
    ASSERT_TRUE(window.setNumber("GPSWindow", NumberProperty::Left, 1500));
    // Setting Visible shows the window. The Left set before showing and the new inner width hold
    // afterwards.
    ASSERT_TRUE(window.setFlag("GPSWindow", FlagProperty::Visible, true));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(number("GPSWindow", NumberProperty::Left), 1500);
    EXPECT_EQ(number("GPSWindow", NumberProperty::ScaleWidth), 12000);
    EXPECT_EQ(window.flag("GPSWindow", FlagProperty::Visible), true);
}

// What changes on the window without the model asking: the user and the desktop, a caption the
// label fits itself to, a box's drawing.
TEST_F(WindowProperties, AModelOnTheWindowFollowsWhatChangesThereByItself) {
    // Each change is made straight on the window, around the model. After the events are served,
    // the window's line must differ from before, which proves the change touched a listed
    // property, and the model's line must equal the window's.
    ControlModel model;
    model.attachView(window);
    struct Change {
        const char* what;
        std::string_view control;
        std::function<void(GPSWindow&)> make;
    };
    const Change changes[] = {
        {"shown", "GPSWindow",
         [](GPSWindow& w) {
             w.show();
             // A fatal assertion inside this lambda returns only from the lambda, so the loop
             // still goes on to the comparisons.
             ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
         }},
        {"resized by the user", "GPSWindow", [](GPSWindow& w) { w.resize(700, 560); }},
        {"moved by the user", "GPSWindow", [](GPSWindow& w) { w.move(100, 80); }},
        {"maximized by the desktop", "GPSWindow", [](GPSWindow& w) { w.setWindowState(Qt::WindowMaximized); }},
        {"an auto-sized label given a longer caption", "GPS_Status",
         [](GPSWindow& w) { w.setCaption("GPS_Status", "a status much longer than designed"); }},
        {"a box's font set by its drawing", "Anzeige_Tacho",
         [](GPSWindow& w) {
             QFont font = w.pictureBox("Anzeige_Tacho")->font();
             font.setPointSizeF(20);
             font.setBold(true);
             w.pictureBox("Anzeige_Tacho")->setFont(font);
         }},
        {"a box's colour set by its drawing", "Anzeige_Tacho",
         [](GPSWindow& w) { w.pictureBox("Anzeige_Tacho")->setForeColor(QColor(1, 2, 3)); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const std::string before = allOf(window, change.control);
        change.make(window);
        // Lets queued notifications from the change reach the model before it is compared.
        QApplication::processEvents();
        EXPECT_NE(allOf(window, change.control), before);
        EXPECT_EQ(allOf(model, change.control), allOf(window, change.control));
    }
}

}  // namespace
}  // namespace skyvane
