#pragma once
// A device that talks in bursts: once an epoch it sends what it has for that epoch. Most
// receivers have one epoch a second; faster ones five or ten.
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace skyvane::sim {

// Times on the device's clock (since it was switched on) and spans of them.
using Micros = std::chrono::microseconds;

class EpochSource {
public:
    virtual ~EpochSource() = default;
    // The bytes of the device's next epoch; empty for an epoch in which it says nothing.
    virtual std::string nextEpoch() = 0;
    // How long after the start of the epoch nextEpoch() gave last the next one is due.
    virtual Micros period() const { return std::chrono::seconds{1}; }
};

// Plays a list of epochs from the first to the last and then from the first again.
class LoopSource final : public EpochSource {
public:
    // steps[i] is the time from epoch i to the one after it; an epoch without a step lasts a
    // second.
    explicit LoopSource(std::vector<std::string> epochs, std::vector<Micros> steps = {})
        : epochs_(std::move(epochs)), steps_(std::move(steps)) {}
    std::string nextEpoch() override;
    Micros period() const override { return period_; }

private:
    std::vector<std::string> epochs_;
    std::vector<Micros> steps_;
    std::size_t next_ = 0;
    Micros period_{std::chrono::seconds{1}};
};

}  // namespace skyvane::sim
