#pragma once
// The Qt side of the event and message-box seams.
#include <chrono>
#include <optional>

#include "seams/clock.h"
#include "seams/window.h"

class QWidget;

namespace skyvane {

// Serves the pending window events; handlers may run inside.
class QtEventPump final : public EventPump {
public:
    // A call within `settle` of the end of the last one returns at once: a pass serves events
    // at several points a fraction of a millisecond apart, and each serve polls the event
    // sources and repaints what changed so far, so the window was repainted twice per pass.
    // What waits is served at most `settle` later, or when the pass returns to the event loop.
    explicit QtEventPump(std::chrono::milliseconds settle = std::chrono::milliseconds(0)) : settle_(settle) {}
    void serveEvents() override;
    // True while a handler runs inside serveEvents, i.e. inside a step that serves events on
    // its way (a port search, a pause) and goes on when the handler returns.
    bool serving() const { return depth_ > 0; }

private:
    int depth_ = 0;
    std::chrono::milliseconds settle_;
    std::optional<std::chrono::steady_clock::time_point> lastServed_;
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
