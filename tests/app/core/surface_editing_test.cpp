// Moving and resizing the instruments, the labels and the window with the mouse, and the
// format and surface menus, over a window without a screen.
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

// Tests the mouse editing of an instrument window against recording fakes instead of a screen:
// pressing, dragging and releasing on picture boxes, labels and the main window, plus the format
// and surface menu commands. The fixture builds one window of fixed twip geometry and records each
// control's starting proportions to the inner size in the session's table. Each test feeds Down,
// Move and Up events to acq.editing.controlMouse, or calls a menu click handler. It then reads
// back the control numbers, mouse pointers, pop-ups, the redraw log and the stored proportions.
// Editing acts as its own program shell and counts whole-window layouts, so a test can tell
// whether a drop triggered one.
class CountingEvents final : public EventPump {
public:
    // Counts calls so the font test can check that pending events were served before its dialog
    // opened.
    void serveEvents() override { ++served; }
    int served = 0;
};

class RecordingRedraw final : public LayoutRedraw {
public:
    // Each entry names the call and its box, so a test can compare the exact order, for example
    // "clear X" followed by "background X".
    void clearBox(std::string_view box) override { log.push_back("clear " + std::string(box)); }
    void drawBoxBackground(std::string_view box) override { log.push_back("background " + std::string(box)); }
    void redrawWindowBackground() override { log.push_back("window"); }
    std::vector<std::string> log;
};

// Registers itself as the program shell in the constructor, so the layout call made after a drop
// reaches the counter below.
class Editing : public Acquisition, public ProgramShell {
public:
    explicit Editing(Seams seams) : Acquisition(seams) { setShell(this); }
    int layouts = 0;

protected:
    // Counts layout passes: an unlocked box move while stopped gives 1; label drops, window drags
    // and locked drags give 0.
    void OrdneControls() override { ++layouts; }
};

// Inner client size in twips; stored proportions are this size divided by a position or size, for
// example 9000 / 3600 = 2.5 for a left edge at 3600.
constexpr double InnerWidth = 9000;
constexpr double InnerHeight = 7020;

class SurfaceEditingTest : public ::testing::Test,
                           protected test::ConductorFixture<Editing, RecordingWindow, CountingEvents> {
protected:
    // Texts 116 and 117 become the title and question of the layout-reset message box checked at
    // the end.
    SurfaceEditingTest()
        : ConductorFixture(Options().startAt(0).withTexts(
              {{116, MessagesColumn, "Reset"}, {117, MessagesColumn, "Reset the layout?"}})) {
        using namespace cmd::MTMaus;
        // Creates the four format-menu items so that tests can read back their enabled and checked
        // states.
        for (int item : {Font, FontColour, BackColour, Transparent}) window.addMenu(ctl::MTMaus, item, "x");
        window.addMenu(ctl::Menu, cmd::Menu::SurfaceMenu, "&Oberfl\xE4" "che");
        window.addMenu(ctl::MOber, cmd::MOber::Locked, "Oberfl\xE4" "che gesperrt");
        // The lock starts ticked, matching SurfaceUnlocked being false at the start of each test.
        window.setMenuChecked(ctl::MOber, cmd::MOber::Locked, true);
        window.addMenu(ctl::MOber, cmd::MOber::Reset, "Oberfl\xE4" "chen Reset...");

        // Outer size is the inner size plus 120 each way, so 9120 x 7140 at 1500, 1500, the
        // figures the window-drag cases clamp against.
        controls.addWindow(1500, 1500, InnerWidth + 120, InnerHeight + 120);
        controls.setInnerSize(InnerWidth, InnerHeight);
        // Boxes are given as left, top, width, height; the resize cases start from these design
        // sizes.
        controls.addPictureBox("Anzeige_Sats", 6000, 600, 2400, 2400);
        controls.addPictureBox("Anzeige_Hoehe", 300, 3300, 3300, 1200);
        controls.addPictureBox("Anzeige_Kompass", 3300, 300, 2000, 2000);
        controls.addPictureBox("Anzeige_Empfang", 300, 4800, 600, 1500);
        controls.addPictureBox("Anzeige_Tacho", 300, 300, 2800, 2800);
        // GPS_Hoehe keeps the default back style and is expected to show as transparent;
        // Geschwindigkeit is the only opaque label.
        controls.addLabel("GPS_Daten", 3825, 3465, 2460, 2505);
        controls.addLabel("GPS_Hoehe", 225, 3240, 435, 225);
        controls.addLabel("Geschwindigkeit", 5040, 90, 720, 285).backStyle = BackStyleOpaque;
        // Three boxes fit themselves to their image; a resize is expected to switch this off.
        for (const char* box : {"Anzeige_Sats", "Anzeige_Kompass", "Anzeige_Tacho"})
            controls.control(box).flags[FlagProperty::AutoSize] = true;

        acq.session.setWindowProperties(&controls);
        acq.session.setLayoutRedraw(&redraw);
        acq.editing.setFormatDialogs(&dialogs);
        // Desktop area used to keep a dragged window partly visible.
        acq.session.monitors.DesktopArea = MonitorArea{0, 0, 28800, 16200};
        // Set so that the reset test can see a confirmed reset clear it.
        acq.session.SaveLayoutOnExit = true;
        // Captures the starting proportions, so an untouched control already has a value, for
        // example GPS_Hoehe column 4 = 9000 / 225 = 40.
        takeProportions(controls, acq.session.proportions);
    }

    // Absent values read as -1 so that a missing property fails the comparison instead of
    // throwing.
    double number(std::string_view control, NumberProperty p) const { return controls.number(control, p).value_or(-1); }
    int pointer(std::string_view control) const { return controls.mousePointer(control).value_or(-1); }
    // Rows of the proportion table are addressed by the control's tab index; the column selects
    // which measure was stored.
    float stored(std::string_view control, int column) const {
        return acq.session.proportions.value(controls.tabIndexOf(control), column).value_or(-1);
    }

    // Press, one move with the buttons held and release, as the window reports them.
    void drag(std::string_view control, int button, float x0, float y0, float x1, float y1, int shift = 0) {
        acq.editing.controlMouse(control, {MouseAction::Down, button, shift, x0, y0});
        acq.editing.controlMouse(control, {MouseAction::Move, button, shift, x1, y1});
        // The release is reported at the end point, as a window would report it.
        acq.editing.controlMouse(control, {MouseAction::Up, button, shift, x1, y1});
    }
    // The lock command toggles, so a second call locks the surface again.
    void unlock() { acq.editing.MOber_Click(cmd::MOber::Locked); }

    RecordingControls controls;
    RecordingRedraw redraw;
    ScriptedDialogs dialogs;
};

