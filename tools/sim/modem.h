#pragma once
// A modem in command mode: it answers "OK" CR LF to every command line (one that starts with
// "AT", in either case, and ends with CR or LF) and ignores everything else. It needs no rate:
// a modem finds the rate from the "AT" it is sent.
#include <string>
#include <string_view>

namespace skyvane::sim {

class ModemLine {
public:
    // The answers to the lines that `bytes` completes.
    std::string receive(std::string_view bytes);

private:
    // Only the start of a line matters; longer lines are cut to this.
    static constexpr std::size_t KeptPerLine = 64;
    std::string line_;
};

}  // namespace skyvane::sim
