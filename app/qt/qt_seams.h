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