// Table-driven: the expected pointer is 15 for a move, 8 for a resize and 0 when the press does
// nothing.
TEST_F(SurfaceEditingTest, APressOnABoxChoosesMoveOrResizeByButtonQuarterAndLock) {
    struct Case {
        const char* legend;
        const char* box;
        bool unlocked;
        int button;
        float x, y;
        int pointer;
        bool formatMenu;
    };
    // Kompass is 2000 x 2000, so its middle is at 1000: 900, 900 lies in the upper-left quarter
    // and moves, while 1100 in either axis resizes.
    const Case cases[] = {
        {"upper-left quarter moves", "Anzeige_Kompass", true, LeftButton, 900, 900, 15, false},
        {"right of the middle resizes", "Anzeige_Kompass", true, LeftButton, 1100, 900, 8, false},
        {"below the middle resizes", "Anzeige_Kompass", true, LeftButton, 900, 1100, 8, false},
        {"right button resizes from anywhere", "Anzeige_Kompass", true, RightButton, 100, 100, 8, false},
        {"signal bar moves from anywhere", "Anzeige_Empfang", true, LeftButton, 590, 1490, 15, false},
        {"signal bar right button resizes", "Anzeige_Empfang", true, RightButton, 10, 10, 8, false},
        {"locked: left does nothing", "Anzeige_Tacho", false, LeftButton, 100, 100, 0, false},
        {"locked: right opens the format menu", "Anzeige_Tacho", false, RightButton, 100, 100, 0, true},
        {"locked: right on the signal bar too", "Anzeige_Empfang", false, RightButton, 100, 100, 0, true},
        {"middle button does nothing", "Anzeige_Hoehe", true, MiddleButton, 100, 100, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        acq.editing.SurfaceUnlocked = c.unlocked;
        window.popUps.clear();
        // Reset the pointer so that each case reads only the pointer its own press sets.
        controls.setMousePointer(c.box, 0);
        acq.editing.controlMouse(c.box, {MouseAction::Down, c.button, 0, c.x, c.y});
        // Every case, even a locked or middle-button press, records the control and the press
        // point for a later move.
        EXPECT_EQ(acq.editing.CurrentControl, c.box);
        EXPECT_EQ(pointer(c.box), c.pointer);
        EXPECT_EQ(window.popUps, c.formatMenu ? std::vector<std::string>{"MFormat"} : std::vector<std::string>{});
        EXPECT_EQ(acq.editing.DragStartX, c.x);
        EXPECT_EQ(acq.editing.DragStartY, c.y);
    }
}

// The tick and the disabled background colour are set first, so the test shows which states the
// press rewrites and which it leaves alone.
TEST_F(SurfaceEditingTest, TheFormatMenuOfABoxOffersNoTransparencyAndKeepsItsTick) {
    window.setMenuChecked(ctl::MTMaus, cmd::MTMaus::Transparent, true);
    window.setMenuEnabled(ctl::MTMaus, cmd::MTMaus::BackColour, false);
    // The surface starts locked, so this right press opens the format menu.
    acq.editing.controlMouse("Anzeige_Sats", {MouseAction::Down, RightButton, 0, 10, 10});
    EXPECT_TRUE(window.menuEnabled(ctl::MTMaus, cmd::MTMaus::Font));
    EXPECT_TRUE(window.menuEnabled(ctl::MTMaus, cmd::MTMaus::FontColour));
    EXPECT_TRUE(window.menuEnabled(ctl::MTMaus, cmd::MTMaus::BackColour));
    EXPECT_FALSE(window.menuEnabled(ctl::MTMaus, cmd::MTMaus::Transparent));
    EXPECT_TRUE(window.menuChecked(ctl::MTMaus, cmd::MTMaus::Transparent));
}

// The grip stays under the pointer: the press at 100, 100 moved to 400, 250 shifts the box by 300,
// 150, from 3300, 300 to 3600, 450.
TEST_F(SurfaceEditingTest, MovingABoxKeepsTheGripUnderThePointerAndStoresItsPlace) {
    unlock();
    drag("Anzeige_Kompass", LeftButton, 100, 100, 400, 250);
    EXPECT_EQ(number("Anzeige_Kompass", NumberProperty::Left), 3600);
    EXPECT_EQ(number("Anzeige_Kompass", NumberProperty::Top), 450);
    EXPECT_EQ(number("Anzeige_Kompass", NumberProperty::Width), 2000) << "a move keeps the size";
    // Column 4 holds inner width / left = 9000 / 3600; column 3 holds inner height / top = 7020 /
    // 450.
    EXPECT_FLOAT_EQ(stored("Anzeige_Kompass", 4), static_cast<float>(InnerWidth / 3600));
    EXPECT_FLOAT_EQ(stored("Anzeige_Kompass", 3), static_cast<float>(InnerHeight / 450));
    EXPECT_EQ(pointer("Anzeige_Kompass"), 0);
    EXPECT_EQ(acq.layouts, 1) << "stopped: the whole window is laid out again";
    EXPECT_TRUE(redraw.log.empty()) << "a move does not clear the box";
}

// While acquiring, the left edge moves 300 + 100 = 400 and is stored as 9000 / 400 = 22.5, but no
// layout runs.
TEST_F(SurfaceEditingTest, WhileAcquisitionRunsADroppedBoxStaysWithoutALayout) {
    unlock();
    acq.rs.AcquisitionRunning = true;
    drag("Anzeige_Tacho", LeftButton, 100, 100, 200, 100);
    EXPECT_EQ(number("Anzeige_Tacho", NumberProperty::Left), 400);
    EXPECT_EQ(acq.layouts, 0);
    EXPECT_FLOAT_EQ(stored("Anzeige_Tacho", 4), static_cast<float>(InnerWidth / 400)) << "stored all the same";
    acq.rs.AcquisitionRunning = false;
    // The second drag starts from 400 and needs no check of place, only of the layout count.
    drag("Anzeige_Tacho", LeftButton, 100, 100, 200, 100);
    EXPECT_EQ(acq.layouts, 1) << "after Stop the next move lays out";
}

// Each box has its own rule for the height that follows a resize; Shift and Ctrl are read both at
// the press and during the move.
TEST_F(SurfaceEditingTest, ResizingFollowsEachBoxsHeightRule) {
    struct Case {
        const char* legend;
        const char* box;
        int button;
        int shiftAtPress, shiftWhileDragging;
        float dx, dy;
        double width, height;
        bool redrawn;
    };
    // Sizes at the press: Sats 2400 x 2400, Hoehe 3300 x 1200, Kompass 2000 x 2000,
    // Empfang 600 x 1500, Tacho 2800 x 2800 (pressed at 2000, 2000: the resize part).
    const Case cases[] = {
        {"dial stays square", "Anzeige_Tacho", LeftButton, 0, 0, 300, -900, 3100, 3100, true},
        {"dial with Shift follows the mouse", "Anzeige_Tacho", LeftButton, ShiftMask, ShiftMask, 300, -900, 3100, 1900,
         true},
        {"Shift only while dragging starts from the width", "Anzeige_Kompass", RightButton, 0, ShiftMask, 300, 450,
         2300, 2450, true},
        {"Shift with Ctrl is no Shift", "Anzeige_Kompass", RightButton, 0, ShiftMask | CtrlMask, 300, 450, 2300, 2300,
         true},
        {"sky view always starts from its width", "Anzeige_Sats", LeftButton, ShiftMask, ShiftMask, -400, 150, 2000,
         2550, true},
        {"profile is free", "Anzeige_Hoehe", LeftButton, 0, 0, 300, 450, 3600, 1650, true},
        {"profile with Shift at the press starts square", "Anzeige_Hoehe", LeftButton, ShiftMask, 0, 300, 450, 3600,
         3750, true},
        {"signal bar is free and not redrawn", "Anzeige_Empfang", RightButton, 0, 0, 300, 450, 900, 1950, false},
    };
    unlock();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        // A copy of the whole control is taken so that its design state can be restored after the
        // case.
        const auto before = controls.control(c.box);
        redraw.log.clear();
        // A press at 2000, 2000 lies past the middle of Tacho's 2800 square, so even the left
        // button resizes there.
        acq.editing.controlMouse(c.box, {MouseAction::Down, c.button, c.shiftAtPress, 2000, 2000});
        acq.editing.controlMouse(c.box, {MouseAction::Move, c.button, c.shiftWhileDragging, 2000 + c.dx, 2000 + c.dy});
        EXPECT_EQ(number(c.box, NumberProperty::Width), c.width);
        EXPECT_EQ(number(c.box, NumberProperty::Height), c.height);
        EXPECT_EQ(number(c.box, NumberProperty::Left), before.numbers.at(NumberProperty::Left)) << "a resize keeps the place";
        const std::vector<std::string> cleared{"clear " + std::string(c.box), "background " + std::string(c.box)};
        // A redrawn box is cleared and then its background drawn, in that order; the signal bar
        // gets neither.
        EXPECT_EQ(redraw.log, c.redrawn ? cleared : std::vector<std::string>{});
        acq.editing.controlMouse(c.box, {MouseAction::Up, c.button, 0, 2000 + c.dx, 2000 + c.dy});
        // Column 2 holds inner width / new width, for example 9000 / 3100 for the square dial.
        EXPECT_FLOAT_EQ(stored(c.box, 2), static_cast<float>(InnerWidth / c.width));
        controls.control(c.box) = before;  // the next case starts from the design size
    }
}

