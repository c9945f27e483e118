/*
 * Plays the stored epochs in a loop and records each one's step as the next period.
 */
#include "tools/sim/epoch_source.h"

namespace skyvane::sim {

std::string LoopSource::nextEpoch() {
    if (epochs_.empty()) return {};
    if (next_ >= epochs_.size()) next_ = 0;
    period_ = next_ < steps_.size() ? steps_[next_] : std::chrono::seconds{1};
    return epochs_[next_++];
}

}  // namespace skyvane::sim
