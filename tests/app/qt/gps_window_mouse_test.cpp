// The mouse on the window's surface: buttons reported per control in twips, the pointer
// shapes, the shape a press would give while hovering, and the menus popped up at the mouse.
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/qt/window/gps_window.h"
#include "app/qt/window/label.h"
#include "app/qt/window/picture_box.h"
#include "seams/menu_commands.h"
#include "seams/mouse.h"

namespace skyvane {
namespace {

// Gives the word that stands for each action in a report line; the "?" after the switch is reached
// only for a value outside the three named actions.
const char* actionName(MouseAction action) {
    switch (action) {
    case MouseAction::Down: return "Down";
    case MouseAction::Move: return "Move";
    case MouseAction::Up: return "Up";
    }
    return "?";
}

// "control Action button shift x y", positions in whole twips.
std::string describe(std::string_view control, MouseAction action, int button, int shift, float x,
                     float y) {
    // The positions are cut to whole numbers by static_cast<int>, which truncates toward zero, so
    // a negative twip value such as -3075 keeps its sign and loses only its fraction.
    return std::string(control) + " " + actionName(action) + " " + std::to_string(button) + " " +
           std::to_string(shift) + " " + std::to_string(static_cast<int>(x)) + " " +
           std::to_string(static_cast<int>(y));
}

// Counts the mouse events that reach a widget itself, after the application's filters.
class EventCounter : public QObject {
public:
    // Installs itself as the widget's event filter in the constructor, so the counter must be
    // declared where the widget already exists.
    explicit EventCounter(QWidget* watched) { watched->installEventFilter(this); }
    // Keyed by event type; reading seen[type] for a type never received inserts and yields 0,
    // which the tests rely on when expecting no events.
    std::map<QEvent::Type, int> seen;

protected:
    // Counts every event type the widget gets, not only mouse events; returning false lets each
    // event go on to the widget, so counting changes nothing about delivery.
    bool eventFilter(QObject*, QEvent* event) override {
        ++seen[event->type()];
        return false;
    }
};

// A shown window whose mouse handler writes down every report. The mouse goes through the
// window's platform window, as a real one does: Qt picks the widget under it and keeps a
// pressed button's events with the widget it went down on.
class WindowMouseTest : public ::testing::Test {
protected:
    // The label is shown before the window, so it appears together with the rest of the tree.
    // ASSERT_TRUE in SetUp stops the test before any event is sent to a window that never became
    // exposed.
    void SetUp() override {
        // Hidden by design; shown here to reach a label that lies inside a box.
        window.label("Geschwindigkeit2")->show();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Every report is kept as its describe() line, in arrival order, and is then passed to
        // onReport if a test set one. The list grows for the whole test unless a test clears it.
        window.setMouseHandler([this](std::string_view control, const MouseEvent& e) {
            reports.push_back(describe(control, e.action, e.button, e.shift, e.x, e.y));
            if (onReport) onReport(control, e);
        });
    }

    // The window's own name maps to the surface widget rather than the window itself, because that
    // is the widget that covers the background and takes its mouse events and pointer.
    QWidget* widgetOf(const std::string& control) const {
        return control == MainWindowName ? window.surface() : window.control(control);
    }
    // A point of a control in the coordinates of the window's platform window.
    QPoint at(QWidget* widget, QPoint local) const { return widget->mapTo(&window, local); }
    // Events are sent to this platform window, not to a widget, so Qt's own hit test and grab
    // decide which widget receives them.
    QWindow* handle() const { return window.windowHandle(); }

    // The widget serves only to turn its local point into a window point; which widget actually
    // gets the press is left to Qt.
    void press(QWidget* w, QPoint local, Qt::MouseButton button, Qt::KeyboardModifiers mods = {}) {
        QTest::mousePress(handle(), button, mods, at(w, local));
    }
    void moveTo(QWidget* w, QPoint local, Qt::KeyboardModifiers mods = {}) {
        // The window overload carries the buttons held and goes through Qt's own delivery.
        QTest::mouseEvent(QTest::MouseMove, handle(), Qt::NoButton, mods, at(w, local));
    }
    // As with press, the release is aimed at a window point; while a button is held, Qt's grab
    // keeps it with the widget the press went to.
    void release(QWidget* w, QPoint local, Qt::MouseButton button, Qt::KeyboardModifiers mods = {}) {
        QTest::mouseRelease(handle(), button, mods, at(w, local));
    }