TEST_F(SurfaceEditingTest, AResizeSwitchesOffFittingToTheImage) {
    unlock();
    // A right-button drag of 300 resizes the sky view, which must clear its fit-to-image flag.
    drag("Anzeige_Sats", RightButton, 100, 100, 400, 400);
    EXPECT_EQ(controls.flag("Anzeige_Sats", FlagProperty::AutoSize), false);
}

// The first move gives width 3300 - 2500 = 800; the second would give -200 by -400 and is ignored
// as a whole, keeping 800 x 1200.
TEST_F(SurfaceEditingTest, ASizeBelowZeroIsRefusedAndTheLastValidSizeKept) {
    unlock();
    acq.editing.controlMouse("Anzeige_Hoehe", {MouseAction::Down, RightButton, 0, 3000, 1000});
    acq.editing.controlMouse("Anzeige_Hoehe", {MouseAction::Move, RightButton, 0, 500, 1000});
    acq.editing.controlMouse("Anzeige_Hoehe", {MouseAction::Move, RightButton, 0, -500, -600});
    EXPECT_EQ(number("Anzeige_Hoehe", NumberProperty::Width), 800);
    EXPECT_EQ(number("Anzeige_Hoehe", NumberProperty::Height), 1200);
}

TEST_F(SurfaceEditingTest, WithTheLockOnBoxesNeitherMoveNorResizeAndNothingIsStored) {
    const auto before = controls.control("Anzeige_Tacho");
    const ProportionTable proportions = acq.session.proportions;
    // The two drags press in the move quarter and in the resize part, so the lock is checked for
    // both actions.
    drag("Anzeige_Tacho", LeftButton, 100, 100, 900, 900);
    drag("Anzeige_Tacho", LeftButton, 2000, 2000, 2900, 2900);
    EXPECT_EQ(controls.control("Anzeige_Tacho"), before);
    EXPECT_EQ(acq.session.proportions.cells, proportions.cells);
    EXPECT_EQ(acq.layouts, 0);
}

