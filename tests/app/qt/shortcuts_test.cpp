// Keys and double clicks on the real main window, offscreen, driving the conductor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QtTest/QTest>

#include "app/core/acquisition.h"
#include "app/qt/platform/qt_seams.h"
#include "app/qt/shortcuts.h"
#include "app/qt/window/gps_window.h"
#include "app/qt/window/label.h"
#include "app/qt/window/picture_box.h"
#include "seams/control_names.h"
#include "seams/menu_commands.h"
#include "support/conductor_fixture.h"

using namespace skyvane;

namespace {

// Replaces the conductor's link setup with a counted one, so the keys can be tested without a
// receiver. It registers itself as its own command steps.
class TestAcquisition : public Acquisition, public CommandSteps {
public:
    explicit TestAcquisition(Seams seams) : Acquisition(seams) { setCommandSteps(this); }
    // Counts the NMEA_INIT calls. Starting and then stopping with F2 is expected to set up the
    // link exactly once.
    int linkSetUps = 0;

protected:
    // Opens comm1 on port 1 directly and resets the run state to the clock's current tick. This
    // makes a start under F2 behave as if a link had been opened.
    void NMEA_INIT(Acquisition&) override {
        ++linkSetUps;
        comm1().setCommPort(1);
        comm1().open();
        rs.resetForLinkOpened(clock().tickCount());
    }
};

// The map address expected once LatDeg is 48.5 and LonDeg is 11.25, as the tests set them.
const std::string MapAt48_5_11_25 = "https://www.openstreetmap.org/?mlat=48.5&mlon=11.25#map=8/48.5/11.25";

class ShortcutsTest : public ::testing::Test,
                      protected test::ConductorFixture<TestAcquisition, GPSWindow, QtEventPump> {
protected:
    ShortcutsTest() : ConductorFixture(Options().startAt(50000).withPorts({1}).withMenuBar(test::MenuBar::Captions)) {
        // Sends the acquisition's open requests to the recording shell, so each one shows up in
        // shell.calls instead of being opened.
        acq.online.shell = &shell;
        // The shortcuts are connected before the window is shown. Waiting for exposure makes the
        // simulated keys and clicks reach a visible window.
        connectShortcuts(window, acq);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(&window, k, modifiers); }
    void doubleClick(QWidget* widget, QPoint at = {2, 2}) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    }
    bool running() const { return acq.rs.AcquisitionRunning; }
    // Lists the files or addresses handed to the shell, in call order.
    std::vector<std::string> opened() const {
        std::vector<std::string> files;
        for (const auto& call : shell.calls) files.push_back(call.file);
        return files;
    }

    RecordingShell shell;
};

TEST_F(ShortcutsTest, F2StartsAndStops) {
    key(Qt::Key_F2);
    EXPECT_TRUE(running());
    EXPECT_EQ(window.menuCaption(ctl::Menu, cmd::Menu::StartStop), "&Stop");
    key(Qt::Key_F2);
    EXPECT_FALSE(running());
    EXPECT_EQ(window.menuCaption(ctl::Menu, cmd::Menu::StartStop), "Start");
    EXPECT_EQ(acq.linkSetUps, 1);
}

// F2 goes through the Start/Stop menu item, so disabling that item keeps both the run and the link
// setup from happening.
TEST_F(ShortcutsTest, F2DoesNothingWhileItemZeroIsDisabled) {
    window.setMenuEnabled(ctl::Menu, cmd::Menu::StartStop, false);
    key(Qt::Key_F2);
    EXPECT_FALSE(running());
    EXPECT_EQ(acq.linkSetUps, 0);
}

// F3 is ignored while stopped and whenever Shift, Ctrl or Alt is held; with no modifier it toggles
// the pause.
TEST_F(ShortcutsTest, F3PausesOnlyWithoutModifiers) {
    key(Qt::Key_F3);
    EXPECT_FALSE(acq.rs.Paused) << "stopped: item 1 is disabled";

    // Starts the acquisition so that the pause item becomes usable.
    key(Qt::Key_F2);
    const struct {
        const char* legend;
        Qt::KeyboardModifiers modifiers;
    } held[] = {{"Shift", Qt::ShiftModifier}, {"Ctrl", Qt::ControlModifier}, {"Alt", Qt::AltModifier}};
    for (const auto& h : held) {
        key(Qt::Key_F3, h.modifiers);
        EXPECT_FALSE(acq.rs.Paused) << h.legend << " held";
    }
    key(Qt::Key_F3);
    EXPECT_TRUE(acq.rs.Paused);
    key(Qt::Key_F3);
    EXPECT_FALSE(acq.rs.Paused) << "continues";
}

