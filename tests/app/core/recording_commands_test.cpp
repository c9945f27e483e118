// The Tools menu's recordings on the conductor in virtual time: a recording played in the
// receiver's place, the line recorded to a file, and the track saved as GPX.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <map>
#include <set>
#include <filesystem>
#include <string>
#include <vector>

#include "app/core/acquisition.h"
#include "recording/line_port.h"
#include "seams/control_names.h"
#include "seams/dialogs.h"
#include "seams/menu_commands.h"
#include "support/conductor_fixture.h"
#include "support/link_fixture.h"
#include "support/reference_fixes.h"
#include "support/sentences.h"
#include "support/temp_folder.h"

using namespace skyvane;
namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;

namespace {

// 2027-01-15 10:00:00 UTC, the computer's clock in these tests.
constexpr std::time_t Now = 1800007200;

// A drive of `seconds` fixes heading north, a GGA and an RMC a second, 100 m apart.
std::string drive(int seconds, int firstSecond = 0) {
    // Each second adds one GGA and one RMC at 194.4 knots. The time is 1200SS, so drive(4, 30)
    // gives 120030 to 120033.
    std::string bytes;
    for (int i = 0; i < seconds; ++i) {
        // Room for any int, so that the compiler sees no truncation.
        char time[32], lat[32], gga[160], rmc[160];
        std::snprintf(time, sizeof time, "1200%02d", firstSecond + i);
        // The minutes' last four digits grow by 54 each second: second 0 gives 5230.1000 and
        // second 5 gives 5230.1270.
        std::snprintf(lat, sizeof lat, "5230.%04d", 1000 + 54 * i);
        std::snprintf(gga, sizeof gga, "GPGGA,%s,%s,N,01322.5000,E,1,08,0.9,40.0,M,45.0,M,,", time, lat);
        std::snprintf(rmc, sizeof rmc, "GPRMC,%s,A,%s,N,01322.5000,E,194.4,000.0,150127,,", time, lat);
        // summed gives each sentence body its checksum, and the result is added to the byte
        // stream.
        bytes += skyvane::testing::summed(gga) + skyvane::testing::summed(rmc);
    }
    return bytes;
}

// The latitude text that drive() writes for a given second, using the same formula, so tests can
// compare LatText with it.
std::string latitudeOf(int second) {
    char lat[32];
    std::snprintf(lat, sizeof lat, "5230.%04d", 1000 + 54 * second);
    return lat;
}

// The folders outlive the conductor, which closes a recording still open into its folder.
struct ProgramFolders {
    test::RegistryFolder registry;
    test::TempFolder folder{"skyvane-recordings"};
};

// The program's conductor with its line port on a scripted device, in virtual time.
struct Program : ProgramFolders,
                 test::ConductorFixture<Acquisition, test::LoggingWindow, NoEvents, RecordingMessageBoxes, LinePort> {
    // Another name for the fixture's scripted port, used to plug receivers in and to read its log.
    ScriptedSerialPort& device = port;
    ScriptedFileDialogs dialogs;

    Program() : ConductorFixture(Options().startAt(500000)) {
        test::prepareStartMenu(acq.texts, window);
        // The four Extras items are added so that their captions and check marks can be read back
        // from the window.
        for (const int item : {cmd::MExtra::Record, cmd::MExtra::Play, cmd::MExtra::PlaySpeed, cmd::MExtra::SaveTrack})
            window.addMenu(ctl::MExtra, item, "");
        // The recordings use the line port, the scripted dialogs and the temporary folder. Their
        // clock always returns Now, so default file names are the same in every run.
        acq.recordings.setPlatform({&line, &dialogs, folder.path(), [] { return Now; }});
    }

    fs::path recordingFile(const std::string& name, const std::string& bytes) {
        const fs::path file = folder.path() / name;
        writeFile(file, bytes);
        return file;
    }

    // The acquisition timer as the window runs it, for `ms` of virtual time; `afterTick` looks
    // at the state each tick left.
    template <typename Look>
    void run(std::uint32_t ms, Look afterTick) {
        const std::uint32_t until = clock.tickCount() + ms;
        // msSince compares the ticks, so the loop ends once `until` is reached, even if the tick
        // count wraps around.
        while (msSince(clock.tickCount(), until) < 0) {
            clock.advance(static_cast<std::uint32_t>(window.timerInterval()));
            // While Start's notice holds the window, the timer is off, so time passes with no pass
            // run.
            if (window.timerEnabled()) acq.AblaufTimer_Timer();
            afterTick();
        }
    }
    void run(std::uint32_t ms) {
        run(ms, [] {});
    }

    bool running() const { return acq.rs.AcquisitionRunning; }
    // One "title: text" line per box, or "" when there is none, so a failed comparison with ""
    // lists every box.
    std::string boxTitles() const {
        std::string all;
        for (const auto& box : boxes.boxes) all += box.title + ": " + box.text + "\n";
        return all;
    }
};

TEST(PlayARecording, ShowsEachFixAtItsPaceAndEndsWithANotice) {
    constexpr int Seconds = 6;
    for (const int speed : {1, 2, 5, 10}) {
        SCOPED_TRACE("speed " + std::to_string(speed));
        Program p;
        const fs::path file = p.recordingFile("drive.nmea", drive(Seconds));
        p.acq.recordings.setPlaySpeed(speed);
        // The next Start plays this file instead of searching for a receiver.
        p.acq.recordings.playAtStart(file);
        const std::uint32_t start = p.clock.tickCount();
        p.acq.Menu_Click(cmd::Menu::StartStop);

        ASSERT_TRUE(p.running()) << p.boxTitles();
        EXPECT_TRUE(p.device.log().empty()) << "no search, the receiver's port stays untouched";
        EXPECT_TRUE(p.window.linesStartingWith(test::kTrying).empty()) << p.window.history;
        EXPECT_EQ(p.window.windowCaptionSuffix(), " - playing drive.nmea (" + std::to_string(speed) + "\xD7)");

        // When each second's latitude is first shown, in ms after Start.
        std::vector<std::string> order;
        std::vector<std::int32_t> shownAt;
        p.run(20000, [&] {
            // Only a change of LatText is recorded, so each second's latitude is counted once.
            if (!p.acq.rs.LatText.empty() && (order.empty() || order.back() != p.acq.rs.LatText)) {
                order.push_back(p.acq.rs.LatText);
                shownAt.push_back(msSince(p.clock.tickCount(), start));
            }
        });
        ASSERT_EQ(order.size(), static_cast<std::size_t>(Seconds)) << p.window.history;
        for (int i = 0; i < Seconds; ++i) {
            EXPECT_EQ(order[static_cast<std::size_t>(i)], latitudeOf(i));
            // One second a step divided by the speed, within the passes' own pace. (Start's
            // notice holds the window for two seconds before the first pass.)
            // At 10x the sentences come faster than a pass takes one; they wait until ten of them
            // make a backlog, which one pass decodes.
            EXPECT_NEAR(shownAt[static_cast<std::size_t>(i)] - shownAt[0], i * 1000 / speed, speed < 10 ? 150 : 600)
                << "second " << i;
        }

        EXPECT_FALSE(p.running());
        EXPECT_EQ(p.window.menuCaption(ctl::Menu, cmd::Menu::StartStop), "Start");
        EXPECT_EQ(p.window.windowCaptionSuffix(), "");
        EXPECT_FALSE(p.acq.recordings.playing()) << "the next Start searches for the receiver";
        EXPECT_EQ(p.window.caption(ctl::GPS_Daten).rfind("End of the recording drive.nmea.", 0), 0u)
            << p.window.caption(ctl::GPS_Daten);
        // The play must end within the 2200 ms notice, plus the play time, plus one second. At
        // speed 2 that is 2200 + 3000 + 1000 = 6200 ms.
        EXPECT_LT(shownAt.back(), 2200 + Seconds * 1000 / speed + 1000) << "the play ended with its last step";
        EXPECT_EQ(p.boxTitles(), "");
    }
}

// Every shared recording played in the window: each fix it shows is where the reference
// decoder put it, and hardly a fix time of the reference is missed.
TEST(PlayARecording, EverySharedRecordingShowsTheReferencesPositions) {
    using namespace skyvane::testing;
    const fs::path folder = fs::path(SKYVANE_FIXTURES_DIR) / "nmea";
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    int played = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        fs::path chk = entry.path();
        chk.replace_extension(".chk");
        // Only .nmea files that have a .chk reference beside them are played.
        if (entry.path().extension() != ".nmea" || !fs::exists(chk)) continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++played;
        const auto reference = referencePositions(chk);
        std::set<long> referenceTimes;
        for (const auto& [time, position] : reference) referenceTimes.insert(time);

        Program p;
        std::set<long> shownTimes;
        int fixes = 0;
        // The position each framed fix left on the window.
        const auto look = [&](const std::string& sentence) {
            if (!isFix(sentence)) return;
            ++fixes;
            // Field 1 is the fix's UTC time. The reference can hold several positions for one
            // time, hence equal_range. A time that cannot be read gives an empty range, and the
            // fix is skipped.
            const auto utc = msOfDay(fieldsOf(sentence)[1], false);
            const auto [from, to] = utc ? reference.equal_range(*utc) : std::pair(reference.end(), reference.end());
            if (from == to) return;
            // The latitude has two degree digits and the longitude three, and the hemisphere sets
            // the sign.
            const auto lat = degrees(p.acq.rs.LatText, 2, p.acq.rs.LatHemisphere);
            const auto lon = degrees(p.acq.rs.LonText, 3, p.acq.rs.LonHemisphere);
            ASSERT_TRUE(lat && lon) << sentence;
            double best = 1e9;
            for (auto it = from; it != to; ++it)
                best = std::min(best, std::max(std::fabs(it->second.lat - *lat), std::fabs(it->second.lon - *lon)));
            EXPECT_LE(best, kDegreeTolerance) << sentence;
            shownTimes.insert(*utc);
        };
        p.acq.sentenceObserver = look;
        p.acq.recordings.playAtStart(entry.path());
        p.acq.Menu_Click(cmd::Menu::StartStop);
        ASSERT_TRUE(p.running()) << p.boxTitles();
        // At most 20000 passes; the loop ends earlier once the play has stopped.
        for (int tick = 0; tick < 20000 && p.running(); ++tick) {
            p.clock.advance(static_cast<std::uint32_t>(p.window.timerInterval()));
            const PassReport report = p.acq.AblaufTimer_Timer();
            // The sentence the pass decoded last: the end of its backlog if it had one, otherwise
            // its single sentence.
            look(report.backlog.empty() ? report.sentence : report.backlog.back());
        }
        EXPECT_FALSE(p.running()) << "the end of the file ends the play";
        std::cout << "[ played   ] " << entry.path().filename().string() << ": " << fixes << " fixes, "
                  << shownTimes.size() << " of " << referenceTimes.size() << " reference fix times shown\n";
        // The check is 95 % in whole numbers: with 200 reference times, at least 190 must have
        // been shown.
        EXPECT_GE(20 * shownTimes.size(), 19 * referenceTimes.size()) << "at least 95 % of the fix times";
    }
    EXPECT_GE(played, 10);
}

