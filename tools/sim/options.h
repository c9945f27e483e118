#pragma once
// The command line of skyvane-sim.
#include <optional>
#include <string>
#include <vector>

namespace skyvane::sim {

enum class DeviceKind { Play, Drive, Gnss, Sirf, Modem, Silent, FixedRate };

struct SimOptions {
    DeviceKind kind = DeviceKind::Drive;
    // The device's rate; for --fixed-rate the rate the port reports.
    long baud = 4800;
    // --gnss: position epochs per second (1, 5 or 10).
    int epochsPerSecond = 1;
    // --play's recording, --sirf's (empty: made-up messages).
    std::string file;
    // A symbolic link to the device, empty for none.
    std::string link;
    std::optional<double> unplugAfter;
    std::optional<double> replugAfter;
    std::optional<double> silentAfter;
    std::optional<double> silentFor;
    // An FM/RDS receiver on the same line (--fm), with the station list from this file (empty:
    // the built-in list).
    bool fm = false;
    std::string stationsFile;
    // A file to which a line "<CLOCK_MONOTONIC ms> <UTC time field>" is appended for each GGA or
    // GNS sentence once its last byte went to the port; empty for none.
    std::string sentLog;
    bool help = false;
    bool version = false;
};

// args without the program name. nullopt for a command line that cannot be used; *why then
// says what is wrong.
std::optional<SimOptions> parseOptions(const std::vector<std::string>& args, std::string* why);

std::string helpText();

}  // namespace skyvane::sim
