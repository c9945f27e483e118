#pragma once
// When each fix sentence (GGA or GNS) left for the program whole, so that the delay until the
// program shows its position can be measured: a line "<ms> <time field>" per sentence, ms on
// CLOCK_MONOTONIC, which the program's own log of shown positions uses too.
#include <string>
#include <string_view>

namespace skyvane::sim {

class SentLog {
public:
    // The lines for the fix sentences whose last byte is among `bytes`, written at `ms`. Only
    // whole sentences with a time field and a checksum that holds count: a sentence cut by a
    // change of rate or a closed port is not noted.
    std::string notes(std::string_view bytes, long long ms);

private:
    // The sentence begun and not yet ended; empty between sentences.
    std::string sentence_;
};

// Milliseconds on CLOCK_MONOTONIC.
long long monotonicMs();

}  // namespace skyvane::sim
