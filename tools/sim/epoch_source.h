#pragma once
// A device that talks in bursts: once a second it sends what it has for that second.
#include <cstddef>
#include <string>
#include <vector>

namespace skyvane::sim {

class EpochSource {
public:
    virtual ~EpochSource() = default;
    // The bytes of the device's next second; empty for a second in which it says nothing.
    virtual std::string nextEpoch() = 0;
};

// Plays a list of epochs from the first to the last and then from the first again.
class LoopSource final : public EpochSource {
public:
    explicit LoopSource(std::vector<std::string> epochs) : epochs_(std::move(epochs)) {}
    std::string nextEpoch() override;

private:
    std::vector<std::string> epochs_;
    std::size_t next_ = 0;
};

}  // namespace skyvane::sim
