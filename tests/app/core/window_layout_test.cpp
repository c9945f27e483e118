// The conductor's layout: Start / Stop is held off while the controls move, and the
// instruments are redrawn at once afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/acquisition.h"
#include "instruments/recording_surface.h"
#include "layout/proportions.h"
#include "seams/control_names.h"
#include "seams/menu_commands.h"
#include "support/conductor_fixture.h"

namespace skyvane {
namespace {

// Notes the state of Start / Stop whenever the layout lets events through.
class MenuWatchingEvents final : public EventPump {
public:
    // Only a reference to the window is kept, so the window must outlive this pump; the fixture
    // owns both.
    explicit MenuWatchingEvents(const RecordingWindow& window) : window_(window) {}
    void serveEvents() override {
        // Each call appends one entry, so the vector's length counts how often the layout let
        // events through, in call order.
        startStopEnabled.push_back(window_.menuEnabled(ctl::Menu, cmd::Menu::StartStop));
    }
    std::vector<bool> startStopEnabled;

private:
    const RecordingWindow& window_;
};

// Registering itself as the shell routes the session's OrdneControls calls back here, where they
// are counted and passed on to the session's layout and redraw.
class LayingOut : public Acquisition, public ProgramShell {
public:
    explicit LayingOut(Seams seams) : Acquisition(seams) { setShell(this); }
    int layouts = 0;

protected:
    // The count lets tests see whether Form_Resize reached the layout at all, since a skipped
    // resize leaves every control untouched.
    void OrdneControls() override {
        ++layouts;
        session.layoutAndRedraw();
    }
};

class WindowLayoutTest : public ::testing::Test,
                         protected test::ConductorFixture<LayingOut, RecordingWindow, MenuWatchingEvents> {
protected:
    // The outer window is 120 twips wider and taller than its 9360 by 7020 inner area. Proportions
    // are taken from this design, and the last scale is set to it with placement marked done, so
    // the first resize compares against the design size.
    WindowLayoutTest() : ConductorFixture(Options().startAt(0)) {
        window.addMenu(ctl::Menu, cmd::Menu::StartStop, "Start");
        controls.addWindow(0, 0, 9480, 7140);
        controls.setInnerSize(9360, 7020);
        controls.addPictureBox("Anzeige_Tacho", 300, 300, 3000, 3000);
        controls.addLabel("GPS_FIX", 600, 6600, 600, 240);
        acq.session.setWindowProperties(&controls);
        takeProportions(controls, acq.session.proportions);
        acq.session.LastScaleWidth = 9360;
        acq.session.LastScaleHeight = 7020;
        acq.session.PlacementDone = true;
    }
    // Only the outer size is set; the tests expect the inner area to follow at 120 twips less in
    // each direction.
    void resizeOuter(double width, double height) {
        controls.control(MainWindowName).numbers[NumberProperty::Width] = width;
        controls.control(MainWindowName).numbers[NumberProperty::Height] = height;
    }

    RecordingControls controls;
};

TEST_F(WindowLayoutTest, StartStopIsDisabledDuringTheLayoutAndEnabledAfter) {
    // An outer size of 18840 by 14160 leaves an inner area of 18720 by 14040, exactly double the
    // design, so the 3000-twip dial should become 6000 twips wide.
    resizeOuter(2 * 9360 + 120, 2 * 7020 + 120);
    acq.session.Form_Resize();
    ASSERT_EQ(acq.layouts, 1);
    // Two controls are laid out, so the pump runs three times: once before the layout starts and
    // once after each control.
    ASSERT_EQ(events.startStopEnabled.size(), 3u) << "once at the resize, once after each control";
    EXPECT_TRUE(events.startStopEnabled[0]) << "before the layout";
    EXPECT_FALSE(events.startStopEnabled[1]);
    EXPECT_FALSE(events.startStopEnabled[2]);
    EXPECT_TRUE(window.menuEnabled(ctl::Menu, cmd::Menu::StartStop));
    EXPECT_NEAR(controls.number("Anzeige_Tacho", NumberProperty::Width).value_or(0), 6000, 0.05);
    EXPECT_EQ(acq.session.LastScaleWidth, 2 * 9360);
    EXPECT_EQ(acq.session.LastScaleHeight, 2 * 7020);
    // Nothing may stay queued once the resize has been handled.
    EXPECT_EQ(acq.session.layoutPending(), 0);
}

// Whatever the acquisition does: no tick comes while paused, and a tick draws only what its
// sentence makes due.
TEST_F(WindowLayoutTest, InstrumentsAreRedrawnAtOnce) {
    RecordingSurface tacho(3000, 3000, 11.25);
    // Only the dial gets a surface; every other name gets nullptr, so only the speedometer can
    // record drawing.
    struct OneBox : SurfaceProvider {
        DrawingSurface* box = nullptr;
        DrawingSurface* surface(const std::string& name) override { return name == "Anzeige_Tacho" ? box : nullptr; }
    } provider;
    provider.box = &tacho;
    acq.setSurfaces(&provider);
    const struct {
        const char* legend;
        bool running, paused;
    } cases[] = {{"stopped: by the redraw pass", false, false}, {"running", true, false}, {"paused", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        acq.rs.AcquisitionRunning = c.running;
        acq.rs.Paused = c.paused;
        // Clearing the record gives each case a check of its own resize only.
        tacho.ops.clear();
        acq.session.Form_Resize();
        EXPECT_EQ(acq.rs.RedrawRequest, Redraw::None) << "the request is done";
        EXPECT_FALSE(tacho.ops.empty()) << "the speedometer was drawn";
    }
    // The provider and the surface are locals of this test, so they are unhooked before they go
    // out of scope.
    acq.setSurfaces(nullptr);
}

TEST_F(WindowLayoutTest, MinimisedOrTinyWindowLaysNothingOut) {
    struct Case {
        const char* legend;
        WindowState state;
        double outerWidth, outerHeight;
    };
    // Outer sizes of 320 and 270 leave inner sizes of 200 and 150 after the 120-twip frame.
    const std::vector<Case> cases{{"minimised", WindowState::Minimized, 4800, 3600},
                                  {"inner height 200", WindowState::Normal, 4800, 320},
                                  {"inner width 150", WindowState::Normal, 270, 3600}};
    for (const Case& c : cases) {
        controls.setMainWindowState(c.state);
        resizeOuter(c.outerWidth, c.outerHeight);
        acq.session.Form_Resize();
        // Each case must leave the designed state untouched: no layout call, the dial still 3000
        // twips wide, and the last scale width still 9360.
        EXPECT_EQ(acq.layouts, 0) << c.legend;
        EXPECT_EQ(controls.number("Anzeige_Tacho", NumberProperty::Width), 3000) << c.legend;
        EXPECT_EQ(acq.session.LastScaleWidth, 9360) << c.legend;
    }
}

}  // namespace
}  // namespace skyvane
