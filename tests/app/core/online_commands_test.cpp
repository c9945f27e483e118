// The Info and Extras menus, the first-run step and the odometer's double click on the
// conductor, with a window, a shell and a download that only record.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/core/acquisition.h"
#include "base/values.h"
#include "online/info_menu.h"
#include "online/kml_file.h"
#include "seams/menu_commands.h"
#include "support/conductor_fixture.h"
#include "support/online_fixture.h"

using namespace skyvane;
using skyvane::test::OnlineFolders;
using skyvane::test::ScriptedDownload;

namespace {

// An acquisition that is also its own program shell: the constructor hands `this` to setShell, so
// the info dialog and the update notice are recorded in the two vectors instead of being shown.
class TestAcquisition : public Acquisition, public ProgramShell {
public:
    explicit TestAcquisition(Seams seams) : Acquisition(seams) { setShell(this); }
    // One entry per call of the info dialog, holding the text it was given.
    std::vector<std::string> infoShown;
    std::vector<std::string> notice;  // "shown" and "hidden", in order

protected:
    void showInfoDialog(const std::string& infoText) override { infoShown.push_back(infoText); }
    void showUpdateNotice() override { notice.push_back("shown"); }
    void hideUpdateNotice() override { notice.push_back("hidden"); }
};

// The conductor starts at tick 1000. Text row 95 ("#1 km/h") is the speed text, which the KML test
// checks in the description. Date and time are fixed, so anything built from them is the same in
// every run.
class OnlineCommandsTest : public ::testing::Test, protected test::ConductorFixture<TestAcquisition> {
protected:
    OnlineCommandsTest()
        : ConductorFixture(Options().startAt(1000).withTexts({{95, TextColumn, "#1 km/h"}, {96, TextColumn, "Here"}})) {
        // The members folders, shell and download are built after the base fixture and before this
        // body runs, so their addresses are valid here.
        acq.online.shell = &shell;
        acq.online.download = &download;
        acq.online.programFolder = folders.program.string();
        acq.online.systemLanguage = "english";
        acq.online.shortDate = [] { return std::string("24.12.2024"); };
        acq.online.timeOfDay = [] { return std::string("14:03:22"); };
        acq.texts.currentLanguage = "english";
    }
    // The odometer test leaves ',' as the separator, so each test puts '.' back for the next one.
    void TearDown() override { setDecimalSeparator('.'); }

    OnlineFolders folders;
    RecordingShell shell;
    ScriptedDownload download;
};

// Each case sets the language and clicks one Info item. It then compares the files the shell was
// asked to open, whether the info dialog came up, and that no download started.
TEST_F(OnlineCommandsTest, InfoMenu) {
    // Only the international address is stored. The German case expects a different address, so
    // that one cannot come from this value.
    OnlineFolders::store("HomepageInternational", "https://intl.example.org/");
    using cmd::Minfo::Homepage, cmd::Minfo::Info, cmd::Minfo::InfoSeparator, cmd::Minfo::UpdateSeparator;
    const struct {
        const char* legend;
        const char* language;
        int index;
        std::vector<std::string> opened;
        bool infoShown;
    } cases[] = {
        {"homepage in German", "german", Homepage, {"https://www.skyvane.example.de/"}, false},
        {"homepage in English", "english", Homepage, {"https://intl.example.org/"}, false},
        {"any other language gets the international one", "french", Homepage, {"https://intl.example.org/"}, false},
        {"info dialog", "english", Info, {}, true},
        {"separator 4", "english", InfoSeparator, {}, false},
        {"separator 8", "english", UpdateSeparator, {}, false},
        {"the index the RDS label's double click passes", "english", 11, {}, false},
    };
    // Every recording is cleared before the click, so each case is judged only by its own click's
    // effects.
    for (const auto& c : cases) {
        shell.calls.clear();
        acq.infoShown.clear();
        acq.texts.currentLanguage = c.language;
        acq.MInfo_Click(c.index);
        std::vector<std::string> opened;
        // Only the file of each shell call is compared; the other fields of the call are not
        // looked at here.
        for (const auto& call : shell.calls) opened.push_back(call.file);
        EXPECT_EQ(opened, c.opened) << c.legend;
        EXPECT_EQ(acq.infoShown, c.infoShown ? std::vector<std::string>{std::string(InfoText)} : std::vector<std::string>{})
            << c.legend;
        EXPECT_TRUE(download.fetched.empty()) << c.legend;
    }
}

// The notice must be up while update.ini is fetched and must be hidden afterwards. The scripted
// download fails, and with mode 0 that failure becomes one box.
TEST_F(OnlineCommandsTest, UpdateCommandChecksWithTheNoticeShown) {
    OnlineFolders::store("UpdateServer", "http://updates.example.net/");
    // The check runs inside the fetch, so it sees the notice list at the moment of the download:
    // exactly one "shown" and no "hidden" yet.
    download.onFetch = [&](const std::string&) { EXPECT_EQ(acq.notice, std::vector<std::string>{"shown"}); };
    acq.MInfo_Click(cmd::Minfo::Update);
    // The address is the stored UpdateServer value followed by "update.ini".
    EXPECT_EQ(download.fetched, std::vector<std::string>{"http://updates.example.net/update.ini"});
    EXPECT_EQ(acq.notice, (std::vector<std::string>{"shown", "hidden"}));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "No Internet connection!") << "mode 0 reports the unreachable server";
}

