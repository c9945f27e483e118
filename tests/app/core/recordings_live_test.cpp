// A drive recorded from a receiver on a real pseudo-terminal (skyvane-sim), in real time, and
// played back: the same sentences in the same order, and the same positions shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/core/acquisition.h"
#include "link/posix_serial_port.h"
#include "recording/line_port.h"
#include "seams/control_names.h"
#include "seams/dialogs.h"
#include "seams/menu_commands.h"
#include "support/link_fixture.h"
#include "support/sim_process.h"
#include "support/temp_folder.h"

using namespace skyvane;
using namespace std::chrono_literals;
using skyvane::testing::SimProcess;
using skyvane::testing::TempDir;
namespace fs = std::filesystem;

namespace {

// What a run showed: every sentence its passes framed, and each position as it changed.
struct Shown {
    std::vector<std::string> sentences;
    std::vector<std::pair<std::string, std::string>> positions;

    void tick(const PassReport& report, const ReceiverState& rs) {
        if (!report.sentence.empty()) sentences.push_back(report.sentence);
        sentences.insert(sentences.end(), report.backlog.begin(), report.backlog.end());
        const std::pair position{rs.LatText, rs.LonText};
        if (!rs.LatText.empty() && (positions.empty() || positions.back() != position)) positions.push_back(position);
    }
};

template <typename Clock>
struct Program {
    explicit Program(SerialPort& device) : line(device) {
        test::prepareStartMenu(acq.texts, window);
        for (const int item : {cmd::MExtra::Record, cmd::MExtra::Play, cmd::MExtra::PlaySpeed, cmd::MExtra::SaveTrack})
            window.addMenu(ctl::MExtra, item, "");
        acq.recordings.setPlatform({&line, &dialogs, folder.path(), [] { return std::time(nullptr); }});
    }
    test::RegistryFolder registry;
    test::TempFolder folder{"skyvane-live-recording"};
    LinePort line;
    test::LoggingWindow window;
    RecordingMessageBoxes boxes;
    Clock clock;
    NoEvents events;
    ScriptedFileDialogs dialogs;
    Acquisition acq{{window, boxes, clock, events, line}};
};

// The sentences framed while the line was recorded are played, in the same order and nothing
// between them. At either end an epoch's sentences may differ: those the passes had read before
// the recording began, and those recorded but framed only after it ended.
void expectSameSentences(const std::vector<std::string>& live, const std::vector<std::string>& played) {
    constexpr std::size_t Epoch = 6;  // sentences a second of the simulated drive
    ASSERT_GE(live.size(), 4 * Epoch);
    std::size_t from = 0;
    auto start = played.end();
    for (; from < Epoch && start == played.end(); ++from) start = std::find(played.begin(), played.end(), live[from]);
    ASSERT_NE(start, played.end()) << "none of the first recorded sentences is played";
    --from;
    EXPECT_LE(static_cast<std::size_t>(start - played.begin()), Epoch) << "played sentences before the recorded ones";
    std::size_t matched = 0;
    for (auto it = start; it != played.end() && from + matched < live.size(); ++it, ++matched)
        ASSERT_EQ(*it, live[from + matched]) << "sentence " << from + matched;
    EXPECT_GE(matched + 2 * Epoch, live.size()) << "recorded sentences not played";
    EXPECT_LE(static_cast<std::size_t>(played.end() - start), matched + Epoch) << "played sentences after the recorded ones";
}

TEST(RecordAndPlay, ARecordedDrivePlaysBackAsItWasShown) {
    TempDir devices;
    SimProcess sim({"--drive", "--baud", "9600"});
    ASSERT_TRUE(sim.started());
    const auto device = sim.nextLine();
    ASSERT_TRUE(device);
    fs::create_symlink(*device, devices.path() / "ttyUSB0");
    PosixSerialPort port([&] { return PortTable::fromDevices(devices.path()); });
    Program<SystemClock> live(port);

    live.acq.Menu_Click(cmd::Menu::StartStop);
    ASSERT_TRUE(live.line.portOpen()) << live.window.history;
    const auto runFor = [&](std::chrono::milliseconds span, Shown* shown) {
        const auto until = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(live.window.timerInterval()));
            if (!live.window.timerEnabled()) continue;
            const PassReport report = live.acq.AblaufTimer_Timer();
            if (shown != nullptr) shown->tick(report, live.acq.rs);
        }
    };
    runFor(3s, nullptr);
    ASSERT_FALSE(live.acq.rs.LatText.empty()) << live.window.history;

    const fs::path file = live.folder.path() / "drive.nmea";
    live.dialogs.answers = {file.string()};
    live.acq.menuCommand(ctl::MExtra, cmd::MExtra::Record);
    ASSERT_TRUE(live.acq.recordings.recording());
    Shown whileRecording;
    runFor(10s, &whileRecording);
    live.acq.menuCommand(ctl::MExtra, cmd::MExtra::Record);
    live.acq.Menu_Click(cmd::Menu::StartStop);
    ASSERT_EQ(live.boxes.boxes.size(), 0u) << live.boxes.boxes[0].text;
    ASSERT_GE(whileRecording.positions.size(), 8u) << "a position a second";

    // Played in virtual time at the recording's pace. (Faster, a pass may decode a backlog of
    // several positions and show only the last.)
    ScriptedSerialPort noReceiver;
    Program<VirtualClock> played(noReceiver);
    played.acq.recordings.playAtStart(file);
    played.acq.Menu_Click(cmd::Menu::StartStop);
    ASSERT_TRUE(played.acq.rs.AcquisitionRunning) << played.boxes.boxes.size();
    Shown playedBack;
    for (int tick = 0; tick < 400 && played.acq.rs.AcquisitionRunning; ++tick) {
        played.clock.advance(100);
        playedBack.tick(played.acq.AblaufTimer_Timer(), played.acq.rs);
    }
    EXPECT_FALSE(played.acq.rs.AcquisitionRunning) << "the end of the file ends the play";

    expectSameSentences(whileRecording.sentences, playedBack.sentences);
    // The positions the drive showed while it was recorded, in the same order (the first may
    // have come in before the recording began, the last be framed after it ended).
    const std::vector<std::pair<std::string, std::string>> livePositions(whileRecording.positions.begin() + 1,
                                                                         whileRecording.positions.end() - 1);
    const auto first = std::search(playedBack.positions.begin(), playedBack.positions.end(), livePositions.begin(),
                                   livePositions.end());
    EXPECT_NE(first, playedBack.positions.end()) << "the positions shown live are not shown in the play";
}

}  // namespace
