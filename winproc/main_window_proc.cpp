#include "winproc/main_window_proc.h"

namespace skyvane {

namespace {

bool isSuspendQuery(const WindowMessage& msg) {
    return msg.message == WM_POWERBROADCAST &&
           (msg.wParam == PBT_APMQUERYSUSPEND || msg.wParam == PBT_APMQUERYSTANDBY);
}

bool isResume(const WindowMessage& msg) {
    return msg.message == WM_POWERBROADCAST &&
           (msg.wParam == PBT_APMRESUMESUSPEND || msg.wParam == PBT_APMRESUMESTANDBY);
}

void beforeSleep(PowerEnv& env) {
    if (!SuspendNeedsHandling(env.rs, env.comm1)) return;
    // The timer goes first: the pauses serve events, and no pass may start on a closing port.
    env.window.setTimerEnabled(false);
    Pause(env.clock, env.events, 250);
    if (env.comm1.portOpen()) env.comm1.close();
    Pause(env.clock, env.events, 100);
    // The first tick after waking counts as a long silence, which reopens the port.
    env.window.setTimerPace(TimerPace::Resumed);
}

}  // namespace

bool SuspendNeedsHandling(const ReceiverState& rs, const SerialPort& comm1) {
    return rs.AcquisitionRunning || comm1.portOpen();
}

std::intptr_t MainWindowProc(PowerEnv& env, const WindowMessage& msg, const PreviousWindowProc& previous) {
    if (isSuspendQuery(msg)) {
        beforeSleep(env);
        return 0;
    }
    // A paused acquisition stays paused: its timer is off until Continue.
    if (isResume(msg) && env.rs.AcquisitionRunning && !env.rs.Paused) env.window.setTimerEnabled(true);
    return previous ? previous(msg) : 0;
}

}  // namespace skyvane
