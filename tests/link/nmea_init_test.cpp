// The link set-up against scripted ports, in virtual time: what it opens, the phase it leaves
// for the next pass, and the state it resets.
#include "link/nmea_init.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/link_fixture.h"

using namespace skyvane;
using skyvane::test::LinkFixture;
using Lines = std::vector<std::string>;

namespace {

// Tests NMEA_INIT against scripted ports in virtual time. Each test scripts ports on the fixture,
// runs the set-up once on the fixture's NmeaInitEnv, then checks four things: the port log, the
// phase and port number left in rs, the TMC table, and the notices raised. InitFixture seeds rs
// with leftovers of an earlier run. It records notices and profile resets through the two
// callbacks the env is built with. A test can hook onNotice to act while a notice is being raised.
// Every test ends with expectCountersReset, because the counters must be cleared whether or not a
// port opened.
struct InitFixture : LinkFixture {
    TmcState tmc;
    std::vector<std::pair<std::string, int>> notices;
    std::function<void()> onNotice;
    int profileResets = 0;
    // init takes env and tmc by reference, so it is declared after them. The notice callback
    // records text and category, then runs onNotice, so a test can change state mid-notice. The
    // second callback only counts calls, and expectCountersReset demands exactly one.
    NmeaInitEnv init{env, tmc,
                     [this](const std::string& text, std::uint8_t category) {
                         notices.emplace_back(text, category);
                         if (onNotice) onNotice();
                     },
                     [this] { ++profileResets; }};

    // Every field expectCountersReset checks is seeded non-zero, so a missing reset shows.
    // AcquisitionRunning starts false, and the first test proves the set-up turns it on.
    InitFixture() {
        // What a previous run of the acquisition leaves behind.
        rs.AcquisitionRunning = false;
        rs.RxBuffer = "$GPGGA,old";
        rs.StaleCount = 7;
        rs.WatchCount = 4;
        rs.GsvSeen = 1;
        rs.LabelsShown = 1;
        rs.SpeedSamples = 3;
        rs.Speed = 50;
        rs.VtgSpeedKmh = 50.5;
        rs.Altitude = 300;
        rs.AltitudeSmoothed = 299;
        rs.TimeToFix = 0.01;
        // The old caption lets the first test see the log replaced. An empty history lets the
        // driver-notice test demand that nothing was written.
        window.setCaption("GPS_Daten", "old log\r\n");
        window.history.clear();
    }

    void expectCountersReset() {
        EXPECT_EQ(rs.RxBuffer, "");
        // Both sentence timestamps are stamped with the current virtual tick rather than zeroed.
        EXPECT_EQ(rs.LastSentenceAt, clock.tickCount());
        EXPECT_EQ(rs.PrevSentenceAt, clock.tickCount());
        EXPECT_EQ(rs.StaleCount, 0);
        EXPECT_EQ(rs.WatchCount, 0);
        EXPECT_EQ(rs.GsvSeen, 0);
        EXPECT_EQ(rs.LabelsShown, 0);
        EXPECT_EQ(rs.SpeedSamples, 0);
        EXPECT_EQ(rs.Speed, 0);
        EXPECT_EQ(rs.VtgSpeedKmh, 0);
        EXPECT_EQ(rs.Altitude, 0);
        EXPECT_EQ(rs.AltitudeSmoothed, 0);
        // TimeToFix goes back to -1, not 0 like the other counters.
        EXPECT_EQ(rs.TimeToFix, -1);
        EXPECT_EQ(profileResets, 1);
    }
};

}  // namespace

