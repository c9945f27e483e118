// MainWindowProc's reactions to the power messages, on a scripted port in virtual time.
#include <gtest/gtest.h>

#include <vector>

#include "link/scripted_serial_port.h"
#include "winproc/main_window_proc.h"

using namespace skyvane;

namespace {

// Notes what a handler running inside the pauses would find.
class WatchingPump final : public EventPump {
public:
    // Each serveEvents call records the virtual tick count and whether the timer and port were on.
    // The tests thus see the state at every point where MainWindowProc yields during its pauses.
    WatchingPump(Clock& clock, WindowControls& window, SerialPort& port) : clock_(clock), window_(window), port_(port) {}
    struct Seen {
        std::uint32_t at;
        bool timerOn, portOpen;
    };
    void serveEvents() override { seen.push_back({clock_.tickCount(), window_.timerEnabled(), port_.portOpen()}); }
    std::vector<Seen> seen;

private:
    Clock& clock_;
    WindowControls& window_;
    SerialPort& port_;
};

// Members are initialised in declaration order, so events and env must come after everything they
// reference.
struct Rig {
    ReceiverState rs;
    ScriptedSerialPort port;
    RecordingWindow window;
    VirtualClock clock{100000, 0.5};
    WatchingPump events{clock, window, port};
    PowerEnv env{rs, port, window, clock, events};
    std::vector<WindowMessage> passedOn;

    // Port 1 is always added and selected and the interval is always 100, so any other interval
    // afterwards means MainWindowProc changed it.
    Rig(bool running, bool paused, bool portOpen, bool timerOn) {
        rs.AcquisitionRunning = running;
        rs.Paused = paused;
        port.addPort(1);
        port.setCommPort(1);
        if (portOpen) port.open();
        window.setTimerEnabled(timerOn);
        window.setTimerInterval(100);
    }

