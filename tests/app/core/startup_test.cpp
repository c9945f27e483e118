// Start-up and the end of the program on the real window, offscreen, with the store, the
// program folder and the language files in a home folder of the test's own.
#include "app/core/startup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/acquisition.h"
#include "app/qt/platform/qt_seams.h"
#include "app/qt/window/gps_window.h"
#include "app/qt/window/label.h"
#include "app/qt/window/picture_box.h"
#include "base/kept_copies.h"
#include "base/values.h"
#include "seams/control_names.h"
#include "seams/download.h"
#include "seams/menu_commands.h"
#include "settings/registry.h"
#include "support/conductor_fixture.h"
#include "support/temp_home.h"
#include "support/user_mouse.h"

namespace skyvane {
namespace {

namespace fs = std::filesystem;

// The program's own key in the store. The tests read and write Directory, OrgCapHeight, DezBreite,
// DezLaenge and WindowState under it, and TheStoredFolderAndTheFirstRun deletes it before each
// case.
const std::string Programm(ProgramKey);
// The Info command as the program records it.
const std::string InfoClicked = "MInfo_Click " + std::to_string(cmd::Minfo::Info);

// A time zone that answers with whatever offsets it was built with, or with nullopt to stand for a
// failed query. TheTimeZoneIsTakenAndEverythingRedrawn assigns a new one to the fixture's zone
// before each run.
class FixedZone final : public TimeZone {
public:
    explicit FixedZone(std::optional<ZoneOffsets> offsets) : offsets_(offsets) {}
    std::optional<ZoneOffsets> offsets() const override { return offsets_; }

private:
    std::optional<ZoneOffsets> offsets_;
};

// The update server cannot be reached.
class NoServer final : public Download {
public:
    // Every fetch fails, whatever the two strings are, so no start-up step ever depends on
    // reaching the network.
    bool fetch(const std::string&, const std::string&) override { return false; }
};

// The program on the real window, with the parts other subsystems fill in recorded.
class Program : public Acquisition, public ProgramShell, public CommandSteps {
public:
    // The program runs on the real window only.
    explicit Program(Seams seams) : Acquisition(seams), window_(static_cast<GPSWindow&>(seams.window)) {
        // Both registrations happen in the constructor, before any test calls Form_Load, so the
        // overrides below take every step the start and the End command make.
        setShell(this);
        setCommandSteps(this);
        // The session reads and writes control properties through the real window. This is what
        // lets appearance() see what the store brought back at the next start.
        session.setWindowProperties(&window_);
        // The pointer goes to the member NoServer, which lives exactly as long as this program
        // object.
        online.download = &server_;
    }
    // The call is recorded instead of showing the info. A start that is not a first run has this
    // entry, in the form InfoClicked holds, second in calls.
    void MInfo_Click(int index) override { calls.push_back("MInfo_Click " + std::to_string(index)); }

    // The overridden steps, in the order they were reached. Tests compare either the whole list or
    // its first, second or last entry.
    std::vector<std::string> calls;
    // The real link set-up and port search, on the run's scripted port.
    bool searchesThePorts = false;

protected:
    // The call is always recorded. The real link set-up and port search run only when
    // searchesThePorts is set, so most tests never touch the scripted port.
    void NMEA_INIT(Acquisition& acq) override {
        calls.push_back("NMEA_INIT");
        if (searchesThePorts) CommandSteps::NMEA_INIT(acq);
    }
    // Visibility is recorded at the time of the call. StepsInTheirOrder expects the plain form,
    // which proves the layout ran before the window was shown.
    void OrdneControls() override { calls.push_back(window_.isVisible() ? "OrdneControls shown" : "OrdneControls"); }
    // StepsInTheirOrder expects "InternetUpdate", not "InternetUpdate hidden", so the first-run
    // check must come after the window is shown.
    void showUpdateNotice() override { calls.push_back(window_.isVisible() ? "InternetUpdate" : "InternetUpdate hidden"); }
    void HookMainWindow() override { calls.push_back("HookMainWindow"); }
    // The window is really closed here, so after End a test can check that it is no longer
    // visible.
    void closeMainWindow() override { window_.closeByProgram(); }
    // Only recorded, so the test process keeps running. The close and failed-load tests expect
    // this entry last, or alone.
    void endProgram() override { calls.push_back("endProgram"); }

private:
    // This is a reference to the fixture's window, which outlives this object; ProgramRun clears
    // the window's handlers in its destructor for that reason.
    GPSWindow& window_;
    NoServer server_;
};

// Serves the window's events as the program does, and lets a test look at the window each
// time: the window is painted only then, so that is what the user gets to see.
class WatchedEvents final : public EventPump {
public:
    // Events are served first and watch runs after, so each call to watch sees the window as it
    // could just have been painted.
    void serveEvents() override {
        qt_.serveEvents();
        if (watch) watch();
    }
    std::function<void()> watch;

private:
    QtEventPump qt_;
};

// One run of the program: its own window and program object.
struct ProgramRun : test::ConductorFixture<Program, GPSWindow, WatchedEvents> {
    // The four handlers route the window's close, unload, menu and mouse events into the program.
    // Without the mouse handler, the drag test would move nothing.
    ProgramRun() : ConductorFixture(Options().startAt(50000)) {
        // Form_QueryUnload's answer is passed back to the window, which is how closing the window
        // can end up saving and calling endProgram.
        window.setCloseHandler([this] { return program.Form_QueryUnload(0); });
        window.setUnloadHandler([this] { program.Form_Unload(); });
        window.setMenuHandler([this](std::string_view array, int index) { program.menuCommand(array, index); });
        window.setMouseHandler([this](std::string_view control, const MouseEvent& e) { program.editing.controlMouse(control, e); });
    }
    // The window outlives the program object; it must not unload into a program that is gone.
    ~ProgramRun() {
        // Every handler captures this and calls into program, so each one is cleared before the
        // members are destroyed.
        window.setUnloadHandler(nullptr);
        window.setCloseHandler(nullptr);
        window.setMouseHandler(nullptr);
    }
    // This is only a second name for the fixture's acq, typed as the recording Program.
    Program& program = acq;
};

// Each test gets its own TempHome, so store and language files never carry over between tests.
// Runs inside one test share the home, with newRun in between.
class Startup : public ::testing::Test {
protected:
    // The separator is reset after every test, because
    // NumbersStoredInTheLocalesDecimalFormComeBack switches it to a comma.
    ~Startup() override { setDecimalSeparator('.'); }

