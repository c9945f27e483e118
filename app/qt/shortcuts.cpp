/*
 * Wires the main window's keys and double clicks to the acquisition object. Key down and up go to
 * its handlers, the position labels open the map, and the Kilometer label calls its double-click
 * action. A filter on the window's surface toggles maximised when the background is
 * double-clicked.
 */
#include "app/qt/shortcuts.h"

#include <QEvent>
#include <QMouseEvent>

#include "app/core/acquisition.h"
#include "app/qt/window/gps_window.h"
#include "app/qt/window/label.h"
#include "seams/control_names.h"

namespace skyvane {
namespace {

// Double clicks on the inner area where no control lies. A control that lets its double
// click pass on to the area is still a control, not the background.
class BackgroundDoubleClick final : public QObject {
public:
    // Parented to the window so it is deleted with it; it filters the surface, not the window
    // itself.
    explicit BackgroundDoubleClick(GPSWindow& window) : QObject(&window), window_(window) {
        window.surface()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonDblClick || watched != window_.surface()) return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A double click over any child widget is left alone, even one that passes its double
        // click on.
        if (window_.surface()->childAt(mouse->position().toPoint()) != nullptr) return false;
        // XOR flips only the maximised bit and leaves the other state flags as they are.
        window_.setWindowState(window_.windowState() ^ Qt::WindowMaximized);
        return true;
    }

private:
    GPSWindow& window_;
};

}  // namespace

void connectShortcuts(GPSWindow& window, Acquisition& acquisition) {
    // The handlers hold acquisition by reference, so it must outlive the window's handlers.
    window.setKeyDownHandler([&acquisition](int keyCode, int shift) { acquisition.Form_KeyDown(keyCode, shift); });
    window.setKeyUpHandler([&acquisition](int keyCode, int shift) { acquisition.Form_KeyUp(keyCode, shift); });

    for (std::string_view name : {ctl::GPS_Bgrad, ctl::GPS_Lgrad})
        if (Label* position = window.label(name)) position->setDoubleClickHandler([&acquisition] { acquisition.onlineCommands.showMap(); });
    if (Label* odometer = window.label(ctl::Kilometer))
        odometer->setDoubleClickHandler([&acquisition] { acquisition.Kilometer_DblClick(); });

    // Not lost: the window owns it as its parent.
    new BackgroundDoubleClick(window);
}

}  // namespace skyvane