TEST(NMEA_INIT, OpensTheReceiverFoundAndPutsTheTmcTableIntoItsStartState) {
    InitFixture f;
    // One receiver on port 3 at 9600 baud. The seeded TMC entry 1 and setting 245 show which TMC
    // fields the start state overwrites.
    f.receiver(3, 9600);
    f.settings.at(245) = "100.0";
    f.tmc.TmcStation = 1;
    f.tmc.TmcScanRound = 4;
    f.tmc.Frequency[1] = 1000;
    f.tmc.StationState[1] = 1;
    f.tmc.LocationTable[1] = 5;
    f.tmc.PsName[1] = "STATION ";
    f.tmc.ProgRef[1] = "3F";
    f.tmc.RadioText[1] = "kept";

    NMEA_INIT(f.init);

    EXPECT_TRUE(f.rs.AcquisitionRunning);
    EXPECT_EQ(f.rs.LinkPhase, LinkStage::Idle);
    EXPECT_EQ(f.rs.PortNumber, 3);
    EXPECT_TRUE(f.comm1.portOpen());
    EXPECT_EQ(f.comm1.commPort(), 3);
    const Lines& log = f.comm1.log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(Lines(log.end() - 2, log.end()), (Lines{"close 3", "open 3 9600,n,8,1"}))
        << "the port the search left open is opened afresh with the settings found";
    EXPECT_EQ(f.window.caption("GPS_Daten").find("old log"), std::string::npos);
    EXPECT_TRUE(f.notices.empty());

    EXPECT_EQ(f.tmc.TmcStation, 0);
    EXPECT_EQ(f.tmc.TmcScanRound, 1);
    // Setting 245 becomes "87.5" and Frequency[1] becomes 875, the same value in tenths.
    // LocationTable and ProgRef are cleared, while RadioText[1] keeps its text.
    EXPECT_EQ(f.settings.at(245), "87.5");
    EXPECT_EQ(f.tmc.Frequency[1], 875);
    EXPECT_EQ(f.tmc.StationState[1], -5);
    EXPECT_EQ(f.tmc.LocationTable[1], 0);
    EXPECT_EQ(f.tmc.PsName[1], "________");
    EXPECT_EQ(f.tmc.ProgRef[1], "");
    EXPECT_EQ(f.tmc.RadioText[1], "kept");
    // TmcTunedAt is set 13000 ticks before now, not to now.
    EXPECT_EQ(f.tmc.TmcTunedAt, f.clock.tickCount() - 13000);
    f.expectCountersReset();
}

// One registry scenario. stored is the hex text of the driver's Port0 value, virtualPortBefore is
// the VirtualPort seeded beforehand, and the rest are the expected VirtualPort, whether a notice
// is raised, and the port the search settles on.
struct DriverCase {
    const char* legend;
    std::optional<std::string> stored;  // the driver's "Port0" dword, none: no driver key
    std::uint8_t virtualPortBefore;
    std::uint8_t virtualPort;
    bool notice;
    int portNumber;
};
// Makes gtest name each parameter by its legend instead of dumping its bytes.
void PrintTo(const DriverCase& c, std::ostream* os) { *os << c.legend; }

class DriverPort : public ::testing::TestWithParam<DriverCase> {};

TEST_P(DriverPort, IsReadBeforeTheSearchAndLeftOutOfIt) {
    const DriverCase& c = GetParam();
    InitFixture f;
    if (c.stored) f.registry.storeDriverPort(*c.stored);
    f.VirtualPort = c.virtualPortBefore;
    // With receivers on ports 2 and 5, a driver on port 2 pushes the search on to 5. Otherwise the
    // first receiver, 2, is taken.
    f.receiver(2, 4800);
    f.receiver(5, 4800);

    NMEA_INIT(f.init);

    EXPECT_EQ(f.VirtualPort, c.virtualPort);
    EXPECT_EQ(f.rs.PortNumber, c.portNumber);
    EXPECT_EQ(f.rs.LinkPhase, LinkStage::Idle);
    if (c.notice) {
        EXPECT_EQ(f.notices, (std::vector<std::pair<std::string, int>>{{"driver port unreadable", 3}}));
    } else {
        EXPECT_TRUE(f.notices.empty());
    }
}

// "00000002" gives VirtualPort 2 and port 5. "00000100" is 256, above 255, so VirtualPort keeps
// its seeded 7, a category-3 notice is raised, and port 2 is used. "ffffffff" keeps 9 the same
// way. With no key, VirtualPort becomes kNoVirtualPort.
INSTANTIATE_TEST_SUITE_P(
    Registry, DriverPort,
    ::testing::Values(DriverCase{"no driver key", std::nullopt, 0, kNoVirtualPort, false, 2},
                      DriverCase{"driver on port 2", "00000002", 0, 2, false, 5},
                      DriverCase{"driver port above 255 keeps the old value", "00000100", 7, 7, true, 2},
                      DriverCase{"negative driver port", "ffffffff", 9, 9, true, 2}));

// script sets up the fixture's ports before the run. portNumber is what must be left in
// rs.PortNumber: a sentinel, or a port plus an offset.
struct NothingOpenedCase {
    const char* legend;
    void (*script)(LinkFixture&);
    int portNumber;
};
void PrintTo(const NothingOpenedCase& c, std::ostream* os) { *os << c.legend; }

class NothingOpened : public ::testing::TestWithParam<NothingOpenedCase> {};

TEST_P(NothingOpened, LeavesThePortClosedAndPhase1ForThePass) {
    const NothingOpenedCase& c = GetParam();
    InitFixture f;
    c.script(f);

    NMEA_INIT(f.init);

    EXPECT_EQ(f.rs.PortNumber, c.portNumber);
    EXPECT_EQ(f.rs.LinkPhase, LinkStage::NoPortOpened);
    EXPECT_FALSE(f.comm1.portOpen());
    EXPECT_EQ(f.tmc.Frequency[1], 0) << "the TMC table is started only on an opened link";
    f.expectCountersReset();
}

