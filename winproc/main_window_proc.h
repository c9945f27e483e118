#pragma once
// `MainWindowProc`: the program's own handling in front of the main window's, there for the
// power events. Before the machine sleeps the acquisition timer stops and the serial port is
// closed, so the link does not survive the sleep half-broken; after it wakes the timer runs
// again and the silence ladder reopens the port.
//
// The messages keep their Windows numbering, so every power source (systemd-logind here)
// delivers the same codes.
#include <cstdint>
#include <functional>

#include "seams/clock.h"
#include "seams/window.h"
#include "seams/serial_port.h"
#include "nmea/receiver_state.h"

namespace skyvane {

inline constexpr std::uint32_t WM_POWERBROADCAST = 0x218;
// wParam codes of `WM_POWERBROADCAST`.
inline constexpr std::uintptr_t PBT_APMQUERYSUSPEND = 0;
inline constexpr std::uintptr_t PBT_APMQUERYSTANDBY = 1;
inline constexpr std::uintptr_t PBT_APMRESUMESUSPEND = 7;
inline constexpr std::uintptr_t PBT_APMRESUMESTANDBY = 8;

struct WindowMessage {
    std::uint32_t message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

// The window's own handling; it answers every message that `MainWindowProc` passes on.
using PreviousWindowProc = std::function<std::intptr_t(const WindowMessage&)>;

// What the power reactions read and change.
struct PowerEnv {
    ReceiverState& rs;
    SerialPort& comm1;
    WindowControls& window;
    Clock& clock;
    EventPump& events;
};

// Whether a suspend finds anything to do: an acquisition that runs or a port still open.
// A power source holds the machine's sleep back exactly while this is true.
bool SuspendNeedsHandling(const ReceiverState& rs, const SerialPort& comm1);

// Suspend queries (codes 0 and 1) are answered 0 here and not passed on; 0 lets the machine
// sleep. Everything else goes to `previous` (when there is one), whose answer is returned.
std::intptr_t MainWindowProc(PowerEnv& env, const WindowMessage& msg, const PreviousWindowProc& previous);

}  // namespace skyvane