// After 1500 ms, second 1 is shown. A minute of pause must not be taken for a lost receiver, and
// after Continue seconds 2 to 4 follow with none skipped.
TEST(PlayARecording, PauseHoldsThePlayAndContinueGoesOnWhereItWas) {
    Program p;
    p.acq.recordings.playAtStart(p.recordingFile("drive.nmea", drive(5)));
    p.acq.Menu_Click(cmd::Menu::StartStop);
    p.run(1500);
    const std::string before = p.acq.rs.LatText;
    ASSERT_EQ(before, latitudeOf(1));

    p.acq.Menu_Click(cmd::Menu::PauseContinue);
    ASSERT_TRUE(p.acq.rs.Paused);
    // Only the clock moves here and no pass runs, so this is a minute of silence.
    p.clock.advance(60000);
    p.acq.Menu_Click(cmd::Menu::PauseContinue);
    std::vector<std::string> order{before};
    p.run(10000, [&] {
        if (order.back() != p.acq.rs.LatText) order.push_back(p.acq.rs.LatText);
    });
    EXPECT_EQ(order, (std::vector<std::string>{latitudeOf(1), latitudeOf(2), latitudeOf(3), latitudeOf(4)}));
    EXPECT_FALSE(p.running());
    EXPECT_EQ(p.boxTitles(), "") << "no silence was taken for a lost receiver";
}

