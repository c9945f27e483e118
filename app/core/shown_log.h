#pragma once
// How long a position takes from the line to the window, for the live measurements: with
// SKYVANE_SHOWN_LOG naming a file, every pass appends one line per position sentence it
// decoded, "<monotonic clock in ms> <the sentence's UTC time field>", when its labels show it.
#include <fstream>
#include <memory>

#include "nmea/pass.h"

namespace skyvane {

class ShownLog {
public:
    // Opens the file named by SKYVANE_SHOWN_LOG, if any.
    ShownLog();
    void passShown(const PassReport& report);

private:
    std::unique_ptr<std::ofstream> out_;
};

}  // namespace skyvane
