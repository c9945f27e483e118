/*
 * Frames, finds and makes up SiRF binary messages. messageAt recognises a frame by its markers and
 * length, and splitSirfEpochs uses it to cut a recording at each message with the first message's
 * id. SirfGenerator builds one second of navigation, tracker and throughput payloads from its
 * epoch counter, big-endian through the putU helpers, and frames each with sirfFrame.
 */
#include "tools/sim/sirf.h"

#include <iterator>
#include <optional>

namespace skyvane::sim {

namespace {

// The length and checksum fields have 15 bits, so this is the largest payload.
constexpr std::size_t MaxPayload = 0x7FFF;

struct FramedMessage {
    std::size_t start;
    std::size_t size;
    std::uint8_t id;
};

std::uint8_t byteAt(std::string_view bytes, std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); }

// The well-framed message starting at `start`, if there is one: start and end markers where the
// length says. The checksum is not required: a recording is played as it is.
std::optional<FramedMessage> messageAt(std::string_view bytes, std::size_t start) {
    // Eight bytes is the frame around an empty payload: two start markers, two length bytes, two
    // checksum bytes and two end markers.
    if (start + 8 > bytes.size() || byteAt(bytes, start) != 0xA0 || byteAt(bytes, start + 1) != 0xA2)
        return std::nullopt;
    const std::size_t length = (std::size_t{byteAt(bytes, start + 2)} << 8) | byteAt(bytes, start + 3);
    if (length == 0 || length > MaxPayload) return std::nullopt;
    // end is the index of the first end marker: a 3-byte payload at start 0 fills bytes 4 to 6 and
    // the checksum 7 and 8, so end is 9 and the frame size 11.
    const std::size_t end = start + 4 + length + 2;
    if (end + 2 > bytes.size() || byteAt(bytes, end) != 0xB0 || byteAt(bytes, end + 1) != 0xB3)
        return std::nullopt;
    return FramedMessage{start, end + 2 - start, byteAt(bytes, start + 4)};
}

void putU8(std::string& out, unsigned value) { out += static_cast<char>(value & 0xFF); }
void putU16(std::string& out, unsigned value) {
    putU8(out, value >> 8);
    putU8(out, value);
}
void putU32(std::string& out, std::uint32_t value) {
    putU16(out, value >> 16);
    putU16(out, value & 0xFFFF);
}

constexpr int Prns[] = {3, 6, 11, 14, 17, 19, 22, 24};

}  // namespace

std::string sirfFrame(std::string_view payload) {
    // The cut comes before summing, so the checksum covers exactly the bytes sent.
    payload = payload.substr(0, MaxPayload);
    unsigned sum = 0;
    for (const char c : payload) sum += static_cast<std::uint8_t>(c);
    std::string frame = "\xA0\xA2";
    putU16(frame, static_cast<unsigned>(payload.size()));
    frame += payload;
    putU16(frame, sum & 0x7FFF);
    frame += "\xB0\xB3";
    return frame;
}

std::vector<std::string> splitSirfEpochs(std::string_view bytes) {
    std::vector<std::size_t> cycleStarts;
    std::optional<std::uint8_t> cycleId;
    // A byte outside a frame advances by one, so a frame is found at any offset; a found frame is
    // skipped whole, so marker-like bytes inside it are not taken for messages.
    for (std::size_t pos = 0; pos < bytes.size();) {
        const auto message = messageAt(bytes, pos);
        if (!message) {
            ++pos;
            continue;
        }
        // The first message found sets the id that begins every epoch.
        if (!cycleId) cycleId = message->id;
        if (message->id == *cycleId) cycleStarts.push_back(pos);
        pos += message->size;
    }
    if (cycleStarts.empty()) return {};

    // The first epoch also takes whatever came before the first message.
    std::vector<std::string> epochs;
    std::size_t from = 0;
    for (std::size_t i = 1; i < cycleStarts.size(); ++i) {
        epochs.emplace_back(bytes.substr(from, cycleStarts[i] - from));
        from = cycleStarts[i];
    }
    // The last epoch runs to the end of the bytes, trailing bytes included.
    epochs.emplace_back(bytes.substr(from));
    return epochs;
}

std::string SirfGenerator::nextEpoch() {
    const std::uint32_t epoch = epoch_++;
    constexpr unsigned Week = 1320;
    // Hundredths of a second, one second more per epoch: epoch 2 gives (345600 + 2) x 100 =
    // 34560200.
    const std::uint32_t towCentiseconds = (345600u + epoch) * 100u;

    // Navigation data: an ECEF position (metres) near 46.5° N 7.5° E, standing still.
    std::string navigation;
    putU8(navigation, 2);
    putU32(navigation, 4355000u);
    putU32(navigation, 573300u);
    putU32(navigation, 4604800u);
    putU16(navigation, 0);
    putU16(navigation, 0);
    putU16(navigation, 0);
    putU8(navigation, 0x04);  // solution from four or more satellites
    putU8(navigation, 5);     // HDOP 1.0, in fifths
    putU8(navigation, 0);
    putU16(navigation, Week);
    putU32(navigation, towCentiseconds);
    putU8(navigation, std::size(Prns));
    // Twelve channel slots; those past the eight listed satellites are zero.
    for (int channel = 0; channel < 12; ++channel)
        putU8(navigation, channel < static_cast<int>(std::size(Prns)) ? Prns[channel] : 0);

    // Tracker data: twelve channels of satellite, azimuth, elevation, state and ten C/N0 values.
    std::string tracker;
    putU8(tracker, 4);
    putU16(tracker, Week);
    putU32(tracker, towCentiseconds);
    putU8(tracker, 12);
    for (int channel = 0; channel < 12; ++channel) {
        const bool used = channel < static_cast<int>(std::size(Prns));
        putU8(tracker, used ? Prns[channel] : 0);
        // Azimuth moves by one per epoch and wraps at 240: channel 2 at epoch 10 gives (74 + 10) %
        // 240 = 84.
        putU8(tracker, used ? (channel * 37 + epoch) % 240 : 0);
        putU8(tracker, used ? 20 + channel * 12 : 0);
        putU16(tracker, used ? 0xBF : 0);
        // The values stay within 30 to 44: channel 1, epoch 0, ms 2 gives 30 + 5 % 15 = 35.
        for (int ms = 0; ms < 10; ++ms) putU8(tracker, used ? 30 + (channel * 3 + epoch + ms) % 15 : 0);
    }

    // CPU throughput.
    std::string throughput;
    putU8(throughput, 9);
    putU16(throughput, 310);
    putU16(throughput, 120);
    putU16(throughput, 210);
    // Only this last value changes, from 400 to 449 with the epoch.
    putU16(throughput, 400 + epoch % 50);

    // Message 2 comes first in each epoch, as splitSirfEpochs expects of a cycle.
    return sirfFrame(navigation) + sirfFrame(tracker) + sirfFrame(throughput);
}

}  // namespace skyvane::sim
