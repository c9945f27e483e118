// The program's own acquisition against skyvane-sim --drive --fm, in real time on a real
// pseudo-terminal: the port search notices the FM receiver, the scanner tunes it, the decoder
// shows the TMC station, the scan goes on through the band and stays on the next RDS station,
// and Stop tells the receiver to stop. The scanner keeps slot 1 on 87.5 MHz for its first 20 s,
// so this takes about 40 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "app/core/acquisition.h"
#include "seams/menu_commands.h"
#include "support/link_fixture.h"
#include "link/posix_serial_port.h"
#include "support/sim_process.h"

using namespace skyvane;
using namespace std::chrono_literals;
using skyvane::testing::SimProcess;
using skyvane::testing::TempDir;

namespace {

// The TMC station on the band's first channel, where slot 1 starts; an empty channel; then a
// station without TMC.
const std::string Stations =
    "87.5 | D312 | 3  | 1 | TMCFUNK  | Traffic news on the hour\n"
    "87.7 | D3A7 | 10 | - | POPWELLE | Pop music all day\n";

struct ProgramOnSim {
    test::RegistryFolder registry;
    TempDir dir;
    SimProcess sim;
    PosixSerialPort comm1;
    test::LoggingWindow window;
    RecordingMessageBoxes boxes;
    SystemClock clock;
    NoEvents events;
    Acquisition acq{{window, boxes, clock, events, comm1}};

    ProgramOnSim() : sim({"--drive", "--fm", writeStations()}, true), comm1(PortTable({devicePath()})) {
        test::prepareStartMenu(acq.texts, window);
        LanguageTable& texts = acq.texts;
        texts.cells[134][MessagesColumn] = "TMC search: #1 MHz (round #2, preset A#3)";
        texts.cells[135][MessagesColumn] = "Waiting for RDS: #1 (#2 MHz, preset #3#4)";
        texts.cells[136][MessagesColumn] = "RDS: #1 (#2 MHz, preset #3#4)";
        for (int pty = 0; pty < 32; ++pty) texts.cells[169 + pty][MessagesColumn] = "PTY " + std::to_string(pty);
    }

    std::string writeStations() {
        const std::string list = dir / "stations.txt";
        std::ofstream(list) << Stations;
        return list;
    }
    std::string devicePath() { return sim.nextLine().value_or("/nonexistent/sim-device"); }

    std::string info() const { return window.caption("RDS_Info"); }
    // What the simulator noted of the commands it heard.
    const std::string& heard() { return sim.errors(); }

    // Runs the acquisition timer every 100 ms until `done` or the time is up.
    bool runUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (done()) return true;
            acq.AblaufTimer_Timer();
            std::this_thread::sleep_for(100ms);
        }
        return done();
    }
    bool heardLine(const std::string& line) { return heard().find("skyvane-sim: fm: " + line + "\n") != std::string::npos; }
};

}  // namespace

TEST(FmReceiverWithTheProgram, ScannerFindsTmcStepsThroughTheBandAndStopsTheReceiver) {
#if defined(__SANITIZE_ADDRESS__)
    // The scanner's dwell follows the records that reach it in real time; a sanitized pass is
    // slow enough for the buffer to outgrow the record limit, which changes what is tested.
    GTEST_SKIP() << "real-time scanner run: not meaningful in a sanitizer build";
#endif
    ProgramOnSim p;
    ASSERT_TRUE(p.sim.started());

    p.acq.Menu_Click(cmd::Menu::StartStop);
    ASSERT_TRUE(p.comm1.portOpen()) << p.window.history;
    const auto lines = p.window.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Port1...scan..GPS?..OK!"), lines.end()) << p.window.history;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "TMC/RDS..OK!"), lines.end()) << p.window.history;

    // The first switch tunes slot 1 to 87.5 MHz, where the TMC station is.
    const std::string tmcStation = "TMCFUNK  (87.5 MHz, preset A1) (TMC)\r\nTMCFUNK  : ";
    EXPECT_TRUE(p.runUntil([&] { return p.info().find(tmcStation) != std::string::npos; }, 15s))
        << "RDS_Info: " << p.info() << "\nheard: " << p.heard();
    EXPECT_TRUE(p.heardLine("tuned to 87.5 MHz")) << p.heard();

    // 20 s after its last confirmation slot 1 is scanned: on through the empty channel to the
    // next station, where the scanner stays until it has read the station's name and text.
    // How long it stays after that depends on whether a TMC record of 87.5 was still on the
    // line when 87.6 was tuned (then the scanner takes 87.6 for the station it left), so only
    // the order is checked: the station is read before the scanner moves on.
    ASSERT_TRUE(p.runUntil([&] { return p.heardLine("tuned to 87.6 MHz"); }, 40s)) << p.heard();
    ASSERT_TRUE(p.runUntil([&] { return p.heardLine("tuned to 87.7 MHz"); }, 15s)) << p.heard();
    EXPECT_TRUE(p.runUntil([&] { return p.info().find("POPWELLE : Pop music all day") != std::string::npos; }, 8s))
        << p.info();
    EXPECT_FALSE(p.heardLine("tuned to 87.8 MHz")) << "left the RDS station before reading it\n" << p.heard();
    EXPECT_EQ(p.info().find("(TMC)"), std::string::npos) << "a station without TMC: " << p.info();

    p.acq.Menu_Click(cmd::Menu::StartStop);
    EXPECT_FALSE(p.comm1.portOpen());
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!p.heardLine("stopped") && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(p.heardLine("stopped")) << "FF 53 78 78 53 before the port closed\n" << p.heard();
}
