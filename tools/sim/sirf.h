#pragma once
// A receiver in SiRF binary mode: messages framed A0 A2, a 15-bit big-endian payload length,
// the payload (its first byte is the message id), a 15-bit big-endian checksum (the sum of the
// payload bytes) and B0 B3.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sim/epoch_source.h"

namespace skyvane::sim {

// The framed message; payloads longer than 0x7FFF bytes are cut to that length.
std::string sirfFrame(std::string_view payload);

// A recorded binary log cut into the receiver's seconds: an epoch begins at each message with the
// id of the log's first message (a SiRF receiver starts every navigation cycle with the same
// message). Bytes between and before messages stay where they are. Empty when the bytes hold no
// well-framed message at all, so the caller knows the file is of no use.
std::vector<std::string> splitSirfEpochs(std::string_view bytes);

// Messages made up on the spot for when there is no recording: once a second the navigation
// data (id 2), the tracker data (id 4) and the CPU throughput (id 9) of a receiver standing
// still with eight satellites.
class SirfGenerator final : public EpochSource {
public:
    std::string nextEpoch() override;

private:
    std::uint32_t epoch_ = 0;
};

}  // namespace skyvane::sim
