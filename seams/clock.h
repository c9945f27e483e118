#pragma once
// Seams for time and for serving window events. The core never reads the system clock or
// the event loop directly, so tests can run it in virtual time.
#include <cstdint>

namespace skyvane {

class Clock {
public:
    virtual ~Clock() = default;
    // The wrapping 32-bit millisecond counter (compare values by signed difference only).
    virtual std::uint32_t tickCount() = 0;
    // Local time of day as a fraction of a day (0.5 is 12:00:00).
    virtual double timeOfDay() = 0;
    // Give up the processor for about ms milliseconds.
    virtual void sleepMs(std::uint32_t ms) = 0;
};

class EventPump {
public:
    virtual ~EventPump() = default;
    // DoEvents: serve the window events that are pending. Handlers may run inside it.
    virtual void serveEvents() = 0;
};

// Signed difference of two counter readings; correct across the 49.7-day wrap.
inline std::int32_t msSince(std::uint32_t now, std::uint32_t then) {
    return static_cast<std::int32_t>(now - then);
}

// Pause: serve events and sleep in 1 ms steps until at least ms milliseconds have passed.
void Pause(Clock& clock, EventPump& events, std::int32_t ms);

// The real clock: monotonic counter truncated to 32 bits, local wall time of day.
class SystemClock final : public Clock {
public:
    std::uint32_t tickCount() override;
    double timeOfDay() override;
    void sleepMs(std::uint32_t ms) override;
};

// Virtual time for tests and the replay tool. sleepMs advances the time.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(std::uint32_t startMs = 0, double startTimeOfDay = 0.5)
        : ms_(startMs), dayStart_(startTimeOfDay) {}
    std::uint32_t tickCount() override { return ms_; }
    double timeOfDay() override;
    void sleepMs(std::uint32_t ms) override { advance(ms); }
    void advance(std::uint32_t ms) { ms_ += ms; elapsed_ += ms; }
    void setTimeOfDay(double t) { dayStart_ = t; elapsed_ = 0; }

private:
    std::uint32_t ms_;
    double dayStart_;
    std::uint64_t elapsed_ = 0;
};

class NoEvents final : public EventPump {
public:
    void serveEvents() override {}
};

}  // namespace skyvane
