#pragma once
// Where the power events come from: the seam in front of the system's sleep notifications.
#include <cstdint>
#include <functional>

namespace skyvane {

class PowerSource {
public:
    // Receives `WM_POWERBROADCAST` codes: 0 before the machine sleeps, 7 after it woke.
    using Handler = std::function<void(std::uintptr_t wParam)>;
    // Whether sleep has to wait for the handler (see `SuspendNeedsHandling`).
    using HoldSleepWhile = std::function<bool()>;

    virtual ~PowerSource() = default;

    // Starts delivering on the user-interface thread. False when there is no source to listen
    // to; the program then runs on without power handling.
    virtual bool hook(Handler onPowerEvent, HoldSleepWhile holdSleepWhile) = 0;
    virtual void unhook() = 0;
};

}  // namespace skyvane
