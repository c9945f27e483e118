#pragma once
// Rates in bits per second and the termios speed codes that stand for them.
#include <termios.h>

#include <optional>

namespace skyvane::sim {

std::optional<speed_t> speedCodeOf(long baud);
std::optional<long> baudOf(speed_t code);

}  // namespace skyvane::sim
