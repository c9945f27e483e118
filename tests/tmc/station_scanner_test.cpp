/*
 * Tests tmcStationSwitching, which on each pass decides from virtual time and TmcState whether to
 * keep slot 1's receiver where it is or tune it one step on. It writes tune commands to a scripted
 * serial port and headings to the window. ScannerFixture adds an open port 1 and a notice sink to
 * TmcFixture, and feed calls between passes model records arriving meanwhile. Step times are found
 * by advancing 100 ms per pass until something is written, so a condition of more than N ms shows
 * up as N + 100.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "link/scripted_serial_port.h"
#include "tmc/station_scanner.h"
#include "support/tmc_fixture.h"

using namespace skyvane;
using namespace skyvane::test;

namespace {

// The channel counts tenths of a megahertz above 87.5, so 90.1 MHz is channel 26 and 108.0 MHz is
// 205.
std::string tune(int channel) { return tmcTuneCommand(static_cast<std::uint8_t>(channel)); }

// The decoder and the scanner on an open port 1, passes in virtual time.
struct ScannerFixture : TmcFixture {
    ScriptedSerialPort port;
    std::vector<std::pair<std::string, int>> notices;
    // Collects each notice with its category instead of showing it.
    NoticeSink hinweis = [this](const std::string& text, std::uint8_t category) {
        notices.emplace_back(text, category);
    };

    ScannerFixture() {
        port.addPort(1);
        port.setCommPort(1);
        port.open();
    }

    // The clock moves before the pass, so the scanner sees the later tick.
    void pass(std::uint32_t afterMs = 0) {
        clock.advance(afterMs);
        tmcStationSwitching(env, port, hinweis);
    }
    std::string& sent() { return port.port(1)->written; }
    std::uint32_t now() { return clock.tickCount(); }

    // Slot 1 being scanned at `frequency`, the last step `sinceStep` ms ago.
    void scanningAt(int frequency, std::int32_t sinceStep = 0) {
        // State 0 makes the slot one being scanned. Stay and last step both lie sinceStep back, so
        // 7000 makes the next pass step at once.
        tunedToSlot1(0);
        tmc.Frequency[1] = frequency;
        tmc.TmcStayUntil = now() - static_cast<std::uint32_t>(sinceStep);
        tmc.TmcLastStepAt = now() - static_cast<std::uint32_t>(sinceStep);
    }
};

// The station list line of slot 1 with an unknown name and no radiotext.
const std::string kBlankList = "\r\n________ : ";

}  // namespace

// The two commands differ only in their third byte, which carries the channel.
TEST(TmcScanner, TheTuneCommand) {
    EXPECT_EQ(tune(0), std::string("\xFF\x46\x00\x78\x46", 5));
    EXPECT_EQ(tune(205), "\xFF\x46\xCD\x78\x46");
}

// The start state put the tuning time 13 s back, so 2000 ms later exactly 15 s have passed, which
// is not more than 15 s. One more millisecond makes the first switch, which sends channel 0 twice,
// sets mode 0 and holds 4 s.
TEST(TmcScanner, FirstSwitchAbout2sAfterOpeningSendsTheTuneCommandTwice) {
    ScannerFixture f;
    f.tmc.TmcMode = 5;
    f.pass(2000);
    EXPECT_EQ(f.sent(), "") << "15 s since the start state's tuning time are not yet more than 15 s";
    EXPECT_EQ(f.tmc.TmcStation, 0);

    f.pass(1);
    EXPECT_EQ(f.sent(), tune(0) + tune(0));
    EXPECT_EQ(f.tmc.TmcStation, 1);
    EXPECT_EQ(f.tmc.TmcMode, 0);
    EXPECT_EQ(f.tmc.TmcTunedAt, f.now());
    EXPECT_EQ(f.tmc.TmcLastStepAt, f.now());
    EXPECT_EQ(msSince(f.tmc.TmcStayUntil, f.now()), 4000);
    EXPECT_EQ(f.info(), "Waiting for RDS: ________ (87.5 MHz, preset A1)" + kBlankList);
    EXPECT_EQ(f.tmc.StationState[1], -5) << "not scanned yet";
}

// Slot 1 waits in state -5 until 20 s have passed since it was last confirmed, then turns to
// scanning and steps. A matching frequency report at 10 s resets the tuning time, pushing the
// start to 30.1 s.
TEST(TmcScanner, ScanningBegins20sAfterTheSlotWasLastConfirmed) {
    struct Case {
        const char* legend;
        bool reportAt10s;
        std::uint32_t startsAfter;
    } cases[] = {
        {"no frequency report", false, 20100},
        {"a matching report renews the slot", true, 30100},
    };
    for (const auto& c : cases) {
        ScannerFixture f;
        f.pass(2100);
        ASSERT_EQ(f.tmc.TmcStation, 1);
        const std::uint32_t switched = f.now();
        f.sent().clear();
        std::uint32_t started = 0;
        for (int i = 0; i < 400 && started == 0; ++i) {
            f.clock.advance(100);
            if (c.reportAt10s && f.now() - switched == 10000) f.feed(frequencyReport(0));
            f.pass();
            if (!f.sent().empty()) started = f.now() - switched;
        }
        EXPECT_EQ(started, c.startsAfter) << c.legend;
        EXPECT_EQ(f.tmc.StationState[1], 0) << c.legend;
        EXPECT_EQ(f.sent(), tune(1)) << c.legend << ": the first step goes 0.1 MHz up";
    }
}

// The dwell is more than 100 × round − 50 ms: 50 ms in round 1, 550 ms in round 6.
TEST(TmcScanner, DwellTimeGrowsWithTheRound) {
    for (int round = 1; round <= 6; ++round) {
        ScannerFixture f;
        f.scanningAt(900);
        f.tmc.TmcScanRound = round;
        const std::uint32_t dwell = static_cast<std::uint32_t>(round * 100 - 50);
        f.pass(dwell);
        EXPECT_EQ(f.sent(), "") << "round " << round << ": still dwelling";
        f.pass(1);
        EXPECT_EQ(f.sent(), tune(26)) << "round " << round << ": stepped to 90.1 MHz";
    }
}

// Group 4 records every 100 ms keep the stay ahead, so the step waits until more than 6 s have
// passed since the last step. In mode 5 that last step is set 20 s ahead, giving 26.1 s.
TEST(TmcScanner, RecordsHoldTheFrequencyUntilTheStepTimeRunsOut) {
    struct Case {
        const char* legend;
        int mode;
        std::int32_t lastStepAhead;
        std::uint32_t stepAfter;
    } cases[] = {
        {"no TMC found: a step 6 s after the last", 0, 0, 6100},
        {"after leaving a TMC station the last step lies 20 s ahead", 5, 20000, 26100},
    };
    for (const auto& c : cases) {
        ScannerFixture f;
        f.scanningAt(900);
        f.tmc.TmcMode = c.mode;
        const std::uint32_t start = f.now();
        f.tmc.TmcLastStepAt = start + static_cast<std::uint32_t>(c.lastStepAhead);
        std::uint32_t stepped = 0;
        for (int i = 0; i < 400 && stepped == 0; ++i) {
            f.clock.advance(100);
            f.feed(rdsRecord(kPi, blockB(4, 0, 0), 0, 0));
            f.pass();
            if (!f.sent().empty()) stepped = f.now() - start;
        }
        EXPECT_EQ(stepped, c.stepAfter) << c.legend;
    }
}

// A step resets slot 1's name, reference, radiotext, location table and highest segment, and fills
// the buffer with 65 blanks. It skips 0.5 MHz only for an identified slot whose table was marked
// 50, so 90.0 MHz goes to channel 30 rather than 26.
TEST(TmcScanner, AStepForgetsTheStationAndSkipsHalfAMegahertzAfterTable0) {
    struct Case {
        const char* legend;
        int locationTable, stationState;
        int channel;
        std::string heading;
    } cases[] = {
        {"identified after announcing table 0: 0.5 MHz", 50, 1, 30, "TMC search: 90.5 MHz (round 1, preset A1)"},
        {"still being scanned: 0.1 MHz", 50, 0, 26, "TMC search: 90.1 MHz (round 1, preset A1)"},
        {"a real location table: 0.1 MHz", 7, 1, 26, "TMC search: 90.1 MHz (round 1, preset A1)"},
    };
    for (const auto& c : cases) {
        ScannerFixture f;
        f.scanningAt(900, 7000);
        f.tmc.LocationTable[1] = c.locationTable;
        f.tmc.StationState[1] = c.stationState;
        f.tmc.PsName[1] = "SKYVANE1";
        f.tmc.ProgRef[1] = "C2";
        f.tmc.RadioText[1] = "Hello";
        f.tmc.TextMaxSegment[1] = 5;
        f.pass();
        EXPECT_EQ(f.sent(), tune(c.channel)) << c.legend;
        EXPECT_EQ(f.info(), c.heading + kBlankList) << c.legend;
        EXPECT_EQ(f.tmc.Frequency[1], 900) << c.legend << ": follows the receiver's report";
        EXPECT_EQ(f.tmc.LocationTable[1], 0) << c.legend;
        EXPECT_EQ(f.tmc.PsName[1], "________") << c.legend;
        EXPECT_EQ(f.tmc.ProgRef[1], "") << c.legend;
        EXPECT_EQ(f.tmc.RadioText[1], "") << c.legend;
        EXPECT_EQ(f.tmc.TextBuffer[1], std::string(65, ' ')) << c.legend;
        EXPECT_EQ(f.tmc.TextMaxSegment[1], 0) << c.legend;
        EXPECT_EQ(f.tmc.TmcStayUntil, f.now()) << c.legend;
        EXPECT_EQ(f.tmc.TmcLastStepAt, f.now()) << c.legend;
    }
}

// The slot's frequency changes only when the receiver reports the channel it tuned.
TEST(TmcScanner, TheSlotFollowsTheReceiversFrequencyReport) {
    ScannerFixture f;
    f.scanningAt(900, 7000);
    f.pass();
    ASSERT_EQ(f.sent(), tune(26));
    f.feed(frequencyReport(26));
    EXPECT_EQ(f.tmc.Frequency[1], 901);
}

// A next frequency above 108.0 MHz wraps to 87.5 MHz and counts a round, and 107.7 plus 0.5 wraps
// too. Past round 6 the round returns to 1 with one notice of category 3.
TEST(TmcScanner, TheBandEndWrapsToTheStartAndCountsTheRounds) {
    struct Case {
        const char* legend;
        int frequency, locationTable, stationState, round;
        int channel, expectRound;
        bool notice;
    } cases[] = {
        {"the last channel is still scanned", 1079, 0, 1, 1, 205, 1, false},
        {"from 108.0 MHz to 87.5 MHz", 1080, 0, 1, 1, 0, 2, false},
        {"into the sixth round", 1080, 0, 1, 5, 0, 6, false},
        {"after the sixth: a notice and round 1", 1080, 0, 1, 6, 0, 1, true},
        {"the 0.5 MHz skip wraps as well", 1077, 50, 1, 2, 0, 3, false},
    };
    for (const auto& c : cases) {
        ScannerFixture f;
        f.scanningAt(c.frequency, 7000);
        f.tmc.LocationTable[1] = c.locationTable;
        f.tmc.StationState[1] = c.stationState;
        f.tmc.TmcScanRound = c.round;
        f.pass();
        EXPECT_EQ(f.sent(), tune(c.channel)) << c.legend;
        EXPECT_EQ(f.tmc.TmcScanRound, c.expectRound) << c.legend;
        EXPECT_EQ(f.tmc.TmcStation, 1) << c.legend;
        // A wrap restarts the slot at 87.5 MHz in state 0, with a 4 s hold and a new heading.
        if (c.channel == 0) {
            EXPECT_EQ(f.tmc.Frequency[1], 875) << c.legend;
            EXPECT_EQ(f.tmc.StationState[1], 0) << c.legend;
            EXPECT_EQ(msSince(f.tmc.TmcStayUntil, f.now()), 4000) << c.legend;
            EXPECT_EQ(f.info(), "TMC search: 87.5 MHz (round " + std::to_string(c.expectRound) + ", preset A1)" +
                                    kBlankList)
                << c.legend;
        }
        if (c.notice) {
            ASSERT_EQ(f.notices.size(), 1u) << c.legend;
            EXPECT_EQ(f.notices[0].first, "No TMC station after six scans") << c.legend;
            EXPECT_EQ(f.notices[0].second, 3) << c.legend;
        } else {
            EXPECT_TRUE(f.notices.empty()) << c.legend;
        }
    }
}

// With state -5 no step is due. An identified slot still gets a fresh caption when its hold lies
// less than 3 s ahead, or, in mode 1, when its last step lies less than 25 s ahead.
TEST(TmcScanner, RefreshesTheDisplayOfAnIdentifiedStationWhileNotStepping) {
    struct Case {
        const char* legend;
        std::string progRef;
        int mode;
        std::int32_t stayAhead, lastStepAhead;
        bool refreshed;
    } cases[] = {
        {"nothing identified", "", 1, 0, 0, false},
        {"identified, the stay nearly over", "C2", 0, 2999, 0, true},
        {"identified, a long stay ahead", "C2", 0, 3000, 0, false},
        {"a TMC station", "C2", 1, 10000, 24999, true},
        {"a TMC station whose last step lies far ahead", "C2", 1, 10000, 25000, false},
    };
    for (const auto& c : cases) {
        ScannerFixture f;
        f.tunedToSlot1(-5);  // not scanned yet: no step
        f.tmc.ProgRef[1] = c.progRef;
        f.tmc.TmcMode = c.mode;
        f.tmc.TmcTunedAt = f.now();
        f.tmc.TmcStayUntil = f.now() + static_cast<std::uint32_t>(c.stayAhead);
        f.tmc.TmcLastStepAt = f.now() + static_cast<std::uint32_t>(c.lastStepAhead);
        f.window.setCaption("RDS_Info", "kept");
        f.pass();
        EXPECT_EQ(f.info() != "kept", c.refreshed) << c.legend;
        EXPECT_EQ(f.sent(), "") << c.legend;
    }
}

// Once mode 1 is set, neither announcements nor name groups extend the hold. So the 6 s hold given
// before mode 1 was set decides when the scanner leaves, at 6.1 s, switching to mode 5.
TEST(TmcScanner, ATmcStationIsShownAsSuchThenLeftInMode5) {
    ScannerFixture f;
    f.scanningAt(900);
    const std::uint32_t found = f.now();
    f.feed(tmcGroup(3));
    f.feedName("SKYVANE1");
    ASSERT_EQ(f.tmc.TmcMode, 1);

    std::uint32_t left = 0;
    for (int i = 0; i < 200 && left == 0; ++i) {
        f.clock.advance(100);
        f.feed(tmcGroup(3));
        f.pass();
        if (!f.sent().empty()) {
            left = f.now() - found;
        } else {
            ASSERT_EQ(f.info(), "Waiting for RDS: SKYVANE1 (90 MHz, preset A1) (TMC)\r\nSKYVANE1 : PTY 10") << i;
        }
    }
    EXPECT_EQ(left, 6100u) << "held no longer than the stay its last record before the announcement gave";
    EXPECT_EQ(f.sent(), tune(26));
    EXPECT_EQ(f.tmc.TmcMode, 5);
    EXPECT_EQ(f.tmc.TmcLastStepAt, f.now()) << "the step that leaves the TMC station is a normal one";
    EXPECT_EQ(f.info(), "TMC search: 90.1 MHz (round 1, preset A1)" + kBlankList);

    // Without a report the slot still stands at 90.0 MHz, so the next step again targets channel
    // 26.
    f.sent().clear();
    f.pass(6001);
    EXPECT_EQ(f.sent(), tune(26)) << "the receiver has not reported 90.1 MHz yet";
    EXPECT_EQ(msSince(f.tmc.TmcLastStepAt, f.now()), 20000) << "later steps in mode 5 lie 20 s ahead";
}

// In mode 0 each group 4 record renews a 6 s hold, so the step waits 6 s after the last step. In
// mode 1 announcements renew nothing, and the step comes once the 3 s stay set here runs out.
TEST(TmcScanner, AnnouncementsDoNotHoldTheStationLikeOtherRecords) {
    struct Case {
        const char* legend;
        bool tmc;
        std::uint32_t stepAfter;
    } cases[] = {
        {"records of a station without TMC hold it to the 6 s step", false, 6100},
        {"on a TMC station only the dwell after the last hold counts", true, 3100},
    };
    for (const auto& c : cases) {
        ScannerFixture f;
        f.scanningAt(900);
        const std::uint32_t start = f.now();
        f.tmc.TmcStayUntil = start + 3000;  // records up to 3 s ago held it for 6 s
        if (c.tmc) f.tmc.TmcMode = 1;
        std::uint32_t stepped = 0;
        for (int i = 0; i < 100 && stepped == 0; ++i) {
            f.clock.advance(100);
            f.feed(c.tmc ? tmcGroup(3) : rdsRecord(kPi, blockB(4, 0, 0), 0, 0));
            f.pass();
            if (!f.sent().empty()) stepped = f.now() - start;
        }
        EXPECT_EQ(stepped, c.stepAfter) << c.legend;
    }
}

// With the port closed, the switch still updates the station, tuning time and caption; only the
// writing is skipped.
TEST(TmcScanner, AClosedPortSkipsOnlyTheSending) {
    ScannerFixture f;
    f.port.close();
    f.pass(2001);
    EXPECT_EQ(f.tmc.TmcStation, 1);
    EXPECT_EQ(f.tmc.TmcTunedAt, f.now());
    EXPECT_EQ(f.info(), "Waiting for RDS: ________ (87.5 MHz, preset A1)" + kBlankList);
}