// Clicking Update while a check is still running must not start a second fetch or show a second
// notice.
TEST_F(OnlineCommandsTest, UpdateRequestedDuringTheCheckIsNotStartedTwice) {
    download.onFetch = [&](const std::string&) {
        // The guard limits the nested click to the first fetch. Without it, every fetch would
        // click again.
        if (download.fetched.size() == 1) acq.MInfo_Click(cmd::Minfo::Update);
    };
    acq.MInfo_Click(cmd::Minfo::Update);
    EXPECT_EQ(download.fetched.size(), 1u);
    EXPECT_EQ(acq.notice, (std::vector<std::string>{"shown", "hidden"}));
}

// A missing OrgCapHeight counts as a first run, and a first run fetches update.ini silently. Once
// any OrgCapHeight is stored, the same call shows the info instead and downloads nothing.
TEST_F(OnlineCommandsTest, FirstRunChecksForUpdatesLaterRunsShowTheInfo) {
    acq.onlineCommands.infoOrFirstUpdateCheck();
    EXPECT_EQ(download.fetched, std::vector<std::string>{"https://www.skyvane.example.de/update.ini"})
        << "first run: no OrgCapHeight stored";
    EXPECT_TRUE(boxes.boxes.empty()) << "mode 1 does not report the unreachable server";
    EXPECT_TRUE(acq.infoShown.empty());

    OnlineFolders::store("OrgCapHeight", "300");
    download.fetched.clear();
    acq.onlineCommands.infoOrFirstUpdateCheck();
    EXPECT_TRUE(download.fetched.empty());
    EXPECT_EQ(acq.infoShown.size(), 1u);
}

// A latitude or longitude of exactly 0 counts as no position, and then neither Extras item opens
// anything. The KML item writes the file and opens it with the program folder plus "/" in the
// third field of the call.
TEST_F(OnlineCommandsTest, ExtrasMenu) {
    OnlineFolders::store("LogoHost", "https://logo.example.net");
    const std::string kml = KmlFilePath(folders.program.string());
    const struct {
        const char* legend;
        double lat, lon;
        int index;
        std::vector<RecordingShell::Call> opened;
        bool fileWritten;
    } cases[] = {
        {"Google Earth", 48.5, 11.25, cmd::MExtra::Kml, {{kml, "", folders.program.string() + "/"}}, true},
        {"map", 48.5, 11.25, cmd::MExtra::Map,
         {{"https://www.openstreetmap.org/?mlat=48.5&mlon=11.25#map=8/48.5/11.25", "", ""}}, false},
        {"Google Earth without a position", 0, 11.25, cmd::MExtra::Kml, {}, false},
        {"map without a position", 48.5, 0, cmd::MExtra::Map, {}, false},
        {"other index", 48.5, 11.25, 3, {}, false},
    };
    for (const auto& c : cases) {
        // The file is removed first, so fileWritten reflects only this case.
        std::filesystem::remove(kml);
        shell.calls.clear();
        acq.rs.LatDeg = c.lat;
        acq.rs.LonDeg = c.lon;
        // Row 95 turns this 42 into "42 km/h", which the written description is checked for.
        acq.rs.Speed = 42;
        acq.onlineCommands.MExtra_Click(c.index);
        EXPECT_EQ(shell.calls, c.opened) << c.legend;
        const auto written = test::readFile(kml);
        EXPECT_EQ(written.has_value(), c.fileWritten) << c.legend;
        if (written) {
            EXPECT_NE(written->find("<description><![CDATA[42 km/h]]></description>"), std::string::npos);
            // The marker's address is LogoHost followed by "/bilder/globemark.gif".
            EXPECT_NE(written->find("<href>https://logo.example.net/bilder/globemark.gif</href>"), std::string::npos);
        }
    }
}

