#pragma once
// Recordings made up for the tests: one GGA and one RMC per fix, at the given UTC times.
#include <string>
#include <vector>

namespace skyvane::testing {

inline std::string fixesAt(const std::vector<std::string>& times) {
    std::string recording;
    for (const auto& t : times)
        recording += "$GNGGA," + t + ",4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*00\r\n$GNRMC," + t +
                     ",A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*00\r\n";
    return recording;
}

}  // namespace skyvane::testing
