#pragma once
// The FM stations the simulated receiver can tune to, and the text file that lists them:
// one station a line, six fields separated by "|" (blanks around them are ignored):
//
//   MHz   | PI   | PTY | TMC | NAME     | RADIOTEXT
//   87.5  | D3C2 | 3   | 1   | TMC FM   | Traffic news every half hour
//
// MHz: 87.5 to 108.0 in steps of 0.1. PI: four hexadecimal digits, not 0000. PTY: programme
// type 0 to 31. TMC: "-" for a station without TMC, else the location table number 0 to 63
// it announces. NAME: the programme service name, up to 8 characters, padded with blanks.
// RADIOTEXT: the rest of the line, up to 64 characters ("|" allowed), empty for none. Names
// and texts are sent byte for byte. Empty lines and lines starting with "#" are skipped.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skyvane::sim {

// Channel c is 87.5 MHz + c x 0.1 MHz; the band ends at 108.0 MHz.
inline constexpr int LastFmChannel = 205;

struct FmStation {
    int channel = 0;
    std::uint16_t pi = 0;
    int pty = 0;
    std::optional<int> tmcTable;  // none: no TMC service
    std::string name;             // exactly 8 characters
    std::string radiotext;        // 0 to 64 characters
};

using StationList = std::vector<FmStation>;

// nullopt for a list with a line that cannot be used; *why then names the line and the fault.
std::optional<StationList> parseStationList(std::string_view text, std::string* why);

// A handful of stations spread over the band, two of them with TMC and one announcing TMC with
// location table number 0.
const StationList& builtInStations();

// "87.5", "100", "108" for channels 0, 125 and 205.
std::string channelMhz(int channel);

}  // namespace skyvane::sim
