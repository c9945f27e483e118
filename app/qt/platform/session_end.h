#pragma once
// The end of the session as the system asks for it: SIGTERM (a logout, systemctl, kill),
// SIGINT (Ctrl-C in the terminal), SIGHUP (the terminal went away) and the desktop's
// session-end request run the given step, which closes the main window the regular way, so
// End runs with all its steps. A second signal before the process has ended ends it at once.
// The signal handler only writes a byte to a pipe; the step runs from the event loop.
#include <QObject>
#include <functional>

class QSocketNotifier;

namespace skyvane {

class SessionEnd final : public QObject {
public:
    explicit SessionEnd(std::function<void()> endSession);
    ~SessionEnd() override;
    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

    // True once a signal or the session-end request asked for the end.
    bool requested() const { return requested_; }

private:
    void run();

    std::function<void()> endSession_;
    QSocketNotifier* notifier_ = nullptr;
    bool requested_ = false;
};

}  // namespace skyvane