// A release with no press before it, on a box and then on a label, must store nothing and lay
// nothing out.
TEST_F(SurfaceEditingTest, ReleasingWithoutADragStoresNothing) {
    unlock();
    const ProportionTable proportions = acq.session.proportions;
    acq.editing.controlMouse("Anzeige_Tacho", {MouseAction::Up, LeftButton, 0, 10, 10});
    acq.editing.CurrentControl.clear();
    acq.editing.controlMouse("GPS_Hoehe", {MouseAction::Up, LeftButton, 0, 10, 10});
    EXPECT_EQ(acq.session.proportions.cells, proportions.cells);
    EXPECT_EQ(acq.layouts, 0);
}

// A locked window is dragged by its background; a drag that would leave it fully off the desktop
// is clamped so that 100 twips remain visible.
TEST_F(SurfaceEditingTest, TheLockedWindowIsDraggedByItsBackgroundButKeptOnTheDesktop) {
    struct Case {
        const char* legend;
        float dx, dy;
        double left, top;
    };
    // The window is 9120 x 7140 at 1500, 1500 on a 28800 x 16200 desktop.
    const Case cases[] = {
        {"plain move", 300, -450, 1800, 1050},
        {"fully off to the left keeps 100 twips", -20000, 0, 100 - 9120, 1500},
        {"beyond the right edge comes back", 30000, 0, 28800 - 100, 1500},
        {"fully off the top keeps 100 twips", 0, -9000, 1500, 100 - 7140},
        {"beyond the bottom edge comes back", 0, 16000, 1500, 16200 - 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        // Each case starts from the same place, since the previous case moved the window.
        controls.setNumber(MainWindowName, NumberProperty::Left, 1500);
        controls.setNumber(MainWindowName, NumberProperty::Top, 1500);
        drag(MainWindowName, LeftButton, 500, 500, 500 + c.dx, 500 + c.dy);
        EXPECT_EQ(number(MainWindowName, NumberProperty::Left), c.left);
        EXPECT_EQ(number(MainWindowName, NumberProperty::Top), c.top);
        EXPECT_EQ(pointer(MainWindowName), 0);
    }
    EXPECT_EQ(acq.layouts, 0);
}

// The window does not move while unlocked or while maximized, nor when a move reports both buttons
// held.
TEST_F(SurfaceEditingTest, TheWindowStaysWhereItIsWhenUnlockedOrNotInItsNormalState) {
    unlock();
    drag(MainWindowName, LeftButton, 500, 500, 900, 900);
    EXPECT_EQ(number(MainWindowName, NumberProperty::Left), 1500);
    // The second toggle locks the surface again, so only the maximized state keeps the window in
    // place here.
    unlock();
    controls.setMainWindowState(WindowState::Maximized);
    drag(MainWindowName, LeftButton, 500, 500, 900, 900);
    EXPECT_EQ(number(MainWindowName, NumberProperty::Left), 1500);
    acq.editing.controlMouse(MainWindowName, {MouseAction::Down, LeftButton, 0, 500, 500});
    acq.editing.controlMouse(MainWindowName, {MouseAction::Move, LeftButton | RightButton, 0, 900, 900});
    EXPECT_EQ(number(MainWindowName, NumberProperty::Left), 1500) << "both buttons held";
}

TEST_F(SurfaceEditingTest, ARightClickOnTheBackgroundPopsUpTheSurfaceMenu) {
    // The callback stands in for the user picking the lock item while the pop-up is open.
    window.onPopUp = [this](std::string_view, int) { acq.menuCommand(ctl::MOber, cmd::MOber::Locked); };
    acq.editing.controlMouse(MainWindowName, {MouseAction::Down, RightButton, 0, 10, 10});
    EXPECT_EQ(window.popUps, std::vector<std::string>{"Menu(6)"});
    EXPECT_TRUE(acq.editing.SurfaceUnlocked) << "the lock command chosen from it";
    EXPECT_FALSE(window.menuChecked(ctl::MOber, cmd::MOber::Locked));
}

// The first drag runs locked: the label stays at 225 and its stored column 4 keeps its start
// value, 9000 / 225.
TEST_F(SurfaceEditingTest, LabelsMoveWithTheLeftButtonOnlyWhileUnlocked) {
    drag("GPS_Hoehe", LeftButton, 100, 100, 400, 160);
    EXPECT_EQ(number("GPS_Hoehe", NumberProperty::Left), 225) << "locked";
    EXPECT_FLOAT_EQ(stored("GPS_Hoehe", 4), static_cast<float>(InnerWidth / 225)) << "nothing stored";

    unlock();
    // Unlocked, the label moves by 300, 60 to 525, 3300 at its own size, and its new place is
    // stored.
    drag("GPS_Hoehe", LeftButton, 100, 100, 400, 160);
    EXPECT_EQ(number("GPS_Hoehe", NumberProperty::Left), 525);
    EXPECT_EQ(number("GPS_Hoehe", NumberProperty::Top), 3300);
    EXPECT_EQ(number("GPS_Hoehe", NumberProperty::Width), 435);
    EXPECT_FLOAT_EQ(stored("GPS_Hoehe", 4), static_cast<float>(InnerWidth / 525));
    EXPECT_EQ(pointer("GPS_Hoehe"), 0);
    EXPECT_EQ(acq.layouts, 0) << "a label's drop needs no layout";

    // A move with both buttons held leaves the label where the previous drag put it.
    acq.editing.controlMouse("GPS_Hoehe", {MouseAction::Down, LeftButton, 0, 100, 100});
    acq.editing.controlMouse("GPS_Hoehe", {MouseAction::Move, LeftButton | RightButton, 0, 400, 400});
    EXPECT_EQ(number("GPS_Hoehe", NumberProperty::Left), 525) << "both buttons neither move nor resize";
}

// A right press on a plain label opens the format menu even when unlocked; only an unlocked text
// block is resized instead.
TEST_F(SurfaceEditingTest, TheRightButtonOpensTheFormatMenuOrResizesATextBlock) {
    struct Case {
        const char* legend;
        const char* label;
        bool unlocked;
        bool formatMenu;
        int pointer;
    };
    const Case cases[] = {
        {"plain label, locked", "GPS_Hoehe", false, true, 0},
        {"plain label, unlocked", "GPS_Hoehe", true, true, 0},
        {"text block, locked", "GPS_Daten", false, true, 0},
        {"text block, unlocked: a resize", "GPS_Daten", true, false, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        acq.editing.SurfaceUnlocked = c.unlocked;
        window.popUps.clear();
        acq.editing.controlMouse(c.label, {MouseAction::Down, RightButton, 0, 50, 60});
        EXPECT_EQ(window.popUps, c.formatMenu ? std::vector<std::string>{"MFormat"} : std::vector<std::string>{});
        EXPECT_EQ(pointer(c.label), c.pointer);
        // The release ends each case, so the next press starts without a pending drag.
        acq.editing.controlMouse(c.label, {MouseAction::Up, RightButton, 0, 50, 60});
    }
}

// The text block grows from its bottom-right corner: 2460 + 300 = 2760 and 2505 - 300 = 2205, with
// its top-left corner fixed.
TEST_F(SurfaceEditingTest, ATextBlockResizesByItsBottomRightCornerButNotBelowAGrip) {
    unlock();
    drag("GPS_Daten", RightButton, 2400, 2400, 2700, 2100);
    EXPECT_EQ(number("GPS_Daten", NumberProperty::Left), 3825);
    EXPECT_EQ(number("GPS_Daten", NumberProperty::Top), 3465);
    EXPECT_EQ(number("GPS_Daten", NumberProperty::Width), 2760);
    EXPECT_EQ(number("GPS_Daten", NumberProperty::Height), 2205);
    // Column 1 holds inner height / height = 7020 / 2205.
    EXPECT_FLOAT_EQ(stored("GPS_Daten", 1), static_cast<float>(InnerHeight / 2205));

    // Shrinking by 3500 and 3000 would go below zero, so both sides stop at 120 twips.
    drag("GPS_Daten", RightButton, 2700, 2100, -800, -900);
    EXPECT_EQ(number("GPS_Daten", NumberProperty::Width), 120) << "stops short of nothing";
    EXPECT_EQ(number("GPS_Daten", NumberProperty::Height), 120);
}

// The menu tick mirrors the label's back style, and a background colour is offered only for an
// opaque label.
TEST_F(SurfaceEditingTest, TheFormatMenuShowsTheLabelsTransparency) {
    struct Case {
        const char* legend;
        const char* label;
        bool ticked;
        bool backgroundOffered;
    };
    const Case cases[] = {
        {"transparent label", "GPS_Hoehe", true, false},
        {"opaque label", "Geschwindigkeit", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        // Transparency is disabled before each press, so the test shows the press enabling it
        // again for a label.
        window.setMenuEnabled(ctl::MTMaus, cmd::MTMaus::Transparent, false);
        acq.editing.controlMouse(c.label, {MouseAction::Down, RightButton, 0, 10, 10});
        EXPECT_EQ(window.menuChecked(ctl::MTMaus, cmd::MTMaus::Transparent), c.ticked);
        EXPECT_EQ(window.menuEnabled(ctl::MTMaus, cmd::MTMaus::BackColour), c.backgroundOffered);
        EXPECT_TRUE(window.menuEnabled(ctl::MTMaus, cmd::MTMaus::Font));
        EXPECT_TRUE(window.menuEnabled(ctl::MTMaus, cmd::MTMaus::FontColour));
        EXPECT_TRUE(window.menuEnabled(ctl::MTMaus, cmd::MTMaus::Transparent));
    }
}

TEST_F(SurfaceEditingTest, TransparentTogglesTheBackgroundStyleOfTheControlClickedOn) {
    // Choosing Transparent from the pop-up flips the back style of the label that was pressed.
    window.onPopUp = [this](std::string_view, int) { acq.menuCommand(ctl::MTMaus, cmd::MTMaus::Transparent); };
    acq.editing.controlMouse("Geschwindigkeit", {MouseAction::Down, RightButton, 0, 10, 10});
    EXPECT_EQ(controls.backStyle("Geschwindigkeit"), BackStyleTransparent);
    EXPECT_EQ(acq.editing.CurrentControl, "Geschwindigkeit") << "kept for the next command";
    // The second pop-up flips it back, which shows the command toggles instead of only setting
    // transparency.
    acq.editing.controlMouse("Geschwindigkeit", {MouseAction::Down, RightButton, 0, 10, 10});
    EXPECT_EQ(controls.backStyle("Geschwindigkeit"), BackStyleOpaque);
}

TEST_F(SurfaceEditingTest, AChosenFontIsAppliedAndItsSizeKeptInProportionToTheWindow) {
    // The chosen font is answered by the scripted dialog; the dialog is expected to be preset from
    // the label's current font.
    const FontChoice chosen{"Liberation Serif", 20, true, true, false, true};
    dialogs.fontAnswers = {chosen};
    acq.editing.CurrentControl = "GPS_Hoehe";
    acq.editing.MTMaus_Click(cmd::MTMaus::Font);
    ASSERT_EQ(dialogs.fontPresets.size(), 1u);
    EXPECT_EQ(dialogs.fontPresets[0], (FontChoice{"Arial", 9.75, false, false, false, false}));
    EXPECT_EQ(controls.fontName("GPS_Hoehe"), "Liberation Serif");
    EXPECT_EQ(number("GPS_Hoehe", NumberProperty::FontSize), 20);
    EXPECT_EQ(controls.flag("GPS_Hoehe", FlagProperty::FontBold), true);
    EXPECT_EQ(controls.flag("GPS_Hoehe", FlagProperty::FontItalic), true);
    EXPECT_EQ(controls.flag("GPS_Hoehe", FlagProperty::FontUnderline), true);
    // Column 5 holds inner width / font size = 9000 / 20 = 450, so the text can be rescaled with
    // the window.
    EXPECT_FLOAT_EQ(stored("GPS_Hoehe", 5), 450) << "9000 twips inner width / 20 pt";
    // The font command clears the current control after it is done.
    EXPECT_EQ(acq.editing.CurrentControl, "");
    EXPECT_GE(events.served, 1) << "pending events are served before the dialog";
}

// The three commands run with no answers scripted, and the test expects the label to be left
// exactly as it was.
TEST_F(SurfaceEditingTest, ACancelledDialogKeepsFontAndColours) {
    controls.control("GPS_Hoehe").numbers[NumberProperty::FontSize] = 12;
    const auto before = controls.control("GPS_Hoehe");
    for (int command : {cmd::MTMaus::Font, cmd::MTMaus::FontColour, cmd::MTMaus::BackColour}) {
        acq.editing.CurrentControl = "GPS_Hoehe";
        acq.editing.MTMaus_Click(command);
    }
    EXPECT_EQ(controls.control("GPS_Hoehe"), before);
    // Two colour dialogs open, with the presets 0 and 0xFFFFFF in that order.
    EXPECT_EQ(dialogs.colourPresets, (std::vector<std::uint32_t>{0, 0xFFFFFF}));
    // Even without a change the font proportion is stored again: 9000 / 12 = 750.
    EXPECT_FLOAT_EQ(stored("GPS_Hoehe", 5), 750) << "recomputed from the unchanged size";
}

TEST_F(SurfaceEditingTest, RestylingABoxRedrawsItAtOnce) {
    struct Case {
        const char* legend;
        int command;
        bool chosen;
        bool running;
        bool drawn;
    };
    // Stopped the redraw pass draws, running (or paused) the conductor itself; the request is
    // done either way.
    using cmd::MTMaus::Font, cmd::MTMaus::FontColour, cmd::MTMaus::BackColour;
    const Case cases[] = {
        {"font, stopped", Font, true, false, true},
        {"font, running", Font, true, true, true},
        {"cancelled font asks no redraw", Font, false, true, false},
        {"font colour even when cancelled", FontColour, false, true, true},
        {"font colour, stopped", FontColour, true, false, true},
        {"background colour: the new background wipes the box", BackColour, true, true, true},
        {"cancelled background colour", BackColour, false, true, false},
    };
    // Only the signal bar has a drawing surface here; the provider returns null for every other
    // name.
    RecordingSurface bar(600, 1500, 20.25);
    struct OneBox : SurfaceProvider {
        DrawingSurface* box = nullptr;
        DrawingSurface* surface(const std::string& name) override { return name == "Anzeige_Empfang" ? box : nullptr; }
    } provider;
    provider.box = &bar;
    acq.setSurfaces(&provider);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        acq.rs.RedrawRequest = Redraw::None;
        acq.rs.AcquisitionRunning = c.running;
        bar.ops.clear();
        // One answer is queued per case: a chosen font or colour, or none for a cancel.
        if (c.command == Font) dialogs.fontAnswers = {c.chosen ? std::optional<FontChoice>(FontChoice{"Arial", 12})
                                                            : std::nullopt};
        else dialogs.colourAnswers = {c.chosen ? std::optional<std::uint32_t>(0x00FF00) : std::nullopt};
        acq.editing.CurrentControl = "Anzeige_Empfang";
        acq.editing.MTMaus_Click(c.command);
        EXPECT_EQ(acq.rs.RedrawRequest, Redraw::None);
        EXPECT_EQ(!bar.ops.empty(), c.drawn);
    }
    // Detach the provider before it goes out of scope at the end of the test.
    acq.setSurfaces(nullptr);
    // Both colours end up green because the chosen font-colour and background-colour cases set
    // them.
    EXPECT_EQ(controls.colour("Anzeige_Empfang", ColourProperty::ForeColor), 0x00FF00u);
    EXPECT_EQ(controls.colour("Anzeige_Empfang", ColourProperty::BackColor), 0x00FF00u);
}

// The lock command toggles the flag and the menu tick together, and two clicks restore the locked
// state.
TEST_F(SurfaceEditingTest, TheLockReturnsAfterTwoClicks) {
    EXPECT_FALSE(acq.editing.SurfaceUnlocked);
    acq.editing.MOber_Click(cmd::MOber::Locked);
    EXPECT_TRUE(acq.editing.SurfaceUnlocked);
    EXPECT_FALSE(window.menuChecked(ctl::MOber, cmd::MOber::Locked));
    acq.editing.MOber_Click(cmd::MOber::Locked);
    EXPECT_FALSE(acq.editing.SurfaceUnlocked);
    EXPECT_TRUE(window.menuChecked(ctl::MOber, cmd::MOber::Locked));
}

// Answering No leaves the layout saved on exit; answering Yes only stops it being saved, with no
// change on screen.
TEST_F(SurfaceEditingTest, TheLayoutResetIsOnlyTakenWhenConfirmed) {
    boxes.answer = MsgAnswer::No;
    acq.editing.MOber_Click(cmd::MOber::Reset);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Reset");
    EXPECT_EQ(boxes.boxes[0].text, "Reset the layout?");
    EXPECT_EQ(boxes.boxes[0].icon, MsgIcon::Question);
    EXPECT_TRUE(acq.session.SaveLayoutOnExit);

    boxes.answer = MsgAnswer::Yes;
    acq.editing.MOber_Click(cmd::MOber::Reset);
    EXPECT_FALSE(acq.session.SaveLayoutOnExit);
    EXPECT_TRUE(controls.log.empty()) << "nothing changes on screen now";
}

// The hint matches the press rules: locked, boxes and labels give 0 and the window background
// gives 15 (move); unlocked, this reverses, with 8 right of a box's middle.
TEST_F(SurfaceEditingTest, ThePressHintTellsWhatALeftPressWouldDo) {
    EXPECT_EQ(acq.editing.pressPointer("Anzeige_Kompass", 100, 100), 0);
    EXPECT_EQ(acq.editing.pressPointer("GPS_Hoehe", 10, 10), 0);
    EXPECT_EQ(acq.editing.pressPointer(MainWindowName, 10, 10), 15);
    unlock();
    EXPECT_EQ(acq.editing.pressPointer("Anzeige_Kompass", 100, 100), 15);
    EXPECT_EQ(acq.editing.pressPointer("Anzeige_Kompass", 1500, 100), 8);
    EXPECT_EQ(acq.editing.pressPointer("GPS_Hoehe", 10, 10), 15);
    EXPECT_EQ(acq.editing.pressPointer(MainWindowName, 10, 10), 0);
}

}  // namespace
}  // namespace skyvane
