/*
 * Feeds the FM receiver's records onto the shared device line. Frequency reports go out as soon as
 * receive() produces them, and the error record follows OpeningDelay. RDS groups are paced by
 * GroupPeriod and by the previous group leaving the line.
 */
#include "tools/sim/fm_line.h"

#include <algorithm>

namespace skyvane::sim {

void FmLine::lineOpened(Micros now) {
    receiver_.lineOpened();
    opened_ = true;
    errorRecordAt_ = now + OpeningDelay;
    nextGroupAt_ = *errorRecordAt_;
    groupGoneAt_ = Micros{0};
}

std::vector<std::string> FmLine::receive(std::string_view bytes, Micros now) {
    std::vector<std::string> heard;
    const std::string reports = receiver_.receive(bytes, &heard);
    if (!reports.empty()) device_.interject(reports, now);
    return heard;
}

void FmLine::tick(Micros now) {
    if (!opened_) return;
    if (errorRecordAt_) {
        if (now < *errorRecordAt_) return;
        device_.interject(FmReceiver::ErrorRecord, now);
        errorRecordAt_.reset();
    }
    if (now < nextGroupAt_ || now < groupGoneAt_) return;
    const auto group = receiver_.nextGroup();
    if (!group) return;
    // Without a finish time from the device, the group counts as gone now, so only the period
    // holds the next one back.
    groupGoneAt_ = device_.interject(*group, now).value_or(now);
    // Groups held back by the line are not made up for in a burst.
    nextGroupAt_ = std::max(nextGroupAt_ + GroupPeriod, now);
}

}  // namespace skyvane::sim