TEST_F(ShortcutsTest, EscapeStopsOnlyARunningAcquisition) {
    key(Qt::Key_Escape);
    EXPECT_FALSE(running());
    EXPECT_EQ(acq.linkSetUps, 0) << "Escape while stopped does nothing";

    key(Qt::Key_F2);
    ASSERT_TRUE(running());
    key(Qt::Key_Escape);
    EXPECT_FALSE(running());
    EXPECT_EQ(window.menuCaption(ctl::Menu, cmd::Menu::StartStop), "Start");
}

// K does nothing until a position exists, and Shift does not change the address it opens.
TEST_F(ShortcutsTest, KOpensTheMapOnlyWithAPosition) {
    key(Qt::Key_K);
    EXPECT_TRUE(shell.calls.empty()) << "before any position";

    acq.rs.LatDeg = 48.5;
    acq.rs.LonDeg = 11.25;
    key(Qt::Key_K);
    key(Qt::Key_K, Qt::ShiftModifier);
    EXPECT_EQ(opened(), (std::vector<std::string>{MapAt48_5_11_25, MapAt48_5_11_25})) << "with or without Shift";
}

// The key press alone leaves the placement open; only the release completes it.
TEST_F(ShortcutsTest, KeyReleaseCompletesThePlacement) {
    QTest::keyPress(&window, Qt::Key_A);
    EXPECT_FALSE(acq.session.PlacementDone);
    QTest::keyRelease(&window, Qt::Key_A);
    EXPECT_TRUE(acq.session.PlacementDone);
}

TEST_F(ShortcutsTest, PositionLabelsOpenTheMap) {
    doubleClick(window.label("GPS_Bgrad"));
    EXPECT_TRUE(shell.calls.empty()) << "no position yet";

    acq.rs.LatDeg = 48.5;
    acq.rs.LonDeg = 11.25;
    doubleClick(window.label("GPS_Bgrad"));
    doubleClick(window.label("GPS_Lgrad"));
    EXPECT_EQ(opened(), (std::vector<std::string>{MapAt48_5_11_25, MapAt48_5_11_25}));
    // Double clicks on the labels are handled by the labels themselves, so they never reach the
    // background's maximise toggle.
    EXPECT_FALSE(window.isMaximized()) << "the labels' double clicks stay theirs";
}

TEST_F(ShortcutsTest, KilometerStartsTheOdometerAgain) {
    acq.rs.Odometer = 12.345;
    doubleClick(window.label("Kilometer"));
    EXPECT_EQ(acq.rs.Odometer, 0);
    // The caption shows the odometer restarted at 0 to three decimals, followed by the previous
    // 12.345 km to one decimal (12.3).
    EXPECT_EQ(window.caption("Kilometer"), "0.000 / 12.3 km");
}

TEST_F(ShortcutsTest, BackgroundTogglesMaximised) {
    QWidget* background = window.surface();
    // Scans a 5-pixel grid starting at 2,2 for a background point without a child control. It
    // returns -1,-1 when the whole surface is covered.
    const QPoint free = [&] {
        // Not at 0,0: QTest takes a null point for the widget's centre.
        for (int y = 2; y < background->height(); y += 5)
            for (int x = 2; x < background->width(); x += 5)
                if (!background->childAt(x, y)) return QPoint(x, y);
        return QPoint(-1, -1);
    }();
    ASSERT_NE(free, QPoint(-1, -1)) << "some background without a control";

    doubleClick(background, free);
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
    doubleClick(background, free);
    EXPECT_FALSE(window.windowState() & Qt::WindowMaximized);
}

TEST_F(ShortcutsTest, DoubleClicksOnOtherControlsLeaveTheWindowAlone) {
    acq.rs.LatDeg = 48.5;
    acq.rs.LonDeg = 11.25;
    const struct {
        const char* legend;
        QWidget* control;
    } cases[] = {
        {"RDS_Info does nothing", window.label("RDS_Info")},
        {"a label without an action of its own", window.label("Uhrzeit")},
        {"an instrument without one", window.pictureBox("Anzeige_Tacho")},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.control, nullptr) << c.legend;
        // Makes sure the control is visible so the double click reaches it. Each case must neither
        // maximise the window nor open anything.
        c.control->show();
        doubleClick(c.control);
        EXPECT_FALSE(window.windowState() & Qt::WindowMaximized) << c.legend;
        EXPECT_TRUE(shell.calls.empty()) << c.legend;
    }
}

}  // namespace
