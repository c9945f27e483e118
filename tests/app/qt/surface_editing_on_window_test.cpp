// The user at the real window, offscreen: unlocking the surface from the background's menu,
// dragging and resizing instruments and labels with the mouse, restyling them through the
// format menu, and dragging the locked window by its background.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <functional>

#include "app/qt/window/label.h"
#include "app/qt/window/painter_surface.h"
#include "app/qt/window/picture_box.h"
#include "seams/control_names.h"
#include "seams/menu_commands.h"
#include "support/laid_out_window.h"
#include "support/user_mouse.h"

namespace skyvane {
namespace {

using test::PixelSlack;

// What a user sees in a pop-up menu, by item text.
struct MenuItemSeen {
    // The state of the item at the moment the menu was open, before any choice changed it.
    bool shown = false;
    bool checked = false;
    bool enabled = false;
};

// Connects the window's menu, mouse and press-hint callbacks to the acquisition and scripts its
// format dialogs. SaveLayoutOnExit starts true so the reset test can see it cleared. The desktop
// area is 1024 by 768 pixels, given as times 15 in the units the window uses.
class SurfaceMouseTest : public test::LaidOutWindowTest {
protected:
    SurfaceMouseTest() {
        window.setMenuHandler([this](std::string_view array, int index) { acq.menuCommand(array, index); });
        window.setMouseHandler([this](std::string_view control, const MouseEvent& e) { acq.editing.controlMouse(control, e); });
        window.setPressHint([this](std::string_view control, float x, float y) { return acq.editing.pressPointer(control, x, y); });
        acq.editing.setFormatDialogs(&dialogs);
        acq.session.SaveLayoutOnExit = true;
        acq.session.monitors.DesktopArea = MonitorArea{0, 0, 1024 * 15, 768 * 15};
    }
    // Clears the callbacks that capture this fixture, so the window, which outlives this derived
    // part, is left with none.
    ~SurfaceMouseTest() override {
        window.setMouseHandler(nullptr);
        window.setPressHint(nullptr);
    }

    // Once the next pop-up menu is open: notes its items, then chooses the item of that text,
    // or closes the menu when there is none.
    void chooseInNextPopUp(const QString& text) {
        // Cleared first so that items noted from an earlier menu cannot satisfy a check.
        seen.clear();
        // A zero-delay timer runs when the event loop next turns, which is while the pop-up opened
        // by the following right click is showing. If no pop-up is active, it does nothing.
        QTimer::singleShot(0, [this, text] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                if (action->isSeparator()) continue;
                // Separators are skipped. Each item is keyed by its text, so two items with the
                // same text keep only the last one's state.
                seen[action->text()] = {action->isVisible(), action->isChecked(), action->isEnabled()};
                if (action->text() == text) chosen = action;
            }
            if (chosen) chosen->trigger();
            // Closing after the trigger ends the pop-up whether or not an item was chosen, so the
            // right click returns.
            menu->close();
        });
    }
    // Presses and releases at the same point, with no move in between.
    void rightClick(QWidget* widget, QPoint at = {5, 5}) {
        mouse.press(widget, at, Qt::RightButton);
        mouse.release(Qt::RightButton);
    }
    // The lock command from the background's menu.
    void toggleLock() {
        // The lock item of the background menu, by its text as the menu shows it.
        chooseInNextPopUp(QStringLiteral("Oberfl\u00e4che gesperrt"));
        rightClick(window.surface(), {3, 3});
    }

    test::UserMouse mouse;
    ScriptedDialogs dialogs;
    std::map<QString, MenuItemSeen> seen;
};

TEST_F(SurfaceMouseTest, TheLockTogglesFromTheBackgroundMenuAndReturnsAfterTwoClicks) {
    EXPECT_TRUE(window.menuChecked(ctl::MOber, cmd::MOber::Locked)) << "locked at start";
    toggleLock();
    // The item was checked when the menu opened, so the lock was on before this toggle.
    EXPECT_TRUE(seen[QStringLiteral("Oberfl\u00e4che gesperrt")].checked) << "the menu showed the lock on";
    EXPECT_TRUE(acq.editing.SurfaceUnlocked);
    EXPECT_FALSE(window.menuChecked(ctl::MOber, cmd::MOber::Locked));
    toggleLock();
    EXPECT_FALSE(acq.editing.SurfaceUnlocked);
    EXPECT_TRUE(window.menuChecked(ctl::MOber, cmd::MOber::Locked));
}

