// TMC_Auswerten over any records, on one TMC state that lives from input to input as the
// program's does for a whole run, with the station scanner moving it on between records.
// An input is a series of steps; the first byte of each step says what it is:
//   bits 0-1  0: a ten-byte record from the next ten bytes
//             1: a text of another length, 0 to 31 (the next byte), from the bytes after it
//             2: "Warten", or "Search" after a heading as the scanner writes one (bit 2)
//             3: the clock moves on by the next byte x 100 ms, then one scanner pass
// The first byte of the whole input, bit 7 set: start from the state a fresh link leaves.
// No call may crash, no conversion may complain with a message box, and the station table
// keeps its shape.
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
#include "settings/settings_table.h"
#include "tmc/rds_decoder.h"
#include "tmc/station_scanner.h"
#include "tmc/tmc_state.h"
#include "seams/control_names.h"

using namespace skyvane;

namespace {

constexpr std::size_t kRecordLength = 10;
// Far more than the station list of four slots and a heading can take.
constexpr std::size_t kCaptionLimit = 4096;

// An open port that takes the scanner's tune commands.
class SinkPort final : public SerialPort {
public:
    void setCommPort(int) override {}
    int commPort() const override { return 1; }
    bool setSettings(const std::string&) override { return true; }
    std::string settings() const override { return "4800,n,8,1"; }
    void setInputLen(int) override {}
    bool portOpen() const override { return true; }
    bool open() override { return true; }
    void close() override {}
    std::optional<int> inBufferCount() override { return 0; }
    bool discardInput() override { return true; }
    std::optional<std::string> input() override { return std::string(); }
    bool output(const std::string&) override { return true; }
    std::optional<long> baudRate() override { return 4800; }
    std::string lastError() const override { return {}; }
};

using skyvane::fuzz::require;

struct Program {
    TmcState tmc;
    RecordingWindow window;
    RecordingMessageBoxes boxes;
    LanguageTable texts;
    VirtualClock clock{100000, 0.5};
    SettingsTable settings;
    SinkPort comm1;
    TmcEnv env{tmc, window, boxes, texts, clock};

    Program() {
        texts.cells[134][MessagesColumn] = "Search #1 MHz round #2 slot #3";
        texts.cells[135][MessagesColumn] = "Waiting #1 #2 #3#4";
        texts.cells[136][MessagesColumn] = "RDS #1 #2 #3#4";
        texts.cells[138][MessagesColumn] = "six scans";
        for (int pty = 0; pty < 32; ++pty) texts.cells[169 + pty][MessagesColumn] = "PTY #" + std::to_string(pty);
        freshLink();
    }

    void freshLink() {
        tmc = TmcState{};
        startTmcStations(tmc, settings, clock.tickCount());
    }

    void check() const {
        require(boxes.boxes.empty(), "a conversion showed a message box");
        require(tmc.TmcStation >= 0 && tmc.TmcStation < TmcState::Slots, "station slot out of the table");
        for (int s = 0; s < TmcState::Slots; ++s) {
            const auto i = static_cast<std::size_t>(s);
            require(tmc.PsName[i].empty() || tmc.PsName[i].size() == 8, "name no longer eight characters");
            require(tmc.TextBuffer[i].size() <= TmcState::TextLength + 1, "radiotext buffer grew");
            require(tmc.TextMaxSegment[i] >= 0 && tmc.TextMaxSegment[i] < TmcState::Segments, "segment out of range");
        }
        require(tmc.ProgrammeType >= 0 && tmc.ProgrammeType < 32, "programme type beyond five bits");
        require(window.caption(ctl::RDS_Info).size() < kCaptionLimit, "RDS_Info keeps growing");
    }
};

Program& program() {
    static Program p;
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Program& p = program();
    if (size > 0 && (data[0] & 0x80) != 0) p.freshLink();

    std::size_t at = 0;
    const auto take = [&](std::size_t n) {
        const std::size_t count = n < size - at ? n : size - at;
        std::string bytes(reinterpret_cast<const char*>(data + at), count);
        at += count;
        return bytes;
    };
    while (at < size) {
        const unsigned step = data[at++];
        switch (step & 3) {
            case 0:
                TMC_Auswerten(p.env, take(kRecordLength));
                break;
            case 1: {
                const std::size_t length = at < size ? data[at++] % 32 : 0;
                TMC_Auswerten(p.env, take(length));
                break;
            }
            case 2:
                if ((step & 4) != 0) {
                    p.window.setCaption(ctl::RDS_Info, "Search heading");
                    TMC_Auswerten(p.env, kTmcSearch);
                } else {
                    TMC_Auswerten(p.env, kTmcWaiting);
                }
                break;
            case 3: {
                const unsigned tenths = at < size ? data[at++] : 0;
                p.clock.advance(tenths * 100);
                tmcStationSwitching(p.env, p.comm1, nullptr);
                break;
            }
        }
        p.check();
    }
    return 0;
}
