// Decoding passes over any bytes. The input arrives in chunks, a pass after each chunk, then
// passes follow until nothing more is framed. The first byte chooses how:
//   bits 0-3  chunk size (from kChunkSizes)
//   bit 4     chunk sizes vary from chunk to chunk
//   bit 5     bytes go straight into the receive buffer instead of through the port
//   bits 6-7  the local time's offset from UTC (from kUtcOffsets)
// Whatever arrives, no pass may crash, and a pass that got to the decoding steps leaves at most
// 5000 characters in the buffer.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "fuzz/require.h"
#include "seams/clock.h"
#include "seams/window.h"
#include "i18n/language_table.h"
#include "seams/serial_port.h"
#include "app/core/pass_steps.h"
#include "nmea/pass.h"
#include "nmea/receiver_state.h"
#include "seams/control_names.h"

using namespace skyvane;

namespace {

constexpr std::array<std::size_t, 16> kChunkSizes = {1, 2, 3, 5, 9, 16, 33, 51, 82, 128, 300, 700, 1500, 3000, 5001, 9000};
constexpr std::array<float, 4> kUtcOffsets = {0.0f, 2.0f, -5.0f, 5.5f};
constexpr std::size_t kRxCap = 5000;
constexpr int kDrainPasses = 64;

// An open port that hands over whatever the harness put in front of it.
class FeedPort final : public SerialPort {
public:
    std::string waiting;

    void setCommPort(int) override {}
    int commPort() const override { return 1; }
    bool setSettings(const std::string&) override { return true; }
    std::string settings() const override { return "4800,n,8,1"; }
    void setInputLen(int) override {}
    bool portOpen() const override { return true; }
    bool open() override { return true; }
    void close() override {}
    std::optional<int> inBufferCount() override { return static_cast<int>(waiting.size()); }
    bool discardInput() override {
        waiting.clear();
        return true;
    }
    std::optional<std::string> input() override {
        std::string read;
        read.swap(waiting);
        return read;
    }
    bool output(const std::string&) override { return true; }
    std::optional<long> baudRate() override { return 4800; }
    std::string lastError() const override { return {}; }
};

using skyvane::fuzz::require;

void checkPass(const ReceiverState& rs, const PassReport& report) {
    if (report.decoded) require(rs.RxBuffer.size() <= kRxCap, "receive buffer above 5000 characters after a pass");
    if (!report.sentence.empty()) {
        require(report.sentence.front() == '$', "framed sentence does not start with $");
        require(report.sentence.find('?') == std::string::npos, "framed sentence holds a TMC record's ?");
    }
    for (const std::string& more : report.backlog) {
        require(!more.empty() && more.front() == '$', "backlog sentence does not start with $");
        require(more.find('?') == std::string::npos, "backlog sentence holds a TMC record's ?");
    }
    const SatelliteRow& none = rs.Satellites.rows[0];
    require(none.InView == 0 && none.SeenStamp == 0 && none.Snr == 0, "satellite row 0 written");
    require(rs.OtherSatellites.rows.size() <= OtherSatelliteTable::MaxRows, "other systems' table beyond its bound");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const unsigned mode = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const bool varying = (mode & 0x10) != 0;
    const bool straightIntoBuffer = (mode & 0x20) != 0;

    ReceiverState rs;
    FeedPort port;
    RecordingWindow window;
    RecordingMessageBoxes boxes;
    VirtualClock clock(100000, 0.5);
    NoEvents events;
    LanguageTable texts;
    PassHooks hooks;
    ProgramPassSteps steps;
    PassEnv env{rs, port, window, boxes, clock, events, texts, hooks, steps};
    window.setCaption(ctl::Uhrzeit, "Uhrzeit");
    window.setCaption(ctl::GPS_Daten, "GPS Daten");
    window.setTimerEnabled(true);
    window.setTimerInterval(100);
    rs.AcquisitionRunning = true;
    rs.resetForLinkOpened(clock.tickCount());
    rs.UtcOffsetHours = kUtcOffsets[(mode >> 6) & 3];

    std::size_t at = 0;
    for (unsigned chunkNo = 0; at < bytes.size(); ++chunkNo) {
        const unsigned pick = varying ? (mode + chunkNo * 7) & 0x0F : mode & 0x0F;
        const std::string chunk = bytes.substr(at, kChunkSizes[pick]);
        at += chunk.size();
        if (straightIntoBuffer) rs.RxBuffer += chunk;
        else port.waiting += chunk;
        clock.advance(100);
        checkPass(rs, NMEA_Auswertung(env));
    }
    for (int pass = 0; pass < kDrainPasses; ++pass) {
        clock.advance(100);
        const PassReport report = NMEA_Auswertung(env);
        checkPass(rs, report);
        if (report.sentence.empty()) break;
    }
    return 0;
}
