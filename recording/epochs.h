#pragma once
// Cutting a recorded NMEA log into the epochs the receiver sent them in, so that playing it
// back keeps the receiver's pace whatever the recording's line endings, sentence mix or rate.
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace skyvane {

// A new epoch begins at each position sentence (GGA, RMC or GNS of a satellite-system talker)
// whose UTC time differs from the time of the epoch before: with its fraction, so that each fix
// of a 10 Hz receiver is an epoch of its own. Sentences without a time (GSV, VTG, an empty or
// unreadable time field, broken ones) stay with the epoch they follow, and bytes in front of the
// first time go with the first epoch. Every byte lands in exactly one epoch, in order: line
// endings, NUL bytes, garbage and an FM receiver's records are played as recorded.
std::vector<std::string> splitNmeaEpochs(std::string_view recording);

// The time from each epoch to the next, from the times they begin with: 0.1 s between the
// fixes of a 10 Hz recording, to the nearest 10 ms. A step of a second or more (a 1 Hz
// recording, gaps in it, the time jumping back), or one next to an epoch without a time, is a
// second. The last epoch is followed by the first again as by the one before it.
std::vector<std::chrono::microseconds> epochSteps(const std::vector<std::string>& epochs);

}  // namespace skyvane
