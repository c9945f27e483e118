/*
 * Implements the time seams: Pause serves events and sleeps until enough counter time has passed,
 * SystemClock reads the steady and wall clocks, and VirtualClock derives its time of day from the
 * milliseconds elapsed.
 */
#include "seams/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>

namespace skyvane {

void Pause(Clock& clock, EventPump& events, std::int32_t ms) {
    const std::uint32_t start = clock.tickCount();
    for (;;) {
        events.serveEvents();
        clock.sleepMs(1);
        // Events are served and one sleep made at least once, even when ms is zero or negative.
        if (msSince(clock.tickCount(), start) >= ms) break;
    }
}

std::uint32_t SystemClock::tickCount() {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
}

double SystemClock::timeOfDay() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + ms / 1000.0;
    return seconds / 86400.0;
}

void SystemClock::sleepMs(std::uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

double VirtualClock::timeOfDay() {
    // A start of 0.9 plus 43200000 ms (half a day) gives 1.4, which the floor wraps to 0.4.
    const double t = dayStart_ + static_cast<double>(elapsed_) / 86400000.0;
    return t - std::floor(t);
}

}  // namespace skyvane