TEST_F(OnlineCommandsTest, WhatCannotBeOpenedIsShownWithTheReason) {
    OnlineFolders::store("HomepageInternational", "https://intl.example.org/");
    acq.texts.cells[144][MessagesColumn] = "Cannot open";
    acq.texts.cells[145][MessagesColumn] = "#1 | #2";
    acq.rs.LatDeg = 48.5;
    acq.rs.LonDeg = 11.25;
    const std::string kml = KmlFilePath(folders.program.string());
    const struct {
        const char* legend;
        const char* menu;
        int index;
        std::string opened;
    } cases[] = {
        {"homepage", "Minfo", cmd::Minfo::Homepage, "https://intl.example.org/"},
        {"KML file", "MExtra", cmd::MExtra::Kml, kml},
        {"map", "MExtra", cmd::MExtra::Map, "https://www.openstreetmap.org/?mlat=48.5&mlon=11.25#map=8/48.5/11.25"},
    };
    for (const auto& c : cases) {
        // Each case runs once with a failure reason and once with an empty optional, which the
        // shell treats as success.
        for (const auto& failure : {std::optional<std::string>("xdg-open found no program"), std::optional<std::string>()}) {
            const std::string legend = std::string(c.legend) + (failure ? ", opener fails" : ", opener succeeds");
            std::filesystem::remove(kml);
            shell.calls.clear();
            boxes.boxes.clear();
            shell.failWith = failure;
            if (std::string(c.menu) == "Minfo")
                acq.MInfo_Click(c.index);
            else
                acq.onlineCommands.MExtra_Click(c.index);
            ASSERT_EQ(shell.calls.size(), 1u) << legend;
            if (failure) {
                ASSERT_EQ(boxes.boxes.size(), 1u) << legend;
                EXPECT_EQ(boxes.boxes[0].title, "Cannot open") << legend;
                EXPECT_EQ(boxes.boxes[0].text, c.opened + " | " + *failure) << legend;
                EXPECT_EQ(boxes.boxes[0].icon, MsgIcon::Warning) << legend;
            } else {
                EXPECT_TRUE(boxes.boxes.empty()) << legend;
            }
            // The KML file is written before the opener is asked, so even a failed open leaves the
            // file behind.
            if (c.index == cmd::MExtra::Kml) {
                EXPECT_TRUE(test::readFile(kml).has_value()) << legend << ": the file is written all the same";
            }
        }
    }
}

// An opener that gives up only once the command has returned, as xdg-open does.
class LateFailingShell final : public Shell {
public:
    // Keeps the failure callback without calling it. The test calls it later, after the command
    // has returned.
    void open(const std::string&, const std::string&, const std::string&, OpenFailed onFailure) override {
        pending.push_back(std::move(onFailure));
    }
    std::vector<OpenFailed> pending;
};

// The box text uses the address built when showMap ran. After the latitude is set to 0, the late
// answer still names -33.9/-18.4.
TEST_F(OnlineCommandsTest, AnOpenerThatGivesUpLaterStillNamesWhatItWasGiven) {
    LateFailingShell late;
    acq.online.shell = &late;
    acq.texts.cells[144][MessagesColumn] = "Cannot open";
    acq.texts.cells[145][MessagesColumn] = "#1 | #2";
    acq.rs.LatDeg = -33.9;
    acq.rs.LonDeg = -18.4;
    acq.onlineCommands.showMap();
    acq.rs.LatDeg = 0;  // the position is gone by the time the opener answers
    ASSERT_EQ(late.pending.size(), 1u);
    EXPECT_TRUE(boxes.boxes.empty());
    // Calling the kept callback plays the opener's late answer.
    late.pending[0]("xdg-open: the program to open it with failed (exit status 4)");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              "https://www.openstreetmap.org/?mlat=-33.9&mlon=-18.4#map=8/-33.9/-18.4 | "
              "xdg-open: the program to open it with failed (exit status 4)");
}

// A double click sets the odometer to 0. The caption shows the new value with three decimals and
// the old one, 1234.56, rounded to 1234.6, both written with the current separator.
TEST_F(OnlineCommandsTest, KilometerDoubleClickStartsTheOdometerAgain) {
    for (const char separator : {'.', ','}) {
        setDecimalSeparator(separator);
        acq.rs.Odometer = 1234.56;
        acq.Kilometer_DblClick();
        EXPECT_EQ(acq.rs.Odometer, 0);
        const std::string expected = separator == '.' ? "0.000 / 1234.6 km" : "0,000 / 1234,6 km";
        EXPECT_EQ(window.caption("Kilometer"), expected);
    }
}

}  // namespace