TEST_F(SurfaceMouseTest, UnlockedTheCompassMovesByItsUpperLeftQuarterAndResizesElsewhere) {
    toggleLock();
    PictureBox* compass = window.pictureBox("Anzeige_Kompass");
    const QRect before = compass->geometry();

    // A press near the top-left corner grabs the compass for moving.
    mouse.press(compass, {5, 5}, Qt::LeftButton);
    EXPECT_EQ(compass->cursor().shape(), Qt::SizeAllCursor) << "the move arrow while moving";
    mouse.moveBy({20, 10});
    EXPECT_EQ(compass->pos(), before.topLeft() + QPoint(20, 10)) << "the grip stays under the pointer";
    mouse.moveBy({10, 0});
    EXPECT_EQ(compass->pos(), before.topLeft() + QPoint(30, 10));
    mouse.release(Qt::LeftButton);
    EXPECT_EQ(compass->cursor().shape(), Qt::ArrowCursor);
    EXPECT_NEAR(compass->x(), before.x() + 30, 1) << "the layout after the drop keeps it there";
    EXPECT_EQ(compass->size(), before.size());

    const QRect moved = compass->geometry();
    // A press near the bottom-right corner grabs it for resizing instead.
    mouse.press(compass, {moved.width() - 5, moved.height() - 5}, Qt::LeftButton);
    EXPECT_EQ(compass->cursor().shape(), Qt::SizeFDiagCursor);
    // Moves by +30 horizontally and -60 vertically. The width grows by 30, and the height follows
    // the width rather than shrinking by 60.
    mouse.moveBy({30, -60});
    EXPECT_EQ(compass->width(), moved.width() + 30);
    EXPECT_EQ(compass->height(), compass->width()) << "a dial stays square without Shift";
    EXPECT_EQ(compass->pos(), moved.topLeft());
    mouse.release(Qt::LeftButton);
    EXPECT_NEAR(compass->width(), moved.width() + 30, 1);
    EXPECT_NEAR(compass->height(), compass->width(), 1);
}

TEST_F(SurfaceMouseTest, TheCursorShowsWhatAPressWouldDo) {
    PictureBox* compass = window.pictureBox("Anzeige_Kompass");
    // Sends a buttonless move so the cursor hint updates without starting a drag.
    const auto hover = [&](QWidget* widget, QPoint at) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
        return widget->cursor().shape();
    };
    EXPECT_EQ(hover(compass, {5, 5}), Qt::ArrowCursor) << "locked";
    // While locked, the background offers to move the window, and instruments show the plain
    // arrow.
    EXPECT_EQ(hover(window.surface(), {2, 2}), Qt::SizeAllCursor) << "the locked window moves by its background";
    toggleLock();
    EXPECT_EQ(hover(compass, {5, 5}), Qt::SizeAllCursor);
    EXPECT_EQ(hover(compass, {compass->width() - 5, compass->height() - 5}), Qt::SizeFDiagCursor);
    EXPECT_EQ(hover(window.label("GPS_Hoehe"), {2, 2}), Qt::SizeAllCursor);
    EXPECT_EQ(hover(window.surface(), {2, 2}), Qt::ArrowCursor);
    // The hovers above must not have set a drag pointer on the compass.
    EXPECT_EQ(window.mousePointer("Anzeige_Kompass"), 0) << "a hint is no drag";
}

