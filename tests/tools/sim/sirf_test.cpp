/*
 * Tests the SiRF binary framing helpers. sirfFrame wraps a payload as A0 A2, a two-byte big-endian
 * length, the payload, a 15-bit checksum and B0 B3. splitSirfEpochs cuts a stream into one-second
 * epochs, starting a new one at each message whose id matches the first message's id.
 * SirfGenerator produces such epochs. The local messagesOf parser reads a generated epoch back
 * into ids, payload sizes and checksum results, so the generator is checked without relying on the
 * splitter.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/sim/sirf.h"

using namespace skyvane::sim;
using Epochs = std::vector<std::string>;

namespace {

// Each int is truncated to a char, so 0xA0 yields the byte A0 whether char is signed or not.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (const int v : values) out += static_cast<char>(v);
    return out;
}

// id is the first payload byte, payloadSize is the length field, and checksumRight tells whether
// the sent checksum equals the low 15 bits of the payload sum.
struct Message {
    int id;
    std::size_t payloadSize;
    bool checksumRight;
};

// Walks a stream that must be nothing but back-to-back framed messages.
std::vector<Message> messagesOf(const std::string& stream) {
    std::vector<Message> messages;
    std::size_t pos = 0;
    while (pos < stream.size()) {
        // stream.at throws std::out_of_range on a truncated frame, so a malformed stream fails the
        // test instead of reading past the end.
        const auto at = [&](std::size_t i) { return static_cast<unsigned char>(stream.at(i)); };
        EXPECT_EQ(at(pos), 0xA0);
        EXPECT_EQ(at(pos + 1), 0xA2);
        // Big-endian: the bytes 00 29 give 41.
        const std::size_t length = (at(pos + 2) << 8) | at(pos + 3);
        unsigned sum = 0;
        for (std::size_t i = 0; i < length; ++i) sum += at(pos + 4 + i);
        const std::size_t end = pos + 4 + length;
        const unsigned checksum = (at(end) << 8) | at(end + 1);
        EXPECT_EQ(at(end + 2), 0xB0);
        EXPECT_EQ(at(end + 3), 0xB3);
        // Example: payload 12 01 sums to 0x13, and the checksum bytes 00 13 read 0x13, so
        // checksumRight is true.
        messages.push_back({at(pos + 4), length, checksum == (sum & 0x7FFF)});
        pos = end + 4;
    }
    return messages;
}

}  // namespace

TEST(SirfFrame, FramesLengthPayloadAndFifteenBitChecksum) {
    // Payload 12 01 gives length 00 02 and checksum 0x12 + 0x01 = 0x0013.
    EXPECT_EQ(sirfFrame(bytes({0x12, 0x01})), bytes({0xA0, 0xA2, 0x00, 0x02, 0x12, 0x01, 0x00, 0x13, 0xB0, 0xB3}));
    // 300 bytes of FF add up to 0x12AD4; only the low 15 bits are sent.
    const std::string frame = sirfFrame(std::string(300, '\xFF'));
    // 300 is 0x012C in the length field.
    EXPECT_EQ(frame.substr(0, 4), bytes({0xA0, 0xA2, 0x01, 0x2C}));
    // Offset 304 is the 4 header bytes plus the 300 payload bytes. 300 * 0xFF = 76500 = 0x12AD4,
    // and 0x12AD4 & 0x7FFF = 0x2AD4.
    EXPECT_EQ(frame.substr(304), bytes({0x2A, 0xD4, 0xB0, 0xB3}));
}

TEST(SplitSirfEpochs, CutsAtEachMessageOfTheFirstMessagesId) {
    const std::string nav = sirfFrame(bytes({2, 1, 2, 3}));
    const std::string tracker = sirfFrame(bytes({4, 9, 9}));
    const std::string cpu = sirfFrame(bytes({9, 0}));
    // Six bytes that do not start a frame. The explicit length keeps the leading NUL, which a
    // plain C-string constructor would stop at.
    const std::string lead("\x00\x13junk", 6);

    // The first id is 2, so the only cut falls before the second nav. The id 9 message stays in
    // the second epoch.
    EXPECT_EQ(splitSirfEpochs(nav + tracker + nav + tracker + cpu), (Epochs{nav + tracker, nav + tracker + cpu}));
    EXPECT_EQ(splitSirfEpochs(lead + nav + tracker + nav), (Epochs{lead + nav + tracker, nav}))
        << "leading bytes go with the first second";
    // With the tracker (id 4) first, cuts fall at each id 4 message, and the nav message stays
    // inside the first epoch.
    EXPECT_EQ(splitSirfEpochs(tracker + nav + tracker), (Epochs{tracker + nav, tracker}))
        << "whatever id comes first sets the cycle";
}

TEST(SplitSirfEpochs, FindsNothingInBytesWithoutWellFramedMessages) {
    const std::string nav = sirfFrame(bytes({2, 1, 2, 3}));
    const struct {
        const char* legend;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"NMEA text", "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n"},
        {"start marker only", bytes({0xA0, 0xA2})},
        {"length past the end", nav.substr(0, nav.size() - 1)},
        {"end marker missing", nav.substr(0, nav.size() - 2) + "xx"},
        {"zero length", bytes({0xA0, 0xA2, 0x00, 0x00, 0x00, 0x00, 0xB0, 0xB3})},
    };
    // None of these holds a complete frame, so no epoch is produced, not even one holding the raw
    // bytes.
    for (const auto& c : cases) EXPECT_TRUE(splitSirfEpochs(c.bytes).empty()) << c.legend;
}

TEST(SplitSirfEpochs, RecordedReceiverSplitsIntoNavigationCycles) {
    // The test is skipped when the recording is absent from the fixtures directory.
    const auto path = std::filesystem::path(SKYVANE_FIXTURES_DIR) / "nmea" / "bu303-moving.bin";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no recording at " << path;
    std::ifstream in(path, std::ios::binary);
    const std::string recording{std::istreambuf_iterator<char>(in), {}};

    const Epochs epochs = splitSirfEpochs(recording);
    ASSERT_GT(epochs.size(), 5u);
    std::string joined;
    // Each second starts with the navigation data (id 2, 41 bytes); the log's stray last byte
    // stays at the end of the last one.
    for (const auto& epoch : epochs) {
        // 0x29 is the 41-byte payload length, followed by id 2.
        EXPECT_EQ(epoch.substr(0, 5), bytes({0xA0, 0xA2, 0x00, 0x29, 0x02}));
        joined += epoch;
    }
    // Concatenating the epochs reproduces the recording byte for byte, so splitting neither drops
    // nor reorders anything.
    EXPECT_EQ(joined, recording);
}

TEST(SirfGenerator, SendsNavigationTrackerAndThroughputOnceASecond) {
    SirfGenerator generator;
    std::string stream;
    for (int second = 0; second < 3; ++second) {
        const std::string epoch = generator.nextEpoch();
        const auto messages = messagesOf(epoch);
        // Three messages per epoch, in this order: navigation (id 2, 41 bytes), tracker (id 4, 188
        // bytes), throughput (id 9, 9 bytes).
        ASSERT_EQ(messages.size(), 3u);
        EXPECT_EQ(messages[0].id, 2);
        EXPECT_EQ(messages[0].payloadSize, 41u);
        EXPECT_EQ(messages[1].id, 4);
        EXPECT_EQ(messages[1].payloadSize, 188u);
        EXPECT_EQ(messages[2].id, 9);
        EXPECT_EQ(messages[2].payloadSize, 9u);
        for (const auto& m : messages) EXPECT_TRUE(m.checksumRight) << "message " << m.id;
        stream += epoch;
    }
    // What the program looks for: the end of one message straight before the start of the next.
    EXPECT_NE(stream.find("\xB0\xB3\xA0\xA2"), std::string::npos);
    // Three generated epochs split back into three, so the generator output round-trips through
    // the splitter.
    EXPECT_EQ(splitSirfEpochs(stream).size(), 3u);
}