// Stop ends the play and keeps the track. Playing another file from the menu then opens a second
// segment that starts where the first one ended.
TEST(PlayARecording, StopEndsThePlayAndTheTrackSegment) {
    Program p;
    p.acq.recordings.playAtStart(p.recordingFile("drive.nmea", drive(8)));
    p.acq.Menu_Click(cmd::Menu::StartStop);
    p.run(3500);
    p.acq.Menu_Click(cmd::Menu::StartStop);
    EXPECT_FALSE(p.running());
    EXPECT_FALSE(p.acq.recordings.playing());
    EXPECT_EQ(p.window.windowCaptionSuffix(), "");
    const std::size_t kept = p.acq.track.size();
    EXPECT_GE(kept, 2u);

    // Played again from the menu: a second segment.
    p.dialogs.answers = {p.recordingFile("later.nmea", drive(4, 30)).string()};
    p.acq.menuCommand(ctl::MExtra, cmd::MExtra::Play);
    ASSERT_TRUE(p.running());
    EXPECT_EQ(p.dialogs.requests.at(0).preset, (p.folder.path() / "recordings").string());
    p.run(10000);
    EXPECT_EQ(p.acq.track.segmentStarts().size(), 2u);
    EXPECT_EQ(p.acq.track.segmentStarts().at(1), kept);
}

