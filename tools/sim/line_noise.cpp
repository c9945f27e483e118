#include "tools/sim/line_noise.h"

namespace skyvane::sim {

std::string LineNoise::garble(std::size_t count) {
    std::string noise(count, '\0');
    for (char& byte : noise) {
        // xorshift32: cheap, and the same seed gives the same noise.
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        auto value = static_cast<std::uint8_t>(state_ >> 24);
        // Flipping the top bit moves each of the four bytes that must not appear to one that may.
        if (value == '$' || value == 'O' || value == '?' || value == 0xA0) value ^= 0x80;
        byte = static_cast<char>(value);
    }
    return noise;
}

}  // namespace skyvane::sim