TEST_F(SurfaceMouseTest, LockedABoxStaysAndTheWindowIsDraggedButNeverFullyOffTheDesktop) {
    PictureBox* tacho = window.pictureBox("Anzeige_Tacho");
    const QRect before = tacho->geometry();
    // A locked picture box ignores a left drag.
    mouse.drag(tacho, {5, 5}, {40, 40}, Qt::LeftButton);
    EXPECT_EQ(tacho->geometry(), before);

    window.move(100, 100);
    const QPoint start = window.pos();
    mouse.drag(window.surface(), {3, 3}, {25, 15}, Qt::LeftButton);
    EXPECT_EQ(window.pos(), start + QPoint(25, 15));

    // A drag far past the top-left is clamped. The window's left and top end near 100 minus its
    // width and height, so 100 units of it stay on the desktop.
    mouse.drag(window.surface(), {3, 3}, {-5000, -5000}, Qt::LeftButton);
    const double width = window.number(MainWindowName, NumberProperty::Width).value_or(0);
    const double height = window.number(MainWindowName, NumberProperty::Height).value_or(0);
    // 100 twips stay on the desktop, give or take the few pixels a window frame shifts.
    constexpr double FrameSlack = 45;
    EXPECT_NEAR(window.number(MainWindowName, NumberProperty::Left).value_or(0), 100 - width, FrameSlack);
    EXPECT_NEAR(window.number(MainWindowName, NumberProperty::Top).value_or(0), 100 - height, FrameSlack);
    EXPECT_EQ(window.mousePointer(MainWindowName), 0);
}

TEST_F(SurfaceMouseTest, LabelsMoveAndTheDataLogResizesByItsCorner) {
    toggleLock();
    Label* height = window.label("GPS_Hoehe");
    const QRect label = height->geometry();
    mouse.drag(height, {3, 3}, {40, -20}, Qt::LeftButton);
    EXPECT_EQ(height->geometry(), label.translated(40, -20));
    // Column 4 of the label's proportions holds innerWidth divided by its new left edge in units,
    // that is, pixels times 15. For example, a label moved to x = 60 pixels stores innerWidth /
    // 900.
    const float stored = acq.session.proportions.value(window.tabIndexOf("GPS_Hoehe"), 4).value_or(0);
    EXPECT_NEAR(stored, innerWidth / ((label.x() + 40) * 15), 0.01) << "its place is stored";

    Label* log = window.label("GPS_Daten");
    const QRect block = log->geometry();
    // A right-button drag on the data log resizes it by the same 30,20 while its top-left corner
    // stays put.
    mouse.drag(log, {10, 10}, {30, 20}, Qt::RightButton);
    EXPECT_EQ(log->geometry(), QRect(block.topLeft(), block.size() + QSize(30, 20)));

    mouse.press(log, {10, 10}, Qt::LeftButton);
    mouse.press(log, {10, 10}, Qt::RightButton);
    mouse.moveBy({50, 50});
    EXPECT_EQ(log->pos(), block.topLeft()) << "both buttons held neither move nor resize";
    mouse.release(Qt::RightButton);
    mouse.release(Qt::LeftButton);
}

TEST_F(SurfaceMouseTest, TheFormatMenuShowsTransparencyAndTogglesIt) {
    // An empty text is passed here only to read the items of the label's menu.
    chooseInNextPopUp(QString());
    rightClick(window.label("GPS_Hoehe"));
    EXPECT_TRUE(seen[QStringLiteral("Transparent")].checked) << "a transparent label";
    // The background colour item is disabled while the label is transparent.
    EXPECT_FALSE(seen[QStringLiteral("Hintergrund...")].enabled);

    Label* speed = window.label("Geschwindigkeit");
    const QColor background = speed->backColor();
    // Choosing Transparent on the opaque speed label switches it to transparent. The second choice
    // below switches it back with its earlier colour.
    chooseInNextPopUp(QStringLiteral("Transparent"));
    rightClick(speed);
    EXPECT_FALSE(seen[QStringLiteral("Transparent")].checked) << "the opaque speed label";
    EXPECT_TRUE(seen[QStringLiteral("Hintergrund...")].enabled);
    EXPECT_EQ(speed->backStyle(), BackTransparent);

    chooseInNextPopUp(QStringLiteral("Transparent"));
    rightClick(speed);
    EXPECT_EQ(speed->backStyle(), BackOpaque);
    EXPECT_EQ(speed->backColor(), background) << "with the colour it had";
}