    // lParam is always 42. The previous procedure records the message and answers 77, so a result
    // of 77 means the message was passed on and 0 means it was handled here.
    std::intptr_t send(std::uint32_t message, std::uintptr_t wParam) {
        return MainWindowProc(env, {message, wParam, 42}, [this](const WindowMessage& m) {
            passedOn.push_back(m);
            return std::intptr_t{77};
        });
    }
};

TEST(MainWindowProc, Reactions) {
    // Each row gives the starting state, the message and wParam, then the expected return value,
    // whether the message was passed on, the timer and port afterwards, the interval, and the
    // virtual milliseconds waited. wParam 0 and 1 are the suspend and standby queries, and 7 and 8
    // are the resumes.
    struct Case {
        const char* legend;
        bool running, paused, portOpen, timerOn;
        std::uint32_t message;
        std::uintptr_t wParam;
        // expected
        std::intptr_t result;
        bool passedOn, timerOn_, portOpen_;
        int interval;
        std::uint32_t waitedMs;
    } cases[] = {
        {"suspend query while running", true, false, true, true, WM_POWERBROADCAST, 0, 0, false, false, false, 5000, 350},
        {"standby query while running", true, false, true, true, WM_POWERBROADCAST, 1, 0, false, false, false, 5000, 350},
        {"suspend query between closing and reopening", true, false, false, true, WM_POWERBROADCAST, 0, 0, false, false,
         false, 5000, 350},
        {"suspend query with the port open after a Stop while paused", false, false, true, false, WM_POWERBROADCAST, 0,
         0, false, false, false, 5000, 350},
        {"suspend query while paused", true, true, true, false, WM_POWERBROADCAST, 0, 0, false, false, false, 5000, 350},
        {"suspend query with nothing to do", false, false, false, true, WM_POWERBROADCAST, 0, 0, false, true, false,
         100, 0},
        {"resume from suspension while running", true, false, false, false, WM_POWERBROADCAST, 7, 77, true, true, false,
         100, 0},
        {"resume from standby while running", true, false, false, false, WM_POWERBROADCAST, 8, 77, true, true, false,
         100, 0},
        {"resume while not running", false, false, false, false, WM_POWERBROADCAST, 7, 77, true, false, false, 100, 0},
        {"resume while paused keeps it paused", true, true, false, false, WM_POWERBROADCAST, 7, 77, true, false, false,
         100, 0},
        {"other power code", true, false, true, true, WM_POWERBROADCAST, 10, 77, true, true, true, 100, 0},
        {"other message", true, false, true, true, 0x0010, 0, 77, true, true, true, 100, 0},
    };
    // A fresh Rig per case, so no state leaks from one row into the next.
    for (const auto& c : cases) {
        Rig rig(c.running, c.paused, c.portOpen, c.timerOn);
        const std::uint32_t before = rig.clock.tickCount();
        EXPECT_EQ(rig.send(c.message, c.wParam), c.result) << c.legend;
        EXPECT_EQ(rig.passedOn.size(), c.passedOn ? 1u : 0u) << c.legend;
        if (c.passedOn && !rig.passedOn.empty()) {
            EXPECT_EQ(rig.passedOn[0].message, c.message) << c.legend << ": passed on unchanged";
            EXPECT_EQ(rig.passedOn[0].wParam, c.wParam) << c.legend;
            EXPECT_EQ(rig.passedOn[0].lParam, 42) << c.legend;
        }
        EXPECT_EQ(rig.window.timerEnabled(), c.timerOn_) << c.legend;
        EXPECT_EQ(rig.port.portOpen(), c.portOpen_) << c.legend;
        EXPECT_EQ(rig.window.timerInterval(), c.interval) << c.legend;
        EXPECT_EQ(rig.clock.tickCount() - before, c.waitedMs) << c.legend;
        // No case changes AcquisitionRunning.
        EXPECT_EQ(rig.rs.AcquisitionRunning, c.running) << c.legend << ": a suspend stops nothing";
    }
}

// Across the 350 ms of pauses, the timer is already off at the first served event. The port stays
// open before +250 ms and is closed from then on.
TEST(MainWindowProc, TheTimerStopsBeforeEventsAreServedAndThePortClosesBetweenThePauses) {
    Rig rig(true, false, true, true);
    const std::uint32_t start = rig.clock.tickCount();
    rig.send(WM_POWERBROADCAST, PBT_APMQUERYSUSPEND);

    ASSERT_FALSE(rig.events.seen.empty());
    for (const auto& s : rig.events.seen) {
        EXPECT_FALSE(s.timerOn) << "at +" << s.at - start;
        // Example: a pause seen at +100 expects the port open, one at +300 expects it closed.
        EXPECT_EQ(s.portOpen, s.at - start < 250) << "at +" << s.at - start;
    }
    EXPECT_EQ(rig.port.log().back(), "close 1");
}

// The suspend closes the open port and sets 5000 even though nothing runs. The resume then has
// nothing to restart, so the timer stays off.
TEST(MainWindowProc, ALaterResumeAfterASuspendWithoutAcquisitionLeavesTheTimerOff) {
    Rig rig(false, false, true, false);
    rig.send(WM_POWERBROADCAST, PBT_APMQUERYSUSPEND);
    rig.send(WM_POWERBROADCAST, PBT_APMRESUMESUSPEND);
    EXPECT_FALSE(rig.window.timerEnabled());
    EXPECT_FALSE(rig.port.portOpen());
    EXPECT_EQ(rig.window.timerInterval(), 5000);
}

// With no previous procedure, a resume is still handled (the timer comes back on because
// acquisition runs), but the call answers 0 instead of a passed-on result.
TEST(MainWindowProc, WithoutAPreviousProcedureOtherMessagesAnswerZero) {
    Rig rig(true, false, true, false);
    EXPECT_EQ(MainWindowProc(rig.env, {WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, 0}, nullptr), 0);
    EXPECT_TRUE(rig.window.timerEnabled());
}

}  // namespace
