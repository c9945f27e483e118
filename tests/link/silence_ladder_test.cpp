// The silence ladder through the real decoding pass and the real conductor, in virtual time.
#include "nmea/sky.h"
#include "seams/menu_commands.h"
#include "support/ladder_fixture.h"
#include "support/sentences.h"

using namespace skyvane;
using skyvane::test::LadderTest;

namespace {

// A sentence with its checksum, without the line end the receiver double adds.
std::string sentence(const std::string& body) {
    // summed gives the sentence with its checksum; the last two characters are cut so the result
    // ends at the checksum digits.
    const std::string s = skyvane::testing::summed(body);
    return s.substr(0, s.size() - 2);
}

// Each test starts from a running acquisition that has already decoded data for 3 s.
class SilenceLadder : public LadderTest {
protected:
    // Data flows for a while: the labels show a fix and a speed.
    void SetUp() override {
        start();
        // Without the timer no tick would run and the ladder could never climb.
        ASSERT_TRUE(window.timerEnabled());
        runFor(3000);
        ASSERT_EQ(window.caption("GPS_Status"), "T30");
        ASSERT_NE(window.caption("Geschwindigkeit"), "T2");
        ASSERT_EQ(acq.rs.FixQuality, 1);
    }
    // A vanished receiver makes reads and writes on the port fail, as the scripted port test
    // shows.
    void unplug() { receiver().vanished = true; }
};

TEST_F(SilenceLadder, ASixSecondGapLeavesTheDisplays) {
    const std::string speed = window.caption("Geschwindigkeit");
    receiverTalks = false;
    runFor(6000);
    receiverTalks = true;
    runFor(3000);

    ASSERT_NE(firstEvent("silent"), nullptr) << "the gap was long enough to start the ladder";
    // The watch count stays below 7, the tick at which the labels would be reset, so a 6 s gap
    // only starts the ladder.
    EXPECT_LT(maxWatchCount, 7);
    EXPECT_EQ(countEvents("needle 0"), 0);
    EXPECT_EQ(window.caption("Geschwindigkeit"), speed);
    EXPECT_EQ(window.caption("GPS_Status"), "T30");
    EXPECT_EQ(acq.rs.FixQuality, 1);
    // One open and no close in the port log: the gap never reached the rung that closes the port.
    EXPECT_EQ(port.log().size(), 1u) << "the port stayed open";
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_TRUE(acq.rs.AcquisitionRunning);
    EXPECT_EQ(lastFramedAt, clock.tickCount()) << "decoding goes on";
}

TEST_F(SilenceLadder, UnpluggedForGoodClimbsEveryRungAndGivesUp) {
    // A tick first, so that the last sentence framed comes just before the unplugging.
    tick();
    const std::uint32_t unpluggedAt = clock.tickCount();
    unplug();
    runFor(30000);

    const auto* silent = firstEvent("silent");
    const auto* reset = firstEvent("needle 0");
    const auto* closed = firstEvent("close 1");
    const auto* reopened = firstEvent("open 1");
    const auto* gaveUp = firstEvent("box ");
    ASSERT_TRUE(silent && reset && closed && reopened && gaveUp);

    // The last sentence framed is the one before the unplugging; the one after which the
    // silence is measured came a tick before it.
    EXPECT_EQ(silent->at - unpluggedAt, 5000u);
    // Ticks are 500 ms apart here, so six intervals allow at most 3000 ms between silence and
    // reset.
    EXPECT_LE(reset->at - silent->at, 6u * 500) << "within seven silent ticks";
    // Close, reopen and giving up follow at fixed gaps. Added to the first two, they fit inside
    // the 30 s run: 5000 + at most 3000 + 1000 + 2500 + 3500.
    EXPECT_EQ(closed->at - reset->at, 1000u);
    EXPECT_EQ(reopened->at - closed->at, 2500u);
    EXPECT_EQ(gaveUp->at - reopened->at, 3500u);

    // After giving up, the labels show the same texts as before any data arrived.
    EXPECT_EQ(window.caption("Geschwindigkeit"), "T2");
    EXPECT_EQ(window.caption("Geschwindigkeit2"), "T2");
    EXPECT_EQ(window.caption("GPS_Status"), "T32");
    EXPECT_EQ(acq.rs.FixQuality, 0);
    EXPECT_EQ(acq.rs.SatsInUse, "0");
    EXPECT_EQ(acq.rs.Speed, 0);

    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(gaveUp->what, "box M103: M104");
    EXPECT_EQ(boxes.boxes[0].icon, MsgIcon::Error);
    EXPECT_TRUE(stopped());
    EXPECT_EQ(acq.rs.PortNumber, 0);
    EXPECT_FALSE(port.portOpen()) << "the rest of the pass closes the port";
    // setUps stays 1: giving up stops the acquisition and does not start it again.
    EXPECT_EQ(acq.setUps, 1);
    EXPECT_NE(log().find("M6\r\n"), std::string::npos) << "port closed";
    EXPECT_NE(log().find("M8\r\n"), std::string::npos) << "port reopened";
}

// Without a receiver nothing may still say "good": at the seventh silent tick the reception,
// DGPS and satellite labels go back to what they show before any data, and the sky empties.
TEST(SilenceReset, LeavesNoGoodReceptionBehind) {
    struct Case {
        const char* legend;
        std::string gga;
    } cases[] = {
        {"GPS fix", sentence("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,")},
        {"DGPS fix with an age", sentence("GPGGA,123519,4807.038,N,01131.000,E,2,08,0.9,545.4,M,46.9,M,3.0,0120")},
    };
    for (const auto& c : cases) {
        skyvane::test::Ladder ladder;
        // Cells 40 and 51 are templates whose #1, #2 and #3 are filled in. The GSV lists 2
        // satellites and the GGA uses 08, which gives "2 heard, 2 in view, 08 used".
        ladder.acq.texts.cells[40][TextColumn] = "Sats: #1 heard, #2 in view, #3 used";
        ladder.acq.texts.cells[51][TextColumn] = "DGPS, age #1 s";
        ladder.sentenceCycle = {c.gga, sentence("GPGSV,1,1,02,05,40,083,46,12,20,200,38"), skyvane::test::kVtg};
        ladder.start();
        ladder.runFor(3000);
        // The reception must be rated good before unplugging, or the reset below would prove
        // nothing.
        ASSERT_EQ(ladder.window.caption("GPS_Empfang"), "T43 .9T46") << c.legend << ": rated good";
        ASSERT_EQ(ladder.window.caption("GPS_Satelliten"), "Sats: 2 heard, 2 in view, 08 used") << c.legend;

        ladder.receiver().vanished = true;
        ladder.runFor(30000);
        ASSERT_NE(ladder.firstEvent("needle 0"), nullptr) << c.legend;

        // After the reset the texts match those shown before any data, whichever fix type there
        // was.
        EXPECT_EQ(ladder.window.caption("GPS_Empfang"), "T43 50T45") << c.legend << ": rated poor, as before any data";
        EXPECT_EQ(ladder.window.caption("GPS_DGPS"), "T55") << c.legend;
        EXPECT_EQ(ladder.window.caption("GPS_Satelliten"), "Sats: 0 heard, 0 in view, 0 used") << c.legend;
        EXPECT_TRUE(skyvane::satellitesInView(ladder.acq.rs).empty()) << c.legend;
    }
}

TEST_F(SilenceLadder, PluggedBackBeforeTheReopeningDecodesAgain) {
    unplug();
    // Plugged back after the close but before the reopen, so the reopen finds a working device.
    ASSERT_NE(runUntil("close 1"), nullptr);
    receiver().vanished = false;
    const auto* reopened = runUntil("open 1");
    ASSERT_NE(reopened, nullptr);
    runFor(5000);

    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_TRUE(acq.rs.AcquisitionRunning);
    EXPECT_TRUE(port.portOpen());
    // The watch count never reached 20, the last rung before giving up.
    EXPECT_LT(maxWatchCount, 20);
    EXPECT_EQ(lastFramedAt, clock.tickCount());
    EXPECT_EQ(window.caption("GPS_Status"), "T30") << "the fix is shown again";
}

TEST_F(SilenceLadder, ADeviceGoneForGoodFailsAtTheReopening) {
    unplug();
    ASSERT_NE(runUntil("close 1"), nullptr);
    // The device now refuses to open, so the reopen fails and the acquisition stops with its own
    // box.
    receiver().openError = "device missing";
    runFor(10000);

    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "M109");
    EXPECT_EQ(boxes.boxes[0].text, "M110 port 1");
    // The count stops at 13, the tick that reopens the port.
    EXPECT_EQ(acq.rs.WatchCount, 13) << "the pass ended at the reopening";
    EXPECT_TRUE(stopped());
    EXPECT_EQ(acq.rs.PortNumber, 0);
    // rfind from position 0 tests that the log starts with the reopening notice.
    EXPECT_EQ(log().rfind("M8\r\n", 0), 0u) << "the reopening notice, collected meanwhile, comes first";
}

