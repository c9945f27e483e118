#include "app/qt/window/window_mouse.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWindow>

#include "app/qt/window/gps_window.h"
#include "app/qt/window/key_codes.h"
#include "app/qt/window/mouse_pointer.h"
#include "base/twips.h"
#include "seams/mouse.h"

namespace skyvane {
namespace {

int buttonBits(Qt::MouseButtons buttons) {
    int bits = 0;
    if (buttons & Qt::LeftButton) bits |= LeftButton;
    if (buttons & Qt::RightButton) bits |= RightButton;
    if (buttons & Qt::MiddleButton) bits |= MiddleButton;
    return bits;
}

float twips(qreal pixels) { return static_cast<float>(pixels * TwipsPerPixel); }

}  // namespace

void WindowMouse::setHandler(std::function<void(std::string_view, const MouseEvent&)> handler) {
    handler_ = std::move(handler);
}

void WindowMouse::setPressHint(std::function<int(std::string_view, float, float)> hint) {
    pressHint_ = std::move(hint);
    // Moves without a button reach a widget only while it tracks the mouse, and only the hint
    // wants them.
    const bool tracking = static_cast<bool>(pressHint_);
    window_.surface()->setMouseTracking(tracking);
    for (QWidget* widget : window_.controlsInOrder()) widget->setMouseTracking(tracking);
}

bool WindowMouse::route(QObject* watched, QMouseEvent* event) {
    if (!handler_ && !pressHint_) return false;
    const std::string_view name = window_.controlName(watched);
    if (name.empty()) return false;
    QWidget* surface = window_.surface();

    MouseEvent mouse;
    mouse.shift = shiftState(event->modifiers());
    // The inner area moves with the window while it is dragged. The window system may report
    // positions against where the window was before the last move reached it; the pointer's
    // place on the desktop against where the window is now does not lag.
    const QPointF position = watched == surface
                                 ? event->globalPosition() - QPointF(surface->mapToGlobal(QPoint(0, 0)))
                                 : event->position();
    mouse.x = twips(position.x());
    mouse.y = twips(position.y());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        mouse.action = MouseAction::Down;
        mouse.button = buttonBits(event->button());
        break;
    case QEvent::MouseButtonRelease:
        mouse.action = MouseAction::Up;
        mouse.button = buttonBits(event->button());
        break;
    default:
        mouse.action = MouseAction::Move;
        mouse.button = buttonBits(event->buttons());
        if (mouse.button == 0) {
            if (!pressHint_) return false;
            if (event->buttons() == Qt::NoButton)
                applyPressHint(static_cast<QWidget*>(watched), name, mouse.x, mouse.y);
            // A hover the control ignores would reach the inner area below it and set its
            // shape instead.
            event->accept();
            return true;
        }
        break;
    }
    if (mouse.button == 0 || !handler_) return false;
    handler_(name, mouse);
    // Where windows may not place themselves, the compositor moves the window for us.
    if (watched == surface && mouse.action == MouseAction::Down && mouse.button == LeftButton && pressHint_ &&
        pressHint_(name, mouse.x, mouse.y) == PointerMove &&
        QGuiApplication::platformName().startsWith(QLatin1String("wayland")) && window_.windowHandle())
        window_.windowHandle()->startSystemMove();
    // Qt passes an event that is not accepted on to the parent even when a filter took it.
    event->accept();
    return true;
}

void WindowMouse::applyPressHint(QWidget* widget, std::string_view control, float x, float y) {
    // A kept shape other than the arrow shows as it is: it tells a drag in progress.
    if (window_.mousePointer(control).value_or(PointerDefault) != PointerDefault) return;
    widget->setCursor(cursorForPointer(pressHint_(control, x, y)));
}

}  // namespace skyvane