// A silent port 1 leaves kPortNotFound. A port whose talk holds these bytes between filler is
// reported as 3 + kSirfPortOffset. In both cases nothing is opened.
INSTANTIATE_TEST_SUITE_P(
    Search, NothingOpened,
    ::testing::Values(NothingOpenedCase{"no receiver found", [](LinkFixture& f) { f.silent(1); }, kPortNotFound},
                      NothingOpenedCase{"receiver in SiRF binary mode",
                                        [](LinkFixture& f) {
                                            f.comm1.addPort(3).talk =
                                                std::string(40, '\x11') + "\xB0\xB3\xA0\xA2" + std::string(40, '\x22');
                                        },
                                        3 + kSirfPortOffset}));

TEST(NMEA_INIT, StopDuringTheSearchOpensNothing) {
    struct Case {
        const char* legend;
        int stopOnPort;  // Stop is pressed while this port is listened to
        int portNumber;
    } cases[] = {
        {"stop before the receiver's port is reached", 1, kPortSearchStopped},
        {"stop while the receiver is being recognised", 2, 2},
    };
    for (const auto& c : cases) {
        InitFixture f;
        // Port 2's receiver gets two empty arrivals before it is recognised, so events are served
        // while port 2 is open.
        f.silent(1);
        f.receiver(2, 4800).arrivals = {"", ""};
        // onServe runs whenever the set-up lets window events run. Clearing AcquisitionRunning
        // there plays pressing Stop while stopOnPort is the open port.
        f.events.onServe = [&] {
            if (f.comm1.portOpen() && f.comm1.commPort() == c.stopOnPort) f.rs.AcquisitionRunning = false;
        };

        NMEA_INIT(f.init);

        // Stop on port 1 leaves kPortSearchStopped, and stop on port 2 leaves 2. Either way the
        // phase is Searched and the last logged step closes the port that was listened to.
        EXPECT_EQ(f.rs.PortNumber, c.portNumber) << c.legend;
        EXPECT_EQ(f.rs.LinkPhase, LinkStage::Searched) << c.legend;
        EXPECT_FALSE(f.comm1.portOpen()) << c.legend;
        EXPECT_EQ(f.comm1.log().back(), c.stopOnPort == 1 ? "close 1" : "close 2") << c.legend;
        EXPECT_EQ(f.tmc.Frequency[1], 0) << c.legend;
        f.expectCountersReset();
    }
}

TEST(NMEA_INIT, APortTakenByAnotherProgramBeforeTheOpeningFailsInPhase1) {
    InitFixture f;
    f.receiver(3, 4800);
    // Another program grabs the port while the set-up lets window events run.
    f.events.onServe = [&] {
        // Fires only after the search has settled on port 3 and closed it, so the search succeeds
        // and the reopen fails.
        if (f.rs.PortNumber == 3 && !f.comm1.portOpen()) f.comm1.port(3)->openError = "busy, held by another program";
    };

    NMEA_INIT(f.init);

    EXPECT_EQ(f.rs.LinkPhase, LinkStage::NoPortOpened);
    EXPECT_EQ(f.rs.PortNumber, 3);
    EXPECT_FALSE(f.comm1.portOpen());
    // The reason is both logged by the port and written to the window, prefixed "Port 3: ".
    EXPECT_EQ(f.comm1.log().back(), "open 3 failed: busy, held by another program");
    EXPECT_EQ(f.window.lines().back(), "Port 3: busy, held by another program");
    EXPECT_EQ(f.tmc.Frequency[1], 0);
    f.expectCountersReset();
}

TEST(NMEA_INIT, StopDuringTheDriverPortNoticeSkipsTheSearch) {
    InitFixture f;
    // The stored value 256 raises the unreadable-port notice, and onNotice clears
    // AcquisitionRunning while it is raised.
    f.registry.storeDriverPort("00000100");
    f.receiver(1, 4800);
    f.onNotice = [&] { f.rs.AcquisitionRunning = false; };

    NMEA_INIT(f.init);

    EXPECT_EQ(f.notices.size(), 1u);
    // The phase stays SetUp and no port is touched, yet the counters and the single profile reset
    // still happen.
    EXPECT_EQ(f.rs.LinkPhase, LinkStage::SetUp);
    EXPECT_TRUE(f.comm1.log().empty());
    EXPECT_EQ(f.window.history, "");
    f.expectCountersReset();
}
