#pragma once
// The Qt side of the event and message-box seams.
#include "seams/clock.h"
#include "seams/window.h"

class QWidget;

namespace skyvane {

// Serves the pending window events; handlers may run inside.
class QtEventPump final : public EventPump {
public:
    void serveEvents() override;
    // True while a handler runs inside serveEvents, i.e. inside a step that serves events on
    // its way (a port search, a pause) and goes on when the handler returns.
    bool serving() const { return depth_ > 0; }

private:
    int depth_ = 0;
};

// A modal QMessageBox over the given window; title and text are Windows-1252.
class QtMessageBoxes final : public MessageBoxes {
public:
    explicit QtMessageBoxes(QWidget* parent = nullptr) : parent_(parent) {}
    MsgAnswer show(const std::string& title, const std::string& text, MsgIcon icon,
                   MsgButtons buttons = MsgButtons::Ok) override;

private:
    QWidget* parent_;
};

}  // namespace skyvane