    // The platform is rebuilt from the fixture's members on each call, so a change to screens,
    // zone, shipped or executableName made before load is what the run sees. Directory is
    // rewritten to home/work when it has to be.
    StartupPlatform platform() {
        return {screens,          zone, home.dataFolder(), shipped, "english", home.path() / "work",
                executableName};
    }
    bool load(ProgramRun& run) { return run.program.session.Form_Load(platform()); }
    static std::string stored(const std::string& key, const std::string& value) {
        return ReadRegString(HKEY_CURRENT_USER, key, value, "<none>");
    }

    test::TempHome home;
    FixedScreens screens{{0, 0, 1024, 768}, {{0, 0, 1024, 768}}};
    // The summer flag is false, so the default start takes the one-hour offset, matching the
    // winter case of the time-zone test.
    FixedZone zone{ZoneOffsets{60, 120, false}};
    // These are the language files of the source tree. A test clears the path to have none
    // shipped.
    fs::path shipped = fs::path(SKYVANE_SOURCE_DIR) / "i18n" / "languages";
    // "Projekt1" in the development-build test makes the start skip HookMainWindow.
    std::string executableName = "skyvane";
};

// Everything the store keeps of the window and its controls, one line per control.
std::vector<std::string> appearance(const GPSWindow& window) {
    std::vector<std::string> lines;
    // The lines follow participatingControls' order, so two runs compare equal only with the same
    // controls in the same order.
    for (const std::string& name : participatingControls(window)) {
        std::ostringstream line;
        // "-", -1 and 0xFFFFFFFF mark a property the window does not report, so an absent value
        // never equals a set one.
        line << name << ": " << window.fontName(name).value_or("-") << " "
             << window.number(name, NumberProperty::FontSize).value_or(-1);
        for (FlagProperty f : {FlagProperty::FontBold, FlagProperty::FontItalic, FlagProperty::FontStrikethru,
                               FlagProperty::FontUnderline, FlagProperty::AutoSize})
            line << " " << (window.flag(name, f) ? (*window.flag(name, f) ? "1" : "0") : "-");
        line << " fore " << window.colour(name, ColourProperty::ForeColor).value_or(0xFFFFFFFF) << " back "
             << window.colour(name, ColourProperty::BackColor).value_or(0xFFFFFFFF) << " style "
             << window.backStyle(name).value_or(-1);
        for (NumberProperty n : {NumberProperty::Left, NumberProperty::Top, NumberProperty::Width, NumberProperty::Height})
            line << " " << window.number(name, n).value_or(-1);
        lines.push_back(line.str());
    }
    return lines;
}

// What a user changes with the mouse and the format menu, made straight on the widgets.
void restyle(GPSWindow& window) {
    // Size and position are set straight on the widget, without the layout. The 700 x 560 size is
    // checked again at the next start.
    window.resize(700, 560);
    window.move(100, 80);
    QPalette pal = window.palette();
    pal.setColor(QPalette::WindowText, QColor(0, 255, 0));
    window.setPalette(pal);

    // The clock label gets a changed font family, size, italic and strike-out, colours, back style
    // and position, so every column of its appearance line differs from the design.
    Label* clock = window.label("Uhrzeit");
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(13.5);
    font.setItalic(true);
    font.setStrikeOut(true);
    clock->setFont(font);
    clock->setForeColor(QColor(10, 20, 30));
    clock->setBackStyle(BackOpaque);
    clock->setBackColor(QColor(200, 100, 50));
    clock->move(50, 60);

    window.label("GPS_Daten")->setGeometry(300, 250, 200, 150);
    // These are single changes on other controls: a back style and a position. Each one alone must
    // also survive the next start.
    window.label("Geschwindigkeit")->setBackStyle(BackTransparent);
    window.label("Geschwindigkeit2")->move(10, 20);

    // The dial gets new geometry, bold and underline added to its own font, and both colours.
    PictureBox* dial = window.pictureBox("Anzeige_Tacho");
    dial->setGeometry(30, 40, 180, 190);
    QFont dialFont = dial->font();
    dialFont.setBold(true);
    dialFont.setUnderline(true);
    dial->setFont(dialFont);
    dial->setForeColor(QColor(1, 2, 3));
    dial->setBackColor(QColor(4, 5, 6));
}

// As the layout does after every resize.
void laidOut(ProgramRun& run) {
    // restyle and the mouse change widgets without the layout's resize step. Tests therefore call
    // this before End, so LastScaleWidth and LastScaleHeight hold the current inner size; an
    // absent value gives 0.
    run.program.session.LastScaleWidth = run.window.number(MainWindowName, NumberProperty::ScaleWidth).value_or(0);
    run.program.session.LastScaleHeight =
        static_cast<std::int32_t>(run.window.number(MainWindowName, NumberProperty::ScaleHeight).value_or(0));
}

TEST_F(Startup, WhatTheUserChangedIsBackAtTheNextStart) {
    std::vector<std::string> restyled;
    {
        // Each run lives in its own block, so the first run's End and destruction finish before
        // the second run reads the store.
        ProgramRun first;
        ASSERT_TRUE(load(first));
        restyle(first.window);
        laidOut(first);
        // The test expects these to be stored as text with six decimals, as DezBreite and
        // DezLaenge.
        first.program.rs.LatDeg = 48.137154;
        first.program.rs.LonDeg = 11.576124;
        restyled = appearance(first.window);
        // End both saves and closes the window.
        first.program.Menu_Click(cmd::Menu::End);
        EXPECT_FALSE(first.window.isVisible()) << "End closed the window";
    }
    EXPECT_EQ(stored(Programm, "DezBreite"), "48.137154");
    EXPECT_EQ(stored(Programm, "DezLaenge"), "11.576124");
    EXPECT_EQ(stored(Programm, "WindowState"), "0");

    // newRun comes between the two runs before the second program object loads.
    home.newRun();
    ProgramRun second;
    ASSERT_TRUE(load(second));
    // The whole appearance must match. The checks after it name single properties so that a
    // failure shows which one.
    EXPECT_EQ(appearance(second.window), restyled);
    EXPECT_EQ(second.window.label("Uhrzeit")->font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(second.window.label("Uhrzeit")->backStyle(), BackOpaque);
    EXPECT_EQ(second.window.pictureBox("Anzeige_Tacho")->geometry(), QRect(30, 40, 180, 190));
    EXPECT_EQ(second.window.geometry().size(), QSize(700, 560));
}

TEST_F(Startup, WhatTheUserDraggedWithTheMouseIsBackAtTheNextStart) {
    QRect label;
    QRect box;
    {
        ProgramRun first;
        ASSERT_TRUE(load(first));
        laidOut(first);
        // The surface is locked at the start, so this first click unlocks it and lets the mouse
        // move and resize controls.
        first.program.editing.MOber_Click(cmd::MOber::Locked);  // unlocked
        test::UserMouse mouse;
        mouse.drag(first.window.label("GPS_Bgrad"), {3, 3}, {30, -25}, Qt::LeftButton);
        PictureBox* profile = first.window.pictureBox("Anzeige_Hoehe");
        // The drag starts 5 pixels inside the profile's bottom-right corner. The whole geometry,
        // size included, is compared at the next start.
        mouse.drag(profile, {profile->width() - 5, profile->height() - 5}, {40, 30}, Qt::LeftButton);
        label = first.window.label("GPS_Bgrad")->geometry();
        box = profile->geometry();
        first.program.Menu_Click(cmd::Menu::End);
    }
    home.newRun();
    ProgramRun second;
    ASSERT_TRUE(load(second));
    EXPECT_EQ(second.window.label("GPS_Bgrad")->pos(), label.topLeft());
    EXPECT_EQ(second.window.pictureBox("Anzeige_Hoehe")->geometry(), box);
    // The unlock is not stored: the next start is locked again.
    EXPECT_FALSE(second.program.editing.SurfaceUnlocked) << "the lock is on at every start";
}

TEST_F(Startup, NumbersStoredInTheLocalesDecimalFormComeBack) {
    // With a comma as separator, the font size 10.5 is stored as "10,5" and must read back as
    // 10.5.
    setDecimalSeparator(',');
    {
        ProgramRun first;
        ASSERT_TRUE(load(first));
        QFont font = first.window.label("Buffer")->font();
        font.setPointSizeF(10.5);
        first.window.label("Buffer")->setFont(font);
        laidOut(first);
        first.program.Menu_Click(cmd::Menu::End);
    }
    EXPECT_EQ(stored(controlKey("Buffer"), "FontSize"), "10,5");
    home.newRun();
    ProgramRun second;
    ASSERT_TRUE(load(second));
    EXPECT_EQ(second.window.label("Buffer")->font().pointSizeF(), 10.5);
}

// The first run saves the restyled layout. The second shows it, then ends with SaveLayoutOnExit
// off. The third must show the design again.
TEST_F(Startup, AfterALayoutResetTheDesignComesBackAndTheProgramValuesStay) {
    std::vector<std::string> designed;
    {
        ProgramRun first;
        ASSERT_TRUE(load(first));
        designed = appearance(first.window);
        restyle(first.window);
        laidOut(first);
        first.program.Menu_Click(cmd::Menu::End);
    }
    home.newRun();
    {
        ProgramRun second;
        ASSERT_TRUE(load(second));
        EXPECT_NE(appearance(second.window), designed);
        // With the flag off, End removes the stored control values, such as FontName and WinWidth.
        // OrgCapHeight (540) and BorderWidth (60) stay, the values DesktopMetricsAsTwips expects
        // when nothing is stored.
        second.program.session.SaveLayoutOnExit = false;  // the user confirmed the reset
        second.program.Menu_Click(cmd::Menu::End);
    }
    home.newRun();
    EXPECT_EQ(stored(controlKey("Uhrzeit"), "FontName"), "<none>");
    EXPECT_EQ(stored(controlKey("GPSWindow"), "WinWidth"), "<none>");
    EXPECT_EQ(stored(Programm, "OrgCapHeight"), "540");
    EXPECT_EQ(stored(Programm, "BorderWidth"), "60");
    ProgramRun third;
    ASSERT_TRUE(load(third));
    EXPECT_EQ(appearance(third.window), designed);
    // The layout step comes first. InfoClicked second shows that the third run, reading
    // OrgCapHeight, does not count as a first run.
    EXPECT_EQ(third.program.calls.front(), "OrdneControls") << "the layout";
    EXPECT_EQ(third.program.calls[1], InfoClicked) << "not a first run";
}

TEST_F(Startup, ClosingTheWindowEndsTheProgramAndSavesFirst) {
    ProgramRun run;
    ASSERT_TRUE(load(run));
    run.window.label("Kilometer")->setForeColor(QColor(0, 0, 255));
    laidOut(run);
    // Closing goes through the close handler to Form_QueryUnload, which saves before endProgram is
    // recorded.
    run.window.close();
    EXPECT_FALSE(run.window.isVisible());
    EXPECT_EQ(run.program.calls.back(), "endProgram");
    // QColor(0, 0, 255) is stored as 0xFF0000, so the stored number keeps blue in its third byte.
    EXPECT_EQ(stored(controlKey("Kilometer"), "ForeColor"), std::to_string(0xFF0000));
}

TEST_F(Startup, StepsInTheirOrder) {
    ProgramRun run;
    ASSERT_TRUE(load(run));
    // HookMainWindow comes before NMEA_INIT, and InternetUpdate comes after the window shows.
    EXPECT_EQ(run.program.calls,
              (std::vector<std::string>{"OrdneControls", "InternetUpdate", "HookMainWindow", "NMEA_INIT"}))
        << "laid out before it shows; the first-run check with the window shown";
    EXPECT_TRUE(run.window.isVisible());
    EXPECT_TRUE(run.program.rs.AcquisitionRunning) << "started";
    EXPECT_TRUE(run.program.session.SaveLayoutOnExit);
    EXPECT_TRUE(run.program.session.PlacementDone);
    EXPECT_EQ(run.program.settings.at(11), "720") << "the stored settings were read";
    const double inner = run.window.number(MainWindowName, NumberProperty::ScaleWidth).value_or(0);
    EXPECT_EQ(run.program.session.LastScaleWidth, inner);
    const int row = run.window.tabIndexOf("Uhrzeit");
    // The proportions table has one row per tab index, and column 2 holds the inner width over the
    // control's width. An inner width of 900 and a clock 100 wide would give 9.
    EXPECT_FLOAT_EQ(run.program.session.proportions.value(row, 2).value_or(0),
                    static_cast<float>(inner / run.window.number("Uhrzeit", NumberProperty::Width).value_or(1)));
    EXPECT_EQ(run.program.session.ProgramFolder, home.dataFolder());
    // Standard.lng is written into the data folder's Language folder from the shipped files, for
    // the "english" system language.
    EXPECT_TRUE(fs::exists(home.dataFolder() / "Language" / "Standard.lng")) << "seeded";
    // A screen reader finds the instruments by name before the first pass draws them.
    for (const auto& [box, name] : {std::pair{"Anzeige_Tacho", "Speedometer"}, std::pair{"Anzeige_Kompass", "Compass"},
                                    std::pair{"Anzeige_Sats", "Sky view"},
                                    std::pair{"Anzeige_Hoehe", "Altitude and speed profile"},
                                    std::pair{"Anzeige_Empfang", "Signal quality"}})
        EXPECT_EQ(run.window.pictureBox(box)->accessibleName().toStdString(), name) << box;
    EXPECT_EQ(run.window.label("GPS_Daten")->accessibleName().toStdString(), "Data log");
}

TEST_F(Startup, ADevelopmentBuildRunsWithoutTheWindowProcedure) {
    executableName = "Projekt1";
    ProgramRun run;
    ASSERT_TRUE(load(run));
    // Only the executable name differs from StepsInTheirOrder, and the only step that drops out is
    // HookMainWindow.
    EXPECT_EQ(run.program.calls, (std::vector<std::string>{"OrdneControls", "InternetUpdate", "NMEA_INIT"}));
}

struct DirectoryCase {
    const char* legend;
    // The path is taken relative to the home folder. nullptr means no Directory value is written.
    const char* stored;  // relative to the home folder; nullptr: none stored
    bool programThere;
    // An ended run leaves OrgCapHeight, so writing it makes the start count as not the first.
    bool endedBefore;
    // When true, Directory must afterwards hold home/work; when false, it must keep the stored
    // folder.
    bool rewritten;
    // This is the expected second entry of calls: "InternetUpdate" at a first start, InfoClicked
    // otherwise.
    std::string firstRunStep;
};

TEST_F(Startup, TheStoredFolderAndTheFirstRun) {
    // First start: nothing is stored, so Directory is rewritten and InternetUpdate comes second.
    // "bin" holds the program, so it stays. "gone" has no program, so it is rewritten, yet
    // OrgCapHeight still makes it no first run.
    const DirectoryCase cases[] = {
        {"first start", nullptr, false, false, true, "InternetUpdate"},
        {"folder holding the program", "bin", true, true, false, InfoClicked},
        {"folder without the program", "gone", false, true, true, InfoClicked},
    };
    // This puts a file named like executableName into bin, which is what makes bin "the folder
    // holding the program".
    home.write("bin/skyvane", "\x7f" "ELF");
    for (const DirectoryCase& c : cases) {
        home.newRun();
        // The key is emptied before each case, so values written by an earlier case cannot decide
        // a later one.
        DeleteRegKey(HKEY_CURRENT_USER, Programm);
        const std::string folder = c.stored ? (home.path() / c.stored).string() : std::string();
        if (c.stored) WriteRegString(HKEY_CURRENT_USER, Programm, "Directory", folder);
        if (c.endedBefore) WriteRegString(HKEY_CURRENT_USER, Programm, "OrgCapHeight", "540");
        ProgramRun run;
        ASSERT_TRUE(load(run)) << c.legend;
        const std::string expected = c.rewritten ? (home.path() / "work").string() : folder;
        EXPECT_EQ(stored(Programm, "Directory"), expected) << c.legend;
        EXPECT_EQ(run.program.calls[1], c.firstRunStep) << c.legend;
    }
}

TEST_F(Startup, WithoutALanguageFileTheProgramEndsAndTheStoreStaysAsItWas) {
    shipped.clear();
    home.write("bin/skyvane", "\x7f" "ELF");
    WriteRegString(HKEY_CURRENT_USER, Programm, "Directory", (home.path() / "bin").string());
    WriteRegString(HKEY_CURRENT_USER, controlKey("Uhrzeit"), "FontSize", "20");
    // This snapshot of the whole store is compared after the failed start and its later End.
    const std::string before = home.storeText();

    ProgramRun run;
    // There is no Standard.lng and none shipped, so the start fails with exactly one error box,
    // and endProgram is its only step.
    EXPECT_FALSE(load(run));
    ASSERT_EQ(run.boxes.boxes.size(), 1u);
    EXPECT_EQ(run.boxes.boxes[0].title, "Language file failed");
    EXPECT_EQ(run.boxes.boxes[0].text,
              "Please make sure that exist a Standard.lng file.\r\n"
              "Rename your Languagefile to Standard.lng\r\n"
              "or you can reinstall Skyvane over Setup.");
    EXPECT_EQ(run.boxes.boxes[0].icon, MsgIcon::Error);
    EXPECT_EQ(run.program.calls, std::vector<std::string>{"endProgram"});
    EXPECT_FALSE(run.window.isVisible());

    // Even a close arriving now must not store the design over the user's settings.
    run.program.Menu_Click(cmd::Menu::End);
    // The store is byte for byte as it was before the start, despite the End.
    EXPECT_EQ(home.storeText(), before);
}

TEST_F(Startup, AnEmptyLanguageFileIsAMissingOne) {
    shipped.clear();
    // With none shipped, a zero-byte Standard.lng fails the start just as a missing file does.
    home.write("data/skyvane/Language/Standard.lng", "");
    ProgramRun run;
    EXPECT_FALSE(load(run));
    EXPECT_EQ(run.boxes.boxes.size(), 1u);
}

// A Standard.lng the program cannot use is kept aside and the shipped file of the system
// language takes its place, as at the first start; a file that reads and names its language
// stays, however few rows it has.
struct DamagedLanguageCase {
    const char* legend;
    std::string standard;
    std::string systemLanguage;
    bool replaced;
    // The expected caption of the End item once the start is over.
    const char* endCaption;  // of Menu 16 after the start
};

TEST_F(Startup, AnUnusableLanguageFileIsReplacedAndTheDataLogSaysSo) {
    // Every case but the last is replaced. Only "german" picks German.lng, so the unknown system
    // language falls to English.lng, as the test computes for used.
    const std::vector<DamagedLanguageCase> cases = {
        {"empty", "", "english", true, "E&xit"},
        {"random bytes", std::string("\x8F\x00\xC3(\xFF\r\x1A\x02=\x7F", 11), "german", true, "&Beenden"},
        {"only the section", "[General]\r\n", "english", true, "E&xit"},
        {"no language named", "[General]\r\nLanguage=\r\nStatus=3\r\n[Menu_Caption]\r\n16=Quit\r\n", "english",
         true, "E&xit"},
        {"a language no file is shipped for", "\xFE\xFF", "klingon", true, "E&xit"},
        {"names its language, lacks every row", "[General]\r\nLanguage=Plain\r\n", "english", false, "E&nde"},
    };
    for (const DamagedLanguageCase& c : cases) {
        // Each case has its own home, so damaged copies and the Standard.lng of an earlier case
        // cannot count again.
        test::TempHome caseHome;
        const fs::path standard = caseHome.dataFolder() / "Language" / "Standard.lng";
        caseHome.write("data/skyvane/Language/Standard.lng", c.standard);
        ProgramRun run;
        StartupPlatform p = platform();
        p.programFolder = caseHome.dataFolder();
        p.systemLanguage = c.systemLanguage;
        ASSERT_TRUE(run.program.session.Form_Load(p)) << c.legend;
        EXPECT_TRUE(run.boxes.boxes.empty()) << c.legend;
        EXPECT_TRUE(run.window.isVisible()) << c.legend;
        EXPECT_EQ(run.window.menuCaption(ctl::Menu, cmd::Menu::End), c.endCaption) << c.legend;

        const std::string log = run.window.caption("GPS_Daten");
        // These are the names of the kept copies next to Standard.lng, read relative to its
        // folder.
        const std::vector<std::string> kept = damagedCopies(standard);
        if (!c.replaced) {
            EXPECT_TRUE(kept.empty()) << c.legend;
            EXPECT_EQ(test::readFile(standard), c.standard) << c.legend;
            // A file that names its language is kept even without rows. A missing row then reads
            // as empty text, and no notice is written.
            EXPECT_EQ(run.program.texts.text(95), "") << c.legend << ": a missing row is an empty text";
            EXPECT_EQ(log.find("Language file failed"), std::string::npos) << c.legend;
            continue;
        }
        ASSERT_EQ(kept.size(), 1u) << c.legend;
        EXPECT_EQ(test::readFile(standard.parent_path() / kept[0]), c.standard) << c.legend;
        const std::string used = c.systemLanguage == "german" ? "German.lng" : "English.lng";
        EXPECT_EQ(test::readFile(standard), test::readFile(shipped / used)) << c.legend;
        EXPECT_NE(run.program.texts.text(95), "") << c.legend;
        // A replaced file leaves exactly one copy holding the old bytes, and the shipped file's
        // bytes in its place. The notice names both files.
        EXPECT_NE(log.find("Language file failed: Standard.lng could not be used; kept as " + kept[0] + "; " + used +
                           " used instead"),
                  std::string::npos)
            << c.legend << ": " << log;
    }
}

TEST_F(Startup, AnUnusableLanguageFileIsReplacedByACopyInTheProgramFolderWhenNoneIsShipped) {
    shipped.clear();
    // None is shipped, so the English.lng already in the program folder's Language folder is what
    // replaces the damaged file.
    home.write("data/skyvane/Language/Standard.lng", "[General]");
    const std::string english = test::readFile(fs::path(SKYVANE_SOURCE_DIR) / "i18n/languages/English.lng").value();
    home.write("data/skyvane/Language/English.lng", english);
    ProgramRun run;
    ASSERT_TRUE(load(run));
    EXPECT_EQ(run.window.menuCaption(ctl::Menu, cmd::Menu::End), "E&xit");
    EXPECT_EQ(test::readFile(home.dataFolder() / "Language" / "Standard.lng"), english);
}

TEST_F(Startup, WithoutAnyUsableLanguageFileTheDamagedOneStaysAndTheProgramEnds) {
    shipped.clear();
    home.write("data/skyvane/Language/Standard.lng", "[General]\r\n");
    // Neither the damaged Standard.lng nor this German.lng can be used, so the start fails. The
    // damaged file stays unchanged, and no copy is made of it.
    home.write("data/skyvane/Language/German.lng", "\x01\x02");
    ProgramRun run;
    EXPECT_FALSE(load(run));
    ASSERT_EQ(run.boxes.boxes.size(), 1u);
    EXPECT_EQ(run.boxes.boxes[0].title, "Language file failed");
    EXPECT_EQ(run.program.calls, std::vector<std::string>{"endProgram"});
    EXPECT_EQ(test::readFile(home.dataFolder() / "Language" / "Standard.lng"), "[General]\r\n");
    EXPECT_TRUE(damagedCopies(home.dataFolder() / "Language" / "Standard.lng").empty());
}

TEST_F(Startup, ADamagedStoreIsNamedInTheDataLogOnce) {
    // The file begins with bytes that are no store, before a valid section header.
    home.write("config/skyvane/registry.reg", "\x01\x02 not a store\n[HKEY_CURRENT_USER\\Software\\Skyvane\\Programm]\n");
    home.newRun();
    {
        ProgramRun run;
        ASSERT_TRUE(load(run));
        const std::vector<std::string> kept = damagedCopies(home.storeFile());
        ASSERT_EQ(kept.size(), 1u);
        const std::string log = run.window.caption("GPS_Daten");
        EXPECT_NE(log.find("settings file was damaged; kept as " + kept[0] + "; defaults used"), std::string::npos)
            << log;
        run.program.Menu_Click(cmd::Menu::End);
    }
    home.newRun();
    ProgramRun next;
    ASSERT_TRUE(load(next));
    // Only the start that found the damage names it. The next start shows no notice and keeps the
    // one copy.
    EXPECT_EQ(next.window.caption("GPS_Daten").find("settings file was damaged"), std::string::npos);
    EXPECT_EQ(damagedCopies(home.storeFile()).size(), 1u);
}

// The notices of the start-up (a settings or language file that could not be used) stand in
// the data log while the port search writes its lines under them: the link set-up empties the
// log, and so does the search after both passes at a rate, and neither may take them along.
struct StartupNoticeCase {
    const char* legend;
    // Each pair is a path under the home folder and the bytes written there before the run.
    std::vector<std::pair<std::string, std::string>> files;  // relative to the home folder, bytes
    bool shippedLanguages;
    const char* notice;  // its start
};

// A receiver's second of sentences.
const std::string kReceiverTalk =
    "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n"
    "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";

// How many lines of the port search stand in the log below the notice; -1 without the notice.
int searchLinesBelow(const std::string& log, const std::string& notice) {
    // The lines counted begin after the notice's end, so the rest of the notice's own line is read
    // but only matches if it is a search line. With "notice\nTrying settings\nPort1...scan" below,
    // the result is 2.
    const std::size_t at = log.find(notice);
    if (at == std::string::npos) return -1;
    int lines = 0;
    std::istringstream below(log.substr(at + notice.size()));
    for (std::string line; std::getline(below, line);)
        if (line.find("...scan") != std::string::npos || line.starts_with("Trying settings")) ++lines;
    return lines;
}

TEST_F(Startup, TheStartupNoticesStayAboveTheLinesOfThePortSearch) {
    const std::string english = test::readFile(shipped / "English.lng").value();
    const std::vector<StartupNoticeCase> cases = {
        {"damaged settings file", {{"config/skyvane/registry.reg", "\x01\x02 not a store\n"}}, true,
         "settings file was damaged; kept as registry.reg.damaged-"},
        {"damaged language file", {{"data/skyvane/Language/Standard.lng", "\xFE\xFF"}}, true,
         "Language file failed: Standard.lng could not be used; kept as Standard.lng.damaged-"},
        {"no language file and none shipped", {{"data/skyvane/Language/English.lng", english}}, false,
         "Language file failed: Standard.lng could not be used; English.lng used instead"},
    };
    for (const StartupNoticeCase& c : cases) {
        test::TempHome caseHome;
        for (const auto& [file, bytes] : c.files) caseHome.write(file, bytes);
        caseHome.newRun();
        ProgramRun run;
        run.program.searchesThePorts = true;
        // A silent port sends the search on to the next rate; the receiver talks only at the third.
        run.port.addPort(1);
        ScriptedSerialPort::Port& receiver = run.port.addPort(2);
        receiver.talksAt = 9600;
        receiver.talk = kReceiverTalk;
        std::vector<std::string> painted;  // the log each time the window could be painted
        // Each distinct log seen while the window is visible is kept, in order. This is the
        // sequence the user could see painted.
        run.events.watch = [&] {
            if (!run.window.isVisible()) return;
            const std::string log = run.window.caption("GPS_Daten");
            if (painted.empty() || painted.back() != log) painted.push_back(log);
        };
        StartupPlatform p = platform();
        p.programFolder = caseHome.dataFolder();
        if (!c.shippedLanguages) p.shippedLanguages.clear();
        ASSERT_TRUE(run.program.session.Form_Load(p)) << c.legend;
        // The search ends on port 2, the only one that talks.
        EXPECT_EQ(run.program.rs.PortNumber, 2) << c.legend;

        // From the first painting on, until the search has written three lines under it.
        bool threeLinesUnder = false;
        // Every painted log up to the first with three search lines under the notice must hold the
        // notice. The loop stops at the first log without it, which is already reported, or at
        // three lines.
        for (const std::string& log : painted) {
            const int below = searchLinesBelow(log, c.notice);
            EXPECT_GE(below, 0) << c.legend << ": not in the log the user sees:\n" << log;
            threeLinesUnder = below >= 3;
            if (below < 0 || threeLinesUnder) break;
        }
        EXPECT_TRUE(threeLinesUnder) << c.legend;

        // The search emptied the log after the first two rates; the start's own notice comes on top.
        const std::string log = run.window.caption("GPS_Daten");
        // The search emptied the log after the first two rates. The start's own line comes first,
        // and the notice still sits above at least three search lines.
        EXPECT_TRUE(log.starts_with("Started, waiting for GPS data...")) << c.legend << ":\n" << log;
        EXPECT_GE(searchLinesBelow(log, c.notice), 3) << c.legend << ":\n" << log;
        EXPECT_NE(log.find("Port2...scan..GPS?..OK!"), std::string::npos) << c.legend << ":\n" << log;

        // It tells of this start-up: the next Start's search empties the log of it.
        run.program.Menu_Click(cmd::Menu::StartStop);
        run.program.Menu_Click(cmd::Menu::StartStop);
        EXPECT_EQ(run.window.caption("GPS_Daten").find(c.notice), std::string::npos) << c.legend;
        EXPECT_EQ(run.program.rs.PortNumber, 2) << c.legend;
    }
}

struct MetricCase {
    const char* legend;
    const char* caption;
    const char* border;
    // The caption-plus-menu height the metrics read gives, in twips.
    double captionMenuHeight;
    std::int16_t frameWidth;
};

TEST_F(Startup, DesktopMetricsAsTwips) {
    // "-285" and "19" both count as 285 twips (19 x 15), and both give 555, which is 270 more.
    // "tall" gives 270. Border "2" and "-30" both give 75, while "0" and none give 60.
    const MetricCase cases[] = {
        {"nothing stored", nullptr, nullptr, 540, 60},
        {"caption in negative twips", "-285", nullptr, 555, 60},
        {"caption in pixels", "19", nullptr, 555, 60},
        {"caption that is no number", "tall", nullptr, 270, 60},
        {"no border", nullptr, "0", 540, 60},
        {"border in pixels", nullptr, "2", 540, 75},
        {"border in negative twips", nullptr, "-30", 540, 75},
    };
    const std::string metricsKey = "Control Panel\\Desktop\\WindowMetrics";
    for (const MetricCase& c : cases) {
        home.newRun();
        // The metrics key is emptied before each case, so only that case's values are read.
        DeleteRegKey(HKEY_CURRENT_USER, metricsKey);
        if (c.caption) WriteRegString(HKEY_CURRENT_USER, metricsKey, "CaptionHeight", c.caption);
        if (c.border) WriteRegString(HKEY_CURRENT_USER, metricsKey, "BorderWidth", c.border);
        const DesktopMetrics metrics = ReadDesktopMetrics();
        EXPECT_EQ(metrics.CaptionMenuHeight, c.captionMenuHeight) << c.legend;
        EXPECT_EQ(metrics.FrameWidth, c.frameWidth) << c.legend;
    }
    EXPECT_EQ(MetricTwips("-285"), 285);
    EXPECT_EQ(MetricTwips("19"), 285);
}

TEST_F(Startup, ACaptionStoredInPixelsIsKeptInTwipsAtTheEnd) {
    WriteRegString(HKEY_CURRENT_USER, "Control Panel\\Desktop\\WindowMetrics", "CaptionHeight", "19");
    ProgramRun run;
    ASSERT_TRUE(load(run));
    laidOut(run);
    run.program.Menu_Click(cmd::Menu::End);
    // The caption stored as 19 pixels is written back at End as 555 twips.
    EXPECT_EQ(stored(Programm, "OrgCapHeight"), "555");
}

struct PlacementCase {
    const char* legend;
    ScreenGeometry screen;
    int width, height;  // pixels
};

TEST_F(Startup, TheWindowFitsTheDesktopAndIsCentredOnItsMonitor) {
    // The size a freshly built window has, before any start places it.
    const QSize designed = GPSWindow().size();
    const PlacementCase cases[] = {
        {"800 x 600: designed size", {0, 0, 800, 600}, designed.width(), designed.height()},
        // Taller than the desktop: the desktop's height plus caption and menu bar (540 twips).
        {"600 x 400: limited", {0, 0, 600, 400}, 600, 436},
        {"a monitor away from the desktop's corner", {1024, 0, 800, 600}, designed.width(), designed.height()},
    };
    for (const PlacementCase& c : cases) {
        home.newRun();
        screens = FixedScreens(c.screen, {c.screen});
        ProgramRun run;
        ASSERT_TRUE(load(run)) << c.legend;
        // The window is centred with rounding. For the 600 x 400 case that is (0 + (600-600)/2, 0
        // + (400-436)/2), which is (0, -18). The third case adds the monitor's left edge, 1024.
        const QPoint centred(c.screen.left + static_cast<int>(std::lround((c.screen.width - c.width) / 2.0)),
                             c.screen.top + static_cast<int>(std::lround((c.screen.height - c.height) / 2.0)));
        EXPECT_EQ(run.window.size(), QSize(c.width, c.height)) << c.legend;
        EXPECT_EQ(run.window.pos(), centred) << c.legend;
    }
}

TEST_F(Startup, TheTimeZoneIsTakenAndEverythingRedrawn) {
    const struct {
        const char* legend;
        std::optional<ZoneOffsets> zone;
        float hours;
    } cases[] = {
        {"one hour east, summer", ZoneOffsets{60, 120, true}, 2},
        {"one hour east, winter", ZoneOffsets{60, 120, false}, 1},
        {"the query failed", std::nullopt, 1},
    };
    for (const auto& c : cases) {
        home.newRun();
        zone = FixedZone(c.zone);
        ProgramRun run;
        ASSERT_TRUE(load(run)) << c.legend;
        EXPECT_EQ(run.program.rs.UtcOffsetHours, c.hours) << c.legend;
        // No redraw request is left pending, so the redraw the zone asked for ran during the
        // start.
        EXPECT_EQ(run.program.rs.RedrawRequest, Redraw::None) << c.legend << ": the redraw ran";
    }
}

}  // namespace
}  // namespace skyvane