    GPSWindow window;
    std::vector<std::string> reports;
    // An optional hook run after each report is recorded, so a test can act in the middle of a
    // gesture, as the drag test does by moving the label.
    std::function<void(std::string_view, const MouseEvent&)> onReport;
};

// A point on the surface where no control lies.
constexpr QPoint BackgroundPoint(610, 300);

// For each case: check that the point hits the control and nothing over it, then press, move by
// (4, 2) pixels and release, and expect exactly three reports. For example, Kilometer at (5, 4)
// gives "Down ... 75 60", then Move and Up at (9, 6), which reads "135 90".
TEST_F(WindowMouseTest, PressMoveAndReleaseAreReportedOnceForTheControlUnderTheMouse) {
    struct Case {
        const char* legend;
        std::string control;
        QPoint local;  // pixels inside the control
        Qt::MouseButton button;
        Qt::KeyboardModifiers mods;
        int expectedButton, expectedShift;
    };
    // The expected shift value combines masks the same way the modifiers combine, so Ctrl with Alt
    // is expected as CtrlMask | AltMask.
    const Case cases[] = {
        {"label, left", "Kilometer", {5, 4}, Qt::LeftButton, {}, LeftButton, 0},
        {"label, right with Shift", "GPS_Daten", {20, 30}, Qt::RightButton, Qt::ShiftModifier,
         RightButton, ShiftMask},
        {"picture box, left with Ctrl and Alt", "Anzeige_Kompass", {60, 40}, Qt::LeftButton,
         Qt::ControlModifier | Qt::AltModifier, LeftButton, CtrlMask | AltMask},
        {"label inside a picture box", "Geschwindigkeit2", {3, 2}, Qt::LeftButton, {}, LeftButton, 0},
        {"surface background, right", std::string(MainWindowName), BackgroundPoint,
         Qt::RightButton, {}, RightButton, 0},
        {"surface background, middle with Shift", std::string(MainWindowName), BackgroundPoint,
         Qt::MiddleButton, Qt::ShiftModifier, MiddleButton, ShiftMask},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        QWidget* widget = widgetOf(c.control);
        ASSERT_NE(widget, nullptr);
        // If another widget lay over the point, Qt would deliver the press there and the expected
        // reports would name the wrong control, so the case stops here instead.
        const QWidget* under = window.childAt(at(widget, c.local));
        ASSERT_EQ(under, widget) << "the point must lie on the control and on nothing above it";
        // Cleared per case so that earlier cases' reports do not count against this one.
        reports.clear();

        const QPoint moved = c.local + QPoint(4, 2);
        press(widget, c.local, c.button, c.mods);
        moveTo(widget, moved, c.mods);
        release(widget, moved, c.button, c.mods);

        // Pixels are turned into twips at 15 per pixel. For example, the GPS_Daten point (20, 30)
        // is expected as 300 450.
        auto expected = [&](MouseAction action, QPoint p) {
            return describe(c.control, action, c.expectedButton, c.expectedShift,
                            static_cast<float>(p.x() * 15), static_cast<float>(p.y() * 15));
        };
        // Exactly these: a press on a control is not reported for what lies beneath it too.
        EXPECT_EQ(reports, (std::vector<std::string>{expected(MouseAction::Down, c.local),
                                                     expected(MouseAction::Move, moved),
                                                     expected(MouseAction::Up, moved)}));
    }
}

// A move reports the sum of the buttons held: left (1) plus right (2) gives 3, and after the left
// is released the next move gives 2. An Up reports only the button released. At 15 twips per
// pixel, 10, 12 and 14 pixels read 150, 180 and 210.
TEST_F(WindowMouseTest, MovesReportEveryButtonHeld) {
    QWidget* box = window.control("Anzeige_Tacho");
    press(box, {10, 10}, Qt::LeftButton);
    press(box, {10, 10}, Qt::RightButton);
    moveTo(box, {12, 10});
    release(box, {12, 10}, Qt::LeftButton);
    moveTo(box, {14, 10});
    release(box, {14, 10}, Qt::RightButton);

    EXPECT_EQ(reports, (std::vector<std::string>{
                           "Anzeige_Tacho Down 1 0 150 150",
                           "Anzeige_Tacho Down 2 0 150 150",
                           "Anzeige_Tacho Move 3 0 180 150",
                           "Anzeige_Tacho Up 1 0 180 150",
                           "Anzeige_Tacho Move 2 0 210 150",
                           "Anzeige_Tacho Up 2 0 210 150",
                       }));
}

// The back button is not among the reported buttons, so none of its press, move or release
// produces a line. A move with no button held is not reported either. The press hint returns 0, so
// hovering only asks the hint and leaves no report.
TEST_F(WindowMouseTest, OtherButtonsAndHoveringAreNotReported) {
    QWidget* label = window.control("Kilometer");
    window.setPressHint([](std::string_view, float, float) { return 0; });
    press(label, {5, 4}, Qt::BackButton);
    moveTo(label, {6, 4});
    release(label, {6, 4}, Qt::BackButton);
    moveTo(label, {7, 4});
    EXPECT_TRUE(reports.empty());
}

// Trace: Down at label (5, 4) gives 75 60. The first move lands at label (15, 1), or 225 15, and
// the hook moves the label by ((225-75)/15, (15-60)/15) = (10, -3). The second move is then at
// label (-205, -93), or -3075 -1395, which moves the label by (-210, -97). The total is (-200,
// -100), and the release falls on (5, 4) again.
TEST_F(WindowMouseTest, DragStaysWithThePressedControlMeasuredFromWhereItIsNow) {
    // As the core does: the control follows the mouse by the distance from the grip point, so
    // the grip point stays under the pointer.
    QWidget* label = window.control("Kilometer");
    // Taken before any event, so the final check measures the whole drag.
    const QPoint start = label->pos();
    // The Down position in twips; it stays fixed for the whole drag while the label moves.
    float gripX = 0, gripY = 0;
    onReport = [&](std::string_view, const MouseEvent& e) {
        if (e.action == MouseAction::Down) {
            gripX = e.x;
            gripY = e.y;
        } else if (e.action == MouseAction::Move) {
            // Dividing by 15 turns twips back into pixels; the result is exact here because every
            // reported position is a whole pixel count times 15.
            label->move(label->pos() + QPoint(static_cast<int>((e.x - gripX) / 15),
                                              static_cast<int>((e.y - gripY) / 15)));
        }
    };
    const QPoint windowStart = at(label, {5, 4});
    // The QTest calls go straight to window points instead of moveTo, because the label moves
    // during the drag and points local to it would shift with it.
    QTest::mousePress(handle(), Qt::LeftButton, {}, windowStart);
    // The second step leaves the label's old place far behind; the grab keeps it the label's.
    QTest::mouseEvent(QTest::MouseMove, handle(), Qt::NoButton, {}, windowStart + QPoint(10, -3));
    QTest::mouseEvent(QTest::MouseMove, handle(), Qt::NoButton, {}, windowStart + QPoint(-200, -100));
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, windowStart + QPoint(-200, -100));

