#pragma once
// A user's mouse on real widgets: presses, moves with buttons held and releases, sent to the
// widget under a global point as the window system delivers them (Qt's test helpers do not
// carry held buttons on moves). After a press the widget keeps the mouse, as with a real grab.
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace skyvane::test {

class UserMouse {
public:
    // Press at a point of the widget (pixels from its corner).
    void press(QWidget* widget, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {}) {
        grabbed_ = widget;
        held_ |= button;
        global_ = widget->mapToGlobal(at);
        send(QEvent::MouseButtonPress, button, modifiers);
    }
    // Moves the pointer by so many pixels with the held buttons.
    void moveBy(QPoint delta, Qt::KeyboardModifiers modifiers = {}) {
        global_ += delta;
        send(QEvent::MouseMove, Qt::NoButton, modifiers);
    }
    void release(Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {}) {
        held_ &= ~Qt::MouseButtons(button);
        send(QEvent::MouseButtonRelease, button, modifiers);
        if (held_ == Qt::NoButton) grabbed_ = nullptr;
    }
    void drag(QWidget* widget, QPoint at, QPoint delta, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {}) {
        press(widget, at, button, modifiers);
        moveBy(delta, modifiers);
        release(button, modifiers);
    }

private:
    void send(QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
        if (!grabbed_) return;
        // Where the pointer is now relative to the widget, which may have moved meanwhile.
        const QPointF local = QPointF(global_) - QPointF(grabbed_->mapToGlobal(QPoint(0, 0)));
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? held_ : held_ | button;
        QMouseEvent event(type, local, QPointF(global_), button, buttons, modifiers);
        QApplication::sendEvent(grabbed_, &event);
        QApplication::processEvents();
    }

    QPointer<QWidget> grabbed_;
    Qt::MouseButtons held_;
    QPoint global_;
};

}  // namespace skyvane::test
