#pragma once
// Recordings made up for the tests: one GGA and one RMC per fix, at the given UTC times; and
// UTC instants by the C library's own reckoning, as expected values.
#include <cstdint>
#include <ctime>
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

// Milliseconds since 1970-01-01 UTC of that date and time.
inline std::int64_t utcMs(int year, int month, int day, int hour, int minute, int second, int ms = 0) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return static_cast<std::int64_t>(::timegm(&tm)) * 1000 + ms;
}

}  // namespace skyvane::testing