TEST_F(SurfaceMouseTest, AFontChosenFor9000TwipsShowsTwiceAsLargeInATwiceAsWideWindow) {
    // Widening by (9000 - innerWidth) / 15 pixels brings the scale width to 9000. Each extra pixel
    // adds 15, so the later 600 pixels lead to 18000.
    window.resize(window.width() + static_cast<int>((9000 - innerWidth) / 15), window.height());
    QApplication::processEvents();
    ASSERT_EQ(window.scaleWidth(), 9000);

    dialogs.fontAnswers = {FontChoice{"Arial", 20, true, false, false, false}};
    chooseInNextPopUp(QStringLiteral("Schriftart..."));
    rightClick(window.label("GPS_Satelliten"));
    EXPECT_EQ(window.label("GPS_Satelliten")->font().pointSizeF(), 20);
    // The stored 450 equals 9000 / 20. Doubling the scale width to 18000 then gives 18000 / 450 =
    // 40 points.
    EXPECT_FLOAT_EQ(acq.session.proportions.value(window.tabIndexOf("GPS_Satelliten"), 5).value_or(0), 450);

    window.resize(window.width() + 600, window.height());
    QApplication::processEvents();
    ASSERT_EQ(window.scaleWidth(), 18000);
    EXPECT_NEAR(window.label("GPS_Satelliten")->font().pointSizeF(), 40, 0.01);
}

TEST_F(SurfaceMouseTest, ACancelledColourDialogKeepsTheColour) {
    Label* clock = window.label("Uhrzeit");
    const QColor colour = clock->foreColor();
    chooseInNextPopUp(QStringLiteral("Schriftfarbe..."));
    rightClick(clock);
    // The dialog was opened once without a scripted answer, and the colour stayed as it was.
    ASSERT_EQ(dialogs.colourPresets.size(), 1u) << "the dialog was shown";
    EXPECT_EQ(clock->foreColor(), colour);

    // 0x00FF00 places 255 in the middle byte, which is read as green: QColor(0, 255, 0).
    dialogs.colourAnswers = {0x00FF00};
    chooseInNextPopUp(QStringLiteral("Schriftfarbe..."));
    rightClick(clock);
    EXPECT_EQ(clock->foreColor(), QColor(0, 255, 0));
}

TEST_F(SurfaceMouseTest, ANewFontColourForTheSignalBarShowsAtOnceWhileStopped) {
    // Drawing goes into the window's picture boxes through this local object, so it is detached
    // again before the test ends.
    PictureBoxSurfaces pictureBoxes{window};
    acq.setSurfaces(&pictureBoxes);
    acq.rs.Hdop = 1.2;
    acq.rs.SatsInUse = "7";
    const QColor chosen(10, 200, 250);
    const auto shows = [&] {
        const QImage& canvas = window.pictureBox("Anzeige_Empfang")->canvas();
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                if (canvas.pixelColor(x, y) == chosen) return true;
        return false;
    };
    ASSERT_FALSE(shows());

    // Packs red + green * 256 + blue * 65536, which gives 10, 200, 250 as the colour chosen above.
    dialogs.colourAnswers = {10 + 200 * 256 + 250 * 65536};
    chooseInNextPopUp(QStringLiteral("Schriftfarbe..."));
    rightClick(window.pictureBox("Anzeige_Empfang"));
    // The acquisition was never started, yet the signal bar is redrawn with the new colour at
    // once.
    EXPECT_TRUE(shows()) << "the satellite count drawn in the new colour";
    acq.setSurfaces(nullptr);
}

TEST_F(SurfaceMouseTest, TheResetIsAskedAndOnlyYesDropsTheLayoutAtTheEnd) {
    // With No, a question box is shown and the layout is still saved on exit. Only the later Yes
    // clears the flag.
    boxes.answer = MsgAnswer::No;
    chooseInNextPopUp(QStringLiteral("Oberfl\u00e4chen Reset..."));
    rightClick(window.surface(), {3, 3});
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].icon, MsgIcon::Question);
    EXPECT_TRUE(acq.session.SaveLayoutOnExit);

    boxes.answer = MsgAnswer::Yes;
    chooseInNextPopUp(QStringLiteral("Oberfl\u00e4chen Reset..."));
    rightClick(window.surface(), {3, 3});
    EXPECT_FALSE(acq.session.SaveLayoutOnExit);
}

}  // namespace
}  // namespace skyvane
