// The acquisition commands driving the real window offscreen, in virtual time.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/core/acquisition.h"
#include "app/qt/platform/qt_seams.h"
#include "app/qt/window/gps_window.h"
#include "seams/control_names.h"
#include "seams/menu_commands.h"
#include "support/conductor_fixture.h"

using namespace skyvane;

namespace {

// Acquisition that is also its own program shell and command steps, so every hook below logs its
// name into calls in the order the commands invoke them. NMEA_INIT opens port 1 directly instead
// of searching, and with stopDuringSetUp it clicks Start/Stop from inside the set-up.
class TestAcquisition : public Acquisition, public ProgramShell, public CommandSteps {
public:
    explicit TestAcquisition(Seams seams) : Acquisition(seams) {
        setShell(this);
        setCommandSteps(this);
    }
    std::vector<std::string> calls;
    bool stopDuringSetUp = false;

protected:
    void NMEA_INIT(Acquisition&) override {
        calls.push_back("NMEA_INIT");
        if (stopDuringSetUp) {
            Menu_Click(cmd::Menu::StartStop);
            return;
        }
        // The link state is reset with the current tick only after the port is open, so later
        // ticks treat the link as freshly opened.
        comm1().setCommPort(1);
        comm1().open();
        rs.resetForLinkOpened(clock().tickCount());
    }
    void EndeSpeichern(Acquisition&) override { calls.push_back("EndeSpeichern"); }
    void clearProfileHistory(Acquisition&) override { calls.push_back("clearProfileHistory"); }
    void closeOtherWindows() override { calls.push_back("closeOtherWindows"); }
    void closeMainWindow() override { calls.push_back("closeMainWindow"); }
    void endProgram() override { calls.push_back("endProgram"); }
};

// One observable state of the commands: Start/Stop's caption, Pause/Continue's enabled flag and
// caption, whether the timer runs, and the running and paused flags.
struct Row {
    std::string item0;
    bool item1Enabled;
    std::string item1;
    bool timer;
    bool running;
    bool paused;
};

// The stopped row's caption "Start" has no ampersand, yet the tests expect it both in the designed
// window and after every Stop.
const Row kStopped{"Start", false, "&Pause", false, false, false};
const Row kRunning{"&Stop", true, "&Pause", true, true, false};
const Row kPaused{"&Stop", true, "&Weiter", false, true, true};

class AcquisitionTest : public ::testing::Test,
                        protected test::ConductorFixture<TestAcquisition, GPSWindow, QtEventPump> {
protected:
    // The message texts 9, 36 and 37 give the notices that the set-up, Start and Pause write into
    // the log.
    AcquisitionTest()
        : ConductorFixture(Options()
                               .startAt(50000)
                               .withPorts({1})
                               .withMenuBar(test::MenuBar::Captions)
                               .withTexts({{9, MessagesColumn, "stopped during set-up"},
                                           {36, MessagesColumn, "receiver found"},
                                           {37, MessagesColumn, "paused"}})) {}

    Row state() const {
        using cmd::Menu::StartStop, cmd::Menu::PauseContinue;
        return {window.menuCaption(ctl::Menu, StartStop), window.menuEnabled(ctl::Menu, PauseContinue),
                window.menuCaption(ctl::Menu, PauseContinue), window.timerEnabled(), acq.rs.AcquisitionRunning,
                acq.rs.Paused};
    }
    void expectState(const Row& want, const char* legend) const {
        const Row got = state();
        EXPECT_EQ(got.item0, want.item0) << legend;
        EXPECT_EQ(got.item1Enabled, want.item1Enabled) << legend;
        EXPECT_EQ(got.item1, want.item1) << legend;
        EXPECT_EQ(got.timer, want.timer) << legend;
        EXPECT_EQ(got.running, want.running) << legend;
        EXPECT_EQ(got.paused, want.paused) << legend;
    }
    // The log control shows notices newest first, each ending in CR LF.
    std::string log() const { return window.caption("GPS_Daten"); }
};

TEST_F(AcquisitionTest, StateTable) {
    expectState(kStopped, "designed window");
    using cmd::Menu::StartStop, cmd::Menu::PauseContinue;
    struct Step {
        int command;
        const Row* expected;
        const char* legend;
    } steps[] = {
        {StartStop, &kRunning, "Start"},
        {PauseContinue, &kPaused, "Pause"},
        {PauseContinue, &kRunning, "Continue"},
        {StartStop, &kStopped, "Stop"},
        {StartStop, &kRunning, "Start again"},
        {PauseContinue, &kPaused, "Pause again"},
        {StartStop, &kStopped, "Stop while paused"},
    };
    // Each click starts from the state the step before left, so the order of the rows matters.
    for (const auto& s : steps) {
        acq.Menu_Click(s.command);
        expectState(*s.expected, s.legend);
    }
    // Index 5 is neither Start/Stop nor Pause/Continue.
    acq.Menu_Click(5);
    expectState(kStopped, "other indices do nothing");
}

TEST_F(AcquisitionTest, StartRunsTheSetUpAndShowsItsNotice) {
    acq.rs.SpeedMax = 90;
    acq.rs.PortNumber = 4;
    acq.Menu_Click(cmd::Menu::StartStop);
    EXPECT_EQ(acq.calls, (std::vector<std::string>{"clearProfileHistory", "NMEA_INIT"}));
    EXPECT_EQ(acq.rs.SpeedMax, 0);
    // FixWaitStart is a fraction of a day: 2.0 / 86400 is two seconds before now, with one second
    // of tolerance either way.
    EXPECT_NEAR(acq.rs.FixWaitStart, clock.timeOfDay() - 2.0 / 86400, 1.0 / 86400)
        << "the wait starts before the notice's two seconds";
    EXPECT_EQ(log().rfind("receiver found\r\n", 0), 0u) << "the timer is still off: at once";
}

TEST_F(AcquisitionTest, StopDuringTheSetUpGoesBackToStopped) {
    // NMEA_INIT clicks Start/Stop again while Start is still inside its set-up.
    acq.stopDuringSetUp = true;
    acq.Menu_Click(cmd::Menu::StartStop);
    expectState(kStopped, "stopped inside the set-up");
    EXPECT_EQ(log().rfind("stopped during set-up\r\n", 0), 0u);
}

TEST_F(AcquisitionTest, StopRunsAFinalPassThatClosesThePort) {
    acq.Menu_Click(cmd::Menu::StartStop);
    ASSERT_TRUE(port.portOpen());
    const auto before = clock.tickCount();
    acq.Menu_Click(cmd::Menu::StartStop);
    EXPECT_FALSE(port.portOpen());
    // The final pass takes at least 200 ms of virtual time.
    EXPECT_GE(msSince(clock.tickCount(), before), 200);
}

TEST_F(AcquisitionTest, StopWhilePausedLeavesThePortOpen) {
    acq.Menu_Click(cmd::Menu::StartStop);
    acq.Menu_Click(cmd::Menu::PauseContinue);
    acq.Menu_Click(cmd::Menu::StartStop);
    EXPECT_TRUE(port.portOpen()) << "no final pass: the timer was off";
}

TEST_F(AcquisitionTest, PauseShowsItsNoticeAtOnceAndWaitsTwoSeconds) {
    acq.Menu_Click(cmd::Menu::StartStop);
    const auto before = clock.tickCount();
    acq.Menu_Click(cmd::Menu::PauseContinue);
    EXPECT_EQ(log().rfind("paused\r\n", 0), 0u);
    EXPECT_GE(msSince(clock.tickCount(), before), 2000);
}

TEST_F(AcquisitionTest, NoticesWhileTheTimerRunsWaitForTheTick) {
    acq.Menu_Click(cmd::Menu::StartStop);
    window.setCaption("GPS_Daten", "old log");
    // Categories 0 and 3 are queued while the timer runs, and 100 is dropped.
    acq.Hinweis("first", 0);
    acq.Hinweis("second", 3);
    acq.Hinweis("ignored", 100);
    EXPECT_EQ(log(), "old log") << "nothing before the tick";

    clock.advance(100);
    acq.AblaufTimer_Timer();
    EXPECT_EQ(log(), "second\r\nfirst\r\n\nold log") << "newest first, then a line feed";

    // The third notice waits until enough time has passed since the last one was shown. At 2000 ms
    // it is still held back; the test ticks again at 3100 and 3200 ms and expects it by the
    // latter.
    acq.Hinweis("third", 2);
    clock.advance(2000);
    acq.AblaufTimer_Timer();
    EXPECT_EQ(log().find("third"), std::string::npos) << "a notice was shown less than 3000 ms ago";
    clock.advance(1100);
    acq.AblaufTimer_Timer();
    clock.advance(100);
    acq.AblaufTimer_Timer();
    EXPECT_EQ(log().rfind("third\r\n", 0), 0u);
}

TEST_F(AcquisitionTest, HighCategoriesNeverAppear) {
    window.setCaption("GPS_Daten", "log");
    const auto before = clock.tickCount();
    // Notices of category 100 and above are neither shown nor waited for.
    acq.Hinweis("hidden", 100);
    acq.Hinweis("hidden too", 255);
    EXPECT_EQ(log(), "log");
    EXPECT_EQ(clock.tickCount(), before) << "and nobody waits for them";
}

TEST_F(AcquisitionTest, EmptyNoticeWithTheTimerOffShowsThoseCollected) {
    acq.rs.PendingNotices = "collected\r\n";
    window.setCaption("GPS_Daten", std::string(800, 'x'));
    // With the timer off, an empty notice writes out the collected notices and clears them. The
    // old log of 800 characters is cut to its first 750, and a blank line separates the two.
    acq.Hinweis("", 0);
    EXPECT_EQ(log(), "collected\r\n\r\n" + std::string(750, 'x'));
    EXPECT_EQ(acq.rs.PendingNotices, "");
}

TEST_F(AcquisitionTest, EndWhileRunningWaitsAfterDisablingTheTimer) {
    acq.Menu_Click(cmd::Menu::StartStop);
    const auto before = clock.tickCount();
    acq.calls.clear();
    // End disables the timer first and then waits at least 200 ms before saving and closing, so no
    // tick starts during the shutdown.
    acq.Menu_Click(cmd::Menu::End);
    EXPECT_FALSE(window.timerEnabled());
    EXPECT_FALSE(acq.rs.AcquisitionRunning);
    EXPECT_GE(msSince(clock.tickCount(), before), 200);
    EXPECT_EQ(acq.calls, (std::vector<std::string>{"EndeSpeichern", "closeOtherWindows", "closeMainWindow", "endProgram"}));
}

TEST_F(AcquisitionTest, TheCloseBoxRunsEnd) {
    // The close box calls Form_QueryUnload with mode 0, which runs End; mode 1 returns false, so
    // the close that End makes itself goes through.
    window.setCloseHandler([this] { return acq.Form_QueryUnload(0); });
    window.show();
    window.close();
    EXPECT_EQ(acq.calls.front(), "EndeSpeichern");
    EXPECT_TRUE(window.isVisible()) << "only End closes the window";
    EXPECT_FALSE(acq.Form_QueryUnload(1)) << "End's own close is let through";
}

TEST_F(AcquisitionTest, TheCycleReturnsTo100MsOnceSentencesFlowAgain) {
    acq.Menu_Click(cmd::Menu::StartStop);
    window.setTimerInterval(500);
    // Both sentence times lie 6000 ms back, which makes this a silence; the first tick keeps the
    // interval at 500 ms.
    acq.rs.PrevSentenceAt = clock.tickCount() - 6000;
    acq.rs.LastSentenceAt = acq.rs.PrevSentenceAt;
    clock.advance(500);
    acq.AblaufTimer_Timer();
    EXPECT_EQ(window.timerInterval(), 500) << "still silent";

    const std::string gga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
    // The first ticks of a silence drop what arrives; the second sentence framed after it
    // ends the silence.
    for (int i = 0; i < 8 && window.timerInterval() != 100; ++i) {
        port.arrive(1, gga);
        clock.advance(500);
        acq.AblaufTimer_Timer();
    }
    EXPECT_EQ(window.timerInterval(), 100);
    EXPECT_EQ(acq.rs.LatText, "4807.038");
}

TEST_F(AcquisitionTest, ATickInsideARunningPassDoesNotNest) {
    acq.Menu_Click(cmd::Menu::StartStop);
    // A tick that finds a pass marked as running still returns the link to Idle and the interval
    // to 100 ms.
    acq.rs.LinkPhase = LinkStage::PassRunning;
    window.setTimerInterval(500);
    acq.AblaufTimer_Timer();
    EXPECT_EQ(window.timerInterval(), 100) << "how the interval comes back after a silence";
    EXPECT_EQ(acq.rs.LinkPhase, LinkStage::Idle);

    // A pass that serves events while a second tick arrives: the second tick returns.
    struct NestingPump : EventPump {
        TestAcquisition* acq = nullptr;
        int ticks = 0;
        // Re-enters the timer handler from inside the pass up to three times. Before each re-entry
        // it puts LinkPhase back to Idle, so the guard is not the only thing standing in the way.
        void serveEvents() override {
            if (ticks++ < 3) {
                acq->rs.LinkPhase = LinkStage::Idle;  // the first tick already reset it
                acq->AblaufTimer_Timer();
            }
        }
    } pump;
    // A second acquisition that shares this window, boxes, clock and port but uses the nesting
    // pump.
    TestAcquisition nested{{window, boxes, clock, pump, port}};
    pump.acq = &nested;
    nested.rs.AcquisitionRunning = true;
    nested.rs.resetForLinkOpened(clock.tickCount());
    // 100 bytes wait on port 1, so a nested pass that read them as well would leave something
    // other than exactly 100 in the buffer.
    port.arrive(1, std::string(100, 'x'));
    nested.AblaufTimer_Timer();
    EXPECT_FALSE(nested.passRunning());
    EXPECT_EQ(nested.rs.RxBuffer.size(), 100u) << "the bytes were read once, by the outer pass";
}

}  // namespace
