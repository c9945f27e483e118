#pragma once
// What a port set to another rate than the device's makes of the device's bytes: as many bytes
// of noise, at the same times. The noise never holds "$" (so never "$GP"), "O" (so never "OK"),
// "?" (no TMC record) or A0 (no SiRF message start), so it cannot pass for any device.
#include <cstddef>
#include <cstdint>
#include <string>

namespace skyvane::sim {

class LineNoise {
public:
    explicit LineNoise(std::uint32_t seed = 0x2545F491u) : state_(seed != 0 ? seed : 1) {}

    std::string garble(std::size_t count);

private:
    std::uint32_t state_;
};

}  // namespace skyvane::sim
