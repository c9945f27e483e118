#include "app/qt/platform/session_end.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QSocketNotifier>
#include <array>
#include <cerrno>

namespace skyvane {

namespace {

constexpr std::array<int, 3> EndSignals = {SIGTERM, SIGINT, SIGHUP};

// The self-pipe: written by the handler, read by the event loop. One per process.
int pipeRead = -1;
int pipeWrite = -1;
volatile sig_atomic_t signalsSeen = 0;

void onEndSignal(int signal) {
    // The first signal could not make the program end (End hangs, or the event loop never
    // came back): the user insists.
    if (signalsSeen != 0) ::_exit(128 + signal);
    signalsSeen = 1;
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(pipeWrite, &byte, 1);
    errno = saved;
}

void setHandler(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    ::sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

}  // namespace

SessionEnd::SessionEnd(std::function<void()> endSession) : endSession_(std::move(endSession)) {
    if (pipeRead < 0) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
        pipeRead = ends[0];
        pipeWrite = ends[1];
    }
    signalsSeen = 0;
    notifier_ = new QSocketNotifier(pipeRead, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (::read(pipeRead, bytes, sizeof bytes) > 0) {
        }
        run();
    });
    for (const int signal : EndSignals) setHandler(signal, onEndSignal);
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, [this] { run(); });
}

SessionEnd::~SessionEnd() {
    for (const int signal : EndSignals) setHandler(signal, SIG_DFL);
}

void SessionEnd::run() {
    // Counted as the first signal, so a signal during the end ends the process at once.
    signalsSeen = 1;
    requested_ = true;
    if (endSession_) endSession_();
}

}  // namespace skyvane
