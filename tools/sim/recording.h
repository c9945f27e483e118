#pragma once
// Cutting a recorded NMEA log into the seconds the receiver sent them in, so that playing it
// back keeps the receiver's pace whatever the recording's line endings or sentence mix.
#include <string>
#include <string_view>
#include <vector>

namespace skyvane::sim {

// A new epoch begins at each GGA or RMC sentence (any talker) whose UTC time, in whole seconds,
// differs from the time of the epoch before. Sentences without a time (GSV, VTG, an empty time
// field, broken ones) stay with the epoch they follow, and bytes in front of the first time go
// with the first epoch. Every byte lands in exactly one epoch, in order: line endings, NUL bytes
// and garbage are played as recorded.
std::vector<std::string> splitNmeaEpochs(std::string_view recording);

}  // namespace skyvane::sim