    EXPECT_EQ(reports, (std::vector<std::string>{
                           "Kilometer Down 1 0 75 60",
                           "Kilometer Move 1 0 225 15",
                           "Kilometer Move 1 0 -3075 -1395",
                           "Kilometer Up 1 0 75 60",
                       }));
    // The label has moved exactly as far as the pointer, so the grip point ended under the mouse.
    EXPECT_EQ(label->pos(), start + QPoint(-200, -100));
}

// The counts add up over both rounds. In the second round, with a handler set, the press, move and
// release counts on the label stay at their first-round values, and the surface's press count
// stays 1, so no reported event reaches either widget.
TEST_F(WindowMouseTest, ReportedEventsGoNoFurtherOthersAsBefore) {
    // The label does not take a press, so without a handler it reaches the surface beneath.
    QWidget* label = window.control("Kilometer");
    EventCounter onLabel(label), onSurface(window.surface());

    // With no handler, nothing is reported and the events take Qt's normal path, which is the
    // baseline the second round is compared against.
    window.setMouseHandler(nullptr);
    press(label, {5, 4}, Qt::LeftButton);
    release(label, {5, 4}, Qt::LeftButton);
    EXPECT_EQ(onLabel.seen[QEvent::MouseButtonPress], 1);
    EXPECT_EQ(onSurface.seen[QEvent::MouseButtonPress], 1);

    window.setMouseHandler([](std::string_view, const MouseEvent&) {});
    press(label, {5, 4}, Qt::LeftButton);
    moveTo(label, {6, 4});
    release(label, {6, 4}, Qt::LeftButton);
    EXPECT_EQ(onLabel.seen[QEvent::MouseButtonPress], 1);
    EXPECT_EQ(onLabel.seen[QEvent::MouseMove], 0);
    EXPECT_EQ(onLabel.seen[QEvent::MouseButtonRelease], 1);
    EXPECT_EQ(onSurface.seen[QEvent::MouseButtonPress], 1);
}

// Each control's double-click handler runs once, and neither double click reaches the surface. A
// double click on the background still does. A QTest double click arrives as press, release,
// double click and release, and the double click is not reported as a Down.
TEST_F(WindowMouseTest, DoubleClicksStillReachTheirHandlers) {
    int odometer = 0, profile = 0;
    window.label("Kilometer")->setDoubleClickHandler([&] { ++odometer; });
    window.pictureBox("Anzeige_Hoehe")->setDoubleClickHandler([&] { ++profile; });
    EventCounter onSurface(window.surface());

    // The label is double-clicked first, so its reports are the first three in the list.
    QTest::mouseDClick(handle(), Qt::LeftButton, {}, at(window.control("Kilometer"), {5, 4}));
    QTest::mouseDClick(handle(), Qt::LeftButton, {}, at(window.control("Anzeige_Hoehe"), {30, 30}));
    EXPECT_EQ(odometer, 1);
    EXPECT_EQ(profile, 1);
    EXPECT_EQ(onSurface.seen[QEvent::MouseButtonDblClick], 0);
    // The background's double click (the maximise shortcut) reaches the surface as before.
    QTest::mouseDClick(handle(), Qt::LeftButton, {}, at(window.surface(), BackgroundPoint));
    EXPECT_EQ(onSurface.seen[QEvent::MouseButtonDblClick], 1);

    // The second press arrives as the double click itself, which is no button report.
    ASSERT_GE(reports.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(reports.begin(), reports.begin() + 3),
              (std::vector<std::string>{"Kilometer Down 1 0 75 60", "Kilometer Up 1 0 75 60",
                                        "Kilometer Up 1 0 75 60"}));
}

// This window is never shown, so the pointer is kept and applied to the widget without any hover.
// Each control starts at 0; 15 and 8 give the listed shapes, 3 and 0 give the arrow, and -1 and 16
// are refused and leave the last kept value.
TEST(WindowMousePointer, KeptAsSetAndShownOnTheControlOrTheSurface) {
    GPSWindow window;
    struct Case {
        int pointer;
        Qt::CursorShape shape;
    };
    const Case cases[] = {{15, Qt::SizeAllCursor}, {8, Qt::SizeFDiagCursor}, {3, Qt::ArrowCursor},
                          {0, Qt::ArrowCursor}};
    // Each literal is copied into a std::string so that control + " " builds a string. The choice
    // of widget matches widgetOf in the fixture.
    for (const std::string control : {"Kilometer", "Anzeige_Tacho", "GPSWindow"}) {
        QWidget* shown = control == MainWindowName ? window.surface() : window.control(control);
        EXPECT_EQ(window.mousePointer(control), 0) << control;
        for (const Case& c : cases) {
            SCOPED_TRACE(control + " " + std::to_string(c.pointer));
            EXPECT_TRUE(window.setMousePointer(control, c.pointer));
            EXPECT_EQ(window.mousePointer(control), c.pointer);
            EXPECT_EQ(shown->cursor().shape(), c.shape);
        }
        // Set to 15 first, so a refused value that still changed something would show as a value
        // other than 15 or a shape other than SizeAll.
        window.setMousePointer(control, 15);
        EXPECT_FALSE(window.setMousePointer(control, -1));
        EXPECT_FALSE(window.setMousePointer(control, 16));
        EXPECT_EQ(window.mousePointer(control), 15) << control;
        EXPECT_EQ(shown->cursor().shape(), Qt::SizeAllCursor);
    }
    // An unknown name reads as nullopt, and setting it returns false.
    EXPECT_EQ(window.mousePointer("Nichts"), std::nullopt);
    EXPECT_FALSE(window.setMousePointer("Nichts", 15));
}

// Only the surface takes the window's pointer. The controls, including the label inside a box,
// still report the arrow.
TEST(WindowMousePointer, TheWindowsShapeIsNotTheControlsShape) {
    GPSWindow window;
    window.setMousePointer(MainWindowName, 15);
    EXPECT_EQ(window.control("Kilometer")->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(window.control("Anzeige_Tacho")->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(window.control("Geschwindigkeit2")->cursor().shape(), Qt::ArrowCursor);
}

// Each hover ask is logged as a Move line with button and shift 0 at the twip position. The answer
// is taken from hints, and 0 is returned for a control not in the map.
class PressHintTest : public WindowMouseTest {
protected:
    void SetUp() override {
        WindowMouseTest::SetUp();
        // Installed after the base SetUp, so the window is already shown and the mouse handler is
        // in place.
        window.setPressHint([this](std::string_view control, float x, float y) {
            asked.push_back(describe(control, MouseAction::Move, 0, 0, x, y));
            auto it = hints.find(std::string(control));
            return it == hints.end() ? 0 : it->second;
        });
    }
    Qt::CursorShape shape(const std::string& control) const { return widgetOf(control)->cursor().shape(); }

    std::map<std::string, int> hints;
    std::vector<std::string> asked;
};

// Each hover asks the hint exactly once, at the pointer's twip position. The shape follows the
// answer while the kept pointer stays 0. The last case hovers Kilometer again with hint 0 after
// hint 15 and expects the arrow back.
TEST_F(PressHintTest, HoveringShowsWhatAPressWouldDoAndKeepsThePointer) {
    struct Case {
        std::string control;
        QPoint local;
        int hint;
        Qt::CursorShape shape;
    };
    const Case cases[] = {
        {"Kilometer", {5, 4}, 15, Qt::SizeAllCursor},
        {"GPS_Daten", {150, 150}, 8, Qt::SizeFDiagCursor},
        {"Anzeige_Tacho", {20, 20}, 15, Qt::SizeAllCursor},
        {"Geschwindigkeit2", {2, 2}, 15, Qt::SizeAllCursor},
        {std::string(MainWindowName), BackgroundPoint, 15, Qt::SizeAllCursor},
        {"Kilometer", {6, 4}, 0, Qt::ArrowCursor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        // The same hit check as in the button test, so that the hint is asked for the intended
        // control.
        ASSERT_EQ(window.childAt(at(widgetOf(c.control), c.local)), widgetOf(c.control));
        // The hints persist across cases; the last Kilometer case overwrites the earlier 15 with
        // 0.
        hints[c.control] = c.hint;
        asked.clear();
        moveTo(widgetOf(c.control), c.local);
        EXPECT_EQ(asked, (std::vector<std::string>{describe(c.control, MouseAction::Move, 0, 0,
                                                            static_cast<float>(c.local.x() * 15),
                                                            static_cast<float>(c.local.y() * 15))}));
        // Asked once: the hover stops at the control and does not go on to what lies beneath.
        EXPECT_EQ(shape(c.control), c.shape);
        // The hint changes only the shown shape and is not stored as the control's pointer.
        EXPECT_EQ(window.mousePointer(c.control), 0);
    }
}

// A kept pointer of 8 wins over the hint of 15. Once it is set back to 0, the arrow shows at once
// and the hint's shape returns only on the next move. With a button held, a move leaves the arrow.
TEST_F(PressHintTest, AKeptPointerOrAHeldButtonKeepsTheShape) {
    hints["Kilometer"] = 15;
    QWidget* label = window.control("Kilometer");

    window.setMousePointer("Kilometer", 8);
    moveTo(label, {5, 4});
    EXPECT_EQ(shape("Kilometer"), Qt::SizeFDiagCursor);

    // Set back to the arrow, the arrow shows until the mouse moves again.
    window.setMousePointer("Kilometer", 0);
    EXPECT_EQ(shape("Kilometer"), Qt::ArrowCursor);
    moveTo(label, {6, 4});
    EXPECT_EQ(shape("Kilometer"), Qt::SizeAllCursor);

    // Set to 0 again, to take the shape from SizeAll back to the arrow before the press, so the
    // arrow after the move shows that no hint was applied.
    window.setMousePointer("Kilometer", 0);
    press(label, {6, 4}, Qt::LeftButton);
    moveTo(label, {7, 4});
    EXPECT_EQ(shape("Kilometer"), Qt::ArrowCursor) << "no hint while a button is held";
    release(label, {7, 4}, Qt::LeftButton);
}

// Closes the menu popped up next with `close`, after noting which menu it was and where.
struct PopUpWatch {
    // This stays null when no pop-up is active as the timer fires, which is what the unknown-menu
    // test checks.
    QMenu* menu = nullptr;
    QPoint at;
    QObject alive;  // a timer still pending when the watch ends is dropped with it
    void arm(std::function<void(QMenu*)> close) {
        // A zero-delay timer runs only when an event loop serves it. Here that is the loop running
        // while the menu is open inside popUpMenu, or qWait when no menu opened.
        QTimer::singleShot(0, &alive, [this, close = std::move(close)] {
            // Null when no pop-up is active or when the active pop-up is not a QMenu.
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            // The position is recorded before the menu is closed.
            at = menu->pos();
            close(menu);
        });
    }
};

// The defaulted == compares the array and then the index, which lets EXPECT_EQ compare vectors of
// clicks.
struct Click {
    std::string array;
    int index;
    bool operator==(const Click&) const = default;
};

// popUpMenu must return only after the chosen command's handler has run: the clicks are checked
// right after the call, with no further event processing.
TEST(WindowPopUpMenu, ReturnsAfterTheChosenCommandsHandlerRan) {
    struct Case {
        const char* legend;
        const char* array;
        int index;
        const char* chosenArray;
        int chosenIndex;
    };
    const Case cases[] = {
        {"format menu", "MFormat", 0, "MTMaus", cmd::MTMaus::FontColour},
        {"surface menu under the menu bar", "Menu", cmd::Menu::SurfaceMenu, "MOber", cmd::MOber::Reset},
    };
    GPSWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    std::vector<Click> clicks;
    window.setMenuHandler([&](std::string_view array, int index) { clicks.push_back({std::string(array), index}); });
    // The position is read back rather than assumed to be (200, 150), so the check uses whatever
    // the platform actually holds.
    QCursor::setPos(QPoint(200, 150));
    const QPoint mouse = QCursor::pos();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        clicks.clear();
        PopUpWatch watch;
        watch.arm([&](QMenu* menu) {
            // Making the action active and pressing Return triggers it as a user would, which
            // reaches the menu handler as the chosen array and index.
            menu->setActiveAction(window.menuAction(c.chosenArray, c.chosenIndex));
            QTest::keyClick(menu, Qt::Key_Return);
        });
        window.popUpMenu(c.array, c.index);
        // MFormat pops up the format menu; any other array pops up the sub menu of that entry.
        EXPECT_EQ(watch.menu, c.array == std::string("MFormat") ? window.formatMenu() : window.subMenu(c.array, c.index));
        EXPECT_EQ(watch.at, mouse);
        EXPECT_EQ(clicks, (std::vector<Click>{{c.chosenArray, c.chosenIndex}}));
        // Placed after the checks that can report a null menu, and before the menu is
        // dereferenced.
        ASSERT_NE(watch.menu, nullptr);
        EXPECT_FALSE(watch.menu->isVisible());
    }
}

// The window is not shown here. Both Escape and hide close the format menu without running a
// command, and the clicks stay empty across both rounds.
TEST(WindowPopUpMenu, DismissedMenuRunsNothing) {
    GPSWindow window;
    std::vector<Click> clicks;
    window.setMenuHandler([&](std::string_view array, int index) { clicks.push_back({std::string(array), index}); });
    const std::function<void(QMenu*)> dismissals[] = {
        [](QMenu* menu) { QTest::keyClick(menu, Qt::Key_Escape); },
        [](QMenu* menu) { menu->hide(); },
    };
    for (const auto& dismiss : dismissals) {
        PopUpWatch watch;
        watch.arm(dismiss);
        window.popUpMenu("MFormat", 0);
        EXPECT_EQ(watch.menu, window.formatMenu());
        EXPECT_FALSE(window.formatMenu()->isVisible());
    }
    EXPECT_TRUE(clicks.empty());
}

// None of these names or indices gives a pop-up, so popUpMenu returns at once and the watch finds
// no active menu. The closer hides any menu that does open, so a wrong pop-up cannot block the
// test.
TEST(WindowPopUpMenu, UnknownMenusPopUpNothing) {
    GPSWindow window;
    for (const auto& [array, index] : {std::pair<const char*, int>{"Menu", cmd::Menu::StartStop},
                                       {"Menu", 7},
                                       {"MOber", cmd::MOber::Locked},
                                       {"Nichts", 0}}) {
        SCOPED_TRACE(std::string(array) + " " + std::to_string(index));
        PopUpWatch watch;
        watch.arm([](QMenu* menu) { menu->hide(); });
        window.popUpMenu(array, index);
        // Lets the armed timer fire, since no menu loop ran to serve it.
        QTest::qWait(1);
        EXPECT_EQ(watch.menu, nullptr);
    }
}

}  // namespace
}  // namespace skyvane