TEST_F(SilenceLadder, StopAfterTheLastRungDoesNotStartAgain) {
    unplug();
    while (acq.rs.WatchCount < 20 && window.timerEnabled()) tick();
    // Reaching 20 with no box yet means the next tick would give up.
    ASSERT_EQ(acq.rs.WatchCount, 20);
    ASSERT_TRUE(boxes.boxes.empty());

    acq.Menu_Click(cmd::Menu::StartStop);  // the user stops before the tick that would give up

    EXPECT_TRUE(stopped());
    // The pass that runs after Stop must not be taken for a Start, so setUps stays 1.
    EXPECT_EQ(acq.setUps, 1) << "the last pass after Stop must not turn into a Start";
    EXPECT_FALSE(port.portOpen());
    EXPECT_EQ(acq.rs.PortNumber, 0);
}

TEST_F(SilenceLadder, AfterResumeTheFirstTickWaitsAndTheFourthAfterItReopens) {
    // Power event 0 suspends: the port is closed and the timer stopped. Power event 7 resumes with
    // a 5000 ms timer.
    acq.powerEvent(0);
    ASSERT_FALSE(port.portOpen());
    ASSERT_FALSE(window.timerEnabled());
    clock.advance(3600000);  // an hour asleep
    acq.powerEvent(7);
    ASSERT_TRUE(window.timerEnabled());
    ASSERT_EQ(window.timerInterval(), 5000);

    const std::uint32_t before = clock.tickCount();
    tick();
    EXPECT_EQ(clock.tickCount() - before, 5000u + 5000u) << "the tick at 5000 ms, then the wait";
    EXPECT_EQ(log().rfind("M0\r\n\r\n", 0), 0u);
    // The first tick after the wait sets the count to 10 and drops the timer back to 500 ms.
    EXPECT_EQ(acq.rs.WatchCount, 10);
    EXPECT_EQ(window.timerInterval(), 500);
    EXPECT_TRUE(acq.rs.AcquisitionRunning);

    // Three more ticks keep the port closed; only the fourth opens it, exactly once.
    for (int after = 1; after <= 3; ++after) {
        tick();
        EXPECT_FALSE(port.portOpen()) << "tick " << after << " after the wait";
    }
    tick();
    EXPECT_TRUE(port.portOpen()) << "the fourth tick after the wait";
    EXPECT_EQ(countEvents("open 1"), 1);

    runFor(3000);
    EXPECT_EQ(lastFramedAt, clock.tickCount()) << "decoding goes on";
    EXPECT_TRUE(boxes.boxes.empty());
}

// A pause of more than a minute goes through the same start of the ladder as a resume.
TEST_F(SilenceLadder, AMinutePausedKeepsTheOpenPort) {
    acq.Menu_Click(cmd::Menu::PauseContinue);
    clock.advance(70000);
    acq.Menu_Click(cmd::Menu::PauseContinue);

    tick();
    EXPECT_EQ(log().rfind("M0\r\n\r\n", 0), 0u);
    EXPECT_EQ(acq.rs.WatchCount, 10);
    runFor(5000);

    // Unlike after resume, the port is never closed: the port log keeps its single open.
    EXPECT_EQ(port.log().size(), 1u) << "rung 8 is skipped: the port is never closed";
    EXPECT_LT(maxWatchCount, 20);
    EXPECT_EQ(lastFramedAt, clock.tickCount());
    EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