TEST(PlayARecording, AFileThatCannotBePlayedSaysWhyAndStartsNothing) {
    Program p;
    const struct {
        const char* legend;
        fs::path file;
        const char* reason;
    } cases[] = {
        {"missing", p.folder.path() / "gone.nmea", "does not exist"},
        {"a folder", p.folder.path(), "folder"},
        {"empty", p.recordingFile("empty.nmea", ""), "empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        p.boxes.boxes.clear();
        p.acq.recordings.playAtStart(c.file);
        p.acq.Menu_Click(cmd::Menu::StartStop);
        EXPECT_FALSE(p.running());
        EXPECT_EQ(p.window.menuCaption(ctl::Menu, cmd::Menu::StartStop), "Start");
        ASSERT_EQ(p.boxes.boxes.size(), 1u);
        EXPECT_EQ(p.boxes.boxes[0].title, "Cannot play");
        EXPECT_NE(p.boxes.boxes[0].text.find(c.file.string()), std::string::npos) << p.boxes.boxes[0].text;
        EXPECT_NE(p.boxes.boxes[0].text.find(c.reason), std::string::npos) << p.boxes.boxes[0].text;
    }
}

// Each click moves the speed to the next factor in the order 1, 2, 5, 10 and back to 1. The
// running play, the menu caption and the window caption all follow.
TEST(PlaySpeed, TheMenuItemGoesRoundTheFactorsAndTellsThePlay) {
    Program p;
    p.acq.recordings.playAtStart(p.recordingFile("drive.nmea", drive(30)));
    p.acq.Menu_Click(cmd::Menu::StartStop);
    for (const int expected : {2, 5, 10, 1, 2}) {
        p.acq.menuCommand(ctl::MExtra, cmd::MExtra::PlaySpeed);
        EXPECT_EQ(p.acq.recordings.playSpeed(), expected);
        EXPECT_EQ(p.window.menuCaption(ctl::MExtra, cmd::MExtra::PlaySpeed),
                  "Play &speed: " + std::to_string(expected) + "\xD7");
        // The play that is already running takes the new speed, not only the next one.
        EXPECT_EQ(p.line.playing()->speed(), expected);
        EXPECT_EQ(p.window.windowCaptionSuffix(), " - playing drive.nmea (" + std::to_string(expected) + "\xD7)");
    }
}

// A receiver on port 1 of the scripted device, found by the search.
void plugReceiver(Program& p, const std::string& talk) {
    auto& port = p.device.addPort(1);
    port.talk = talk;
}

// Record asks for a file in a save dialog, preset to the default name for Now. After a second the
// bytes are in the file, and a second click of the same item stops the recording.
TEST(RecordTheLine, WritesWhatArrivesOnceASecondAndStopsOnTheSameItem) {
    Program p;
    const std::string talk = drive(1);
    plugReceiver(p, talk);
    p.acq.Menu_Click(cmd::Menu::StartStop);
    ASSERT_TRUE(p.running()) << p.window.history;

    const fs::path file = p.folder.path() / "mine.nmea";
    p.dialogs.answers = {file.string()};
    p.acq.menuCommand(ctl::MExtra, cmd::MExtra::Record);
    ASSERT_EQ(p.dialogs.requests.size(), 1u);
    EXPECT_TRUE(p.dialogs.requests[0].save);
    EXPECT_EQ(p.dialogs.requests[0].preset, defaultRecordingPath(p.folder.path(), Now).string());
    EXPECT_TRUE(p.acq.recordings.recording());
    EXPECT_TRUE(p.window.menuChecked(ctl::MExtra, cmd::MExtra::Record));
    EXPECT_EQ(p.window.windowCaptionSuffix(), " - recording to mine.nmea");

    p.run(1500);
    const auto early = readFile(file);
    ASSERT_TRUE(early);
    EXPECT_FALSE(early->empty()) << "a second has passed: the bytes are in the file";
    p.run(1000);

    p.acq.menuCommand(ctl::MExtra, cmd::MExtra::Record);
    EXPECT_FALSE(p.acq.recordings.recording());
    EXPECT_FALSE(p.window.menuChecked(ctl::MExtra, cmd::MExtra::Record));
    EXPECT_EQ(p.window.windowCaptionSuffix(), "");
    const auto recorded = readFile(file);
    ASSERT_TRUE(recorded);
    // Whole receiver talk, as it arrived.
    ASSERT_FALSE(recorded->empty());
    // The file holds only whole copies of the talk, e.g. whole GGA+RMC pairs from drive(1), with
    // none cut off.
    EXPECT_EQ(recorded->size() % talk.size(), 0u);
    for (std::size_t at = 0; at < recorded->size(); at += talk.size()) EXPECT_EQ(recorded->substr(at, talk.size()), talk);
    EXPECT_TRUE(p.running());
    EXPECT_EQ(p.boxTitles(), "");
}

// When writing fails, the recording stops with one box that names the file and the system's
// reason. The acquisition and its timer go on decoding.
TEST(RecordTheLine, AFailedRecordingStopsWithABoxAndTheAcquisitionGoesOn) {
    const struct {
        const char* legend;
        fs::path file;
        const char* reason;
    } cases[] = {
        // Even for root, sysfs takes no new files.
        {"a folder that takes no files", "/sys/skyvane-recording.nmea", "ermission denied"},
        {"a full disc", "/dev/full", "No space left on device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        Program p;
        plugReceiver(p, drive(1));
        p.acq.recordings.recordAtStart(c.file);
        p.acq.Menu_Click(cmd::Menu::StartStop);
        p.run(3000);
        EXPECT_TRUE(p.running());
        EXPECT_TRUE(p.window.timerEnabled());
        EXPECT_FALSE(p.acq.recordings.recording());
        EXPECT_FALSE(p.window.menuChecked(ctl::MExtra, cmd::MExtra::Record));
        EXPECT_EQ(p.window.windowCaptionSuffix(), "");
        ASSERT_EQ(p.boxes.boxes.size(), 1u) << p.boxTitles();
        EXPECT_EQ(p.boxes.boxes[0].title, "Recording stopped");
        EXPECT_NE(p.boxes.boxes[0].text.find(c.file.string()), std::string::npos) << p.boxes.boxes[0].text;
        EXPECT_NE(p.boxes.boxes[0].text.find(c.reason), std::string::npos) << p.boxes.boxes[0].text;
        // The acquisition still decodes.
        EXPECT_FALSE(p.acq.rs.LatText.empty());
    }
}

// At 300 ms nothing has been written yet, so End must write out what is kept, and the file ends up
// larger than written() was before.
TEST(RecordTheLine, EndWritesWhatIsKept) {
    Program p;
    plugReceiver(p, drive(1));
    const fs::path file = p.folder.path() / "end.nmea";
    p.acq.recordings.recordAtStart(file);
    p.acq.Menu_Click(cmd::Menu::StartStop);
    p.run(300);  // less than the second after which the bytes go to the file
    ASSERT_TRUE(p.acq.recordings.recording());
    const std::uint64_t kept = p.acq.recordings.recorder().written();
    p.acq.Menu_Click(cmd::Menu::End);
    const auto recorded = readFile(file);
    ASSERT_TRUE(recorded);
    EXPECT_GT(recorded->size(), kept);
    EXPECT_FALSE(p.acq.recordings.recording());
}

// With no track yet, there is only a box and no dialog. After a play, the GPX goes to the chosen
// path, and a save that fails gives a "Track not saved" box.
TEST(SaveTrack, WritesTheRunsTrackOrSaysWhyNot) {
    Program p;
    // Nothing moved yet.
    p.acq.menuCommand(ctl::MExtra, cmd::MExtra::SaveTrack);
    ASSERT_EQ(p.boxes.boxes.size(), 1u);
    EXPECT_EQ(p.boxes.boxes[0].title, "No track yet");
    EXPECT_TRUE(p.dialogs.requests.empty());

    p.acq.recordings.playAtStart(p.recordingFile("drive.nmea", drive(5)));
    p.acq.Menu_Click(cmd::Menu::StartStop);
    p.run(10000);
    ASSERT_FALSE(p.acq.track.empty());
    // The RMC's date, not the computer's.
    EXPECT_EQ(p.acq.track.points().front().utcMs, utcMsOf("150127", "120001"));

    const fs::path file = p.folder.path() / "out" / "drive.gpx";
    // Two answers: the first for this save, and the second for the next save, which goes to /sys
    // and fails.
    p.dialogs.answers = {file.string(), std::string("/sys/skyvane-track.gpx")};
    p.acq.menuCommand(ctl::MExtra, cmd::MExtra::SaveTrack);
    // The dialog proposes the tracks folder, with the default recording name changed to .gpx.
    EXPECT_EQ(p.dialogs.requests.at(0).preset,
              (p.folder.path() / "tracks" / defaultRecordingPath(p.folder.path(), Now).filename().replace_extension(".gpx"))
                  .string());
    const auto gpx = readFile(file);
    ASSERT_TRUE(gpx);
    EXPECT_NE(gpx->find("<trkpt"), std::string::npos);
    // The successful save adds no box; the only one is still "No track yet".
    EXPECT_EQ(p.boxes.boxes.size(), 1u);

    p.acq.menuCommand(ctl::MExtra, cmd::MExtra::SaveTrack);
    ASSERT_EQ(p.boxes.boxes.size(), 2u);
    EXPECT_EQ(p.boxes.boxes[1].title, "Track not saved");
    EXPECT_NE(p.boxes.boxes[1].text.find("/sys/skyvane-track.gpx"), std::string::npos);
}

// If row 166 still holds the window's own German caption, it is replaced by the shipped text of
// the current language. Any other caption in that row is kept.
TEST(RecordingTexts, AnOldLanguageFileGetsTheShippedTextsOfItsLanguage) {
    const struct {
        const char* language;
        std::string rowInFile;  // what an old file leaves in row 166: the window's own caption
        const char* expected;
    } cases[] = {
        {"english", "Empf\xE4nger &aufzeichnen...", "&Record the receiver..."},
        {"german", "Empf\xE4nger &aufzeichnen...", "Empf\xE4nger &aufzeichnen..."},
        {"english", "&Log the line...", "&Log the line..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.rowInFile);
        Program p;
        p.acq.texts.currentLanguage = c.language;
        p.acq.texts.cells[166][MenuCaptionColumn] = c.rowInFile;
        p.acq.recordings.refreshCaptions();
        EXPECT_EQ(p.window.menuCaption(ctl::MExtra, cmd::MExtra::Record), c.expected);
    }
}

}  // namespace
