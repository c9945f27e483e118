// The port and baud-rate search against scripted ports, in virtual time.
#include "link/com_port_auto.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/link_fixture.h"

using namespace skyvane;
using skyvane::test::LinkFixture;
using Lines = std::vector<std::string>;

namespace {

using test::kNotAvailable;
using test::kProbe;
using test::kSearching;
using test::kSentences;
using test::kSirfChipset;

// SiRF binary messages back to back, without a "$": seen again in every later round.
const std::string kSirfStream = std::string(40, '\x11') + std::string("\xB0\xB3\xA0\xA2", 4) + std::string(40, '\x22');
// The same pattern once, in a chunk whose "$" bytes empty the received text behind it.
const std::string kSirfOnce =
    std::string(40, '\x11') + std::string("\xB0\xB3\xA0\xA2", 4) + std::string("\x24\x12\x01\x00\x13\xB0\xB3", 7) +
    std::string(20, '\x22') + "$";
// The seven bytes kSirfOnce carries after its pattern, here appended on their own to a receiver's
// sentences.
const std::string kSirfTail("\x24\x12\x01\x00\x13\xB0\xB3", 7);

}  // namespace

TEST(ComPortAuto, FindsA9600ReceiverOnPort3AfterAModemAndASilentPort) {
    LinkFixture f;
    f.modem(1);
    f.silent(2);
    f.receiver(3, 9600);

    ComPortAuto(f.env);

    EXPECT_EQ(f.rs.PortNumber, 3);
    EXPECT_EQ(f.serialSettings(), "9600,n,8,1");
    EXPECT_EQ(f.window.windowCaption(), "Skyvane - COM3");
    EXPECT_TRUE(f.comm1.portOpen()) << "the receiver's port is left open";
    EXPECT_EQ(f.comm1.commPort(), 3);

    // Rates are tried in the order 4800, 38400, 9600. Port 3 answers in the first pass at 9600, so
    // no further rates are tried.
    EXPECT_EQ(f.settingsTried(), (Lines{"4800,n,8,1", "38400,n,8,1", "9600,n,8,1"}));
    EXPECT_EQ(f.linesOfPort(1), Lines{"Port1...scan..GPS?..Modem!"})
        << "the modem is not tested again in the second pass or at the later rates";
    EXPECT_EQ(f.comm1.port(1)->written, kProbe);
    // Port 2 is heard five times: two passes each at 4800 and 38400, then the first pass at 9600,
    // where the search ends on port 3.
    EXPECT_EQ(f.linesOfPort(2), Lines(5, "Port2...scan..GPS?..No GPS!"));
    EXPECT_EQ(f.linesOfPort(3),
              (Lines{"Port3...scan..GPS?..No GPS!", "Port3...scan..GPS?..No GPS!", "Port3...scan..GPS?..No GPS!",
                     "Port3...scan..GPS?..No GPS!", "Port3...scan..GPS?..OK!"}));
    EXPECT_EQ(f.linesOfPort(4), Lines{"Port4...scan." + kNotAvailable + " (Port 4: device missing)"})
        << "a port that failed to open is skipped for the rest of the search";
    EXPECT_EQ(f.window.linesStartingWith("2. Scan...").size(), 4u);
    // Only the last rate's first pass remains in the log. The modem on port 1 and the missing port
    // 4 are skipped, so just ports 2 and 3 appear.
    EXPECT_EQ(f.window.caption("GPS_Daten"),
              "Trying: 9600,n,8,1\r\nPort2...scan..GPS?..No GPS!\r\nPort3...scan..GPS?..OK!\r\n")
        << "the log is cleared after both passes of each rate";
}

struct OrderCase {
    const char* legend;
    std::string row211;
    Lines tried;
};
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.legend; }

class SettingsOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(SettingsOrder, RatesAreTriedInOrderAndTheSearchEndsAt4800) {
    const OrderCase& c = GetParam();
    LinkFixture f;
    f.silent(1);
    // row211 is the setting stored from before. A stored rate other than 4800 is tried first and
    // then again in its place in the list.
    f.serialSettings() = c.row211;

    ComPortAuto(f.env);

    EXPECT_EQ(f.settingsTried(), c.tried);
    Lines opened;
    // Port 1 is opened once per pass, two passes per rate, in the order the rates are tried.
    for (const auto& setting : c.tried) opened.insert(opened.end(), 2, "open 1 " + setting);
    EXPECT_EQ(f.openings(), opened) << "each rate: two passes over the ports";
    EXPECT_EQ(f.rs.PortNumber, kPortNotFound);
    // Nothing found: the setting ends at 4800, the caption loses its port suffix, the log is empty
    // and the port is closed.
    EXPECT_EQ(f.serialSettings(), "4800,n,8,1");
    EXPECT_EQ(f.window.windowCaption(), "Skyvane");
    EXPECT_EQ(f.window.caption("GPS_Daten"), "");
    EXPECT_FALSE(f.comm1.portOpen());
    // Eleven rounds of two 100 ms waits make 2200 ms per listening to the silent port, with two
    // passes per rate. Six rates give 26400 ms and seven give 30800 ms.
    EXPECT_EQ(f.elapsedMs(), c.tried.size() * 2 * 2200) << "eleven rounds of two 100 ms waits per listening";
}

INSTANTIATE_TEST_SUITE_P(
    Row211, SettingsOrder,
    ::testing::Values(
        OrderCase{"empty row starts at 4800", "",
                  {"4800,n,8,1", "38400,n,8,1", "9600,n,8,1", "19200,n,8,1", "57600,n,8,1", "115200,n,8,1"}},
        OrderCase{"4800 from before is not tried twice", "4800,n,8,1",
                  {"4800,n,8,1", "38400,n,8,1", "9600,n,8,1", "19200,n,8,1", "57600,n,8,1", "115200,n,8,1"}},
        OrderCase{"38400 from an earlier search is tried first", "38400,n,8,1",
                  {"38400,n,8,1", "4800,n,8,1", "38400,n,8,1", "9600,n,8,1", "19200,n,8,1", "57600,n,8,1",
                   "115200,n,8,1"}}));

struct VerdictCase {
    const char* legend;
    void (*script)(LinkFixture&);
    std::string line;  // what the log shows for port 1
    int portNumber;
    int flag;
    bool leftOpen;
};
void PrintTo(const VerdictCase& c, std::ostream* os) { *os << c.legend; }

class Verdicts : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(Verdicts, WhatPort1TurnsOutToBe) {
    const VerdictCase& c = GetParam();
    LinkFixture f;
    c.script(f);

    ComPortAuto(f.env);

    const Lines lines = f.linesOfPort(1);
    // ASSERT stops the test when port 1 has no line, so front() is never called on an empty
    // vector.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), c.line);
    EXPECT_EQ(f.rs.PortNumber, c.portNumber);
    // As the cases set them, the flag is 0 for a receiver or an undecided port, 1 when opening
    // failed, 2 for a modem and 3 for a port with a rate of its own. The port stays open only when
    // a receiver was taken.
    EXPECT_EQ(f.PortScanFlags[1], c.flag);
    EXPECT_EQ(f.comm1.portOpen(), c.leftOpen);
}

INSTANTIATE_TEST_SUITE_P(
    Port1, Verdicts,
    ::testing::Values(
        VerdictCase{"NMEA receiver", [](LinkFixture& f) { f.receiver(1, 4800); }, "Port1...scan..GPS?..OK!", 1, 0,
                    true},
        VerdictCase{"GN talker only",
                    [](LinkFixture& f) {
                        f.comm1.addPort(1).talk =
                            "$GNGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*59\r\n"
                            "$GNRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*74\r\n";
                    },
                    "Port1...scan..GPS?..OK!", 1, 0, true},
        VerdictCase{"modem answers the probe", [](LinkFixture& f) { f.modem(1); }, "Port1...scan..GPS?..Modem!",
                    kPortNotFound, 2, false},
        VerdictCase{"virtual port with a rate of its own", [](LinkFixture& f) { f.virtualPort(1); },
                    "Port1...scan..GPS?..Virtuell?", kPortNotFound, 3, false},
        VerdictCase{"SiRF binary seen twice", [](LinkFixture& f) { f.comm1.addPort(1).talk = kSirfStream; },
                    "Port1...scan..GPS?..SIRF!", 1 + kSirfPortOffset, 0, true},
        VerdictCase{"SiRF binary seen once",
                    [](LinkFixture& f) { f.comm1.addPort(1).arrivals = {kSirfOnce}; },
                    "Port1...scan..GPS?", kPortNotFound, 0, false},
        VerdictCase{"state of the port unreadable",
                    [](LinkFixture& f) { f.comm1.addPort(1).stateUnreadable = true; },
                    "Port1...scan.." + kNotAvailable + " (Could not read current state of the port)", kPortNotFound,
                    0, false},
        VerdictCase{"held by another program",
                    [](LinkFixture& f) { f.comm1.addPort(1).openError = "busy, held by another program"; },
                    "Port1...scan." + kNotAvailable + " (Port 1: busy, held by another program)", kPortNotFound, 1,
                    false}));

// The binary pattern seen in two rounds gives the port number plus kSirfPortOffset, as the
// Verdicts cases show; seen once, the port is not taken.
TEST(ComPortAuto, ReceivedTextIsLookedAtOnlyWhenLongerThan60Bytes) {
    struct Case {
        const char* legend;
        std::size_t length;
        int portNumber;
    } cases[] = {{"61 bytes", 61, 1}, {"60 bytes", 60, kPortNotFound}};
    for (const auto& c : cases) {
        LinkFixture f;
        // One burst: a sentence start, padding, and the start of the next sentence.
        std::string burst = "$GPGGA,";
        // The burst is exactly c.length bytes: 7 for the sentence start, c.length − 10 zeros, and
        // 3 for the line end and the next "$". At 61 bytes it is taken as a receiver; at 60 it is
        // not.
        burst += std::string(c.length - burst.size() - 3, '0') + "\r\n$";
        f.comm1.addPort(1).arrivals = {burst};

        ComPortAuto(f.env);

        EXPECT_EQ(f.rs.PortNumber, c.portNumber) << c.legend;
    }
}

TEST(ComPortAuto, NothingLeftToTestEndsAfterTheFirstPass) {
    LinkFixture f;
    f.modem(1);
    f.virtualPort(2);

    ComPortAuto(f.env);

    EXPECT_EQ(f.rs.PortNumber, kPortNotFound);
    // After the first pass port 1 is a modem, port 2 a virtual port and the rest do not open, so
    // nothing is left to test and no second pass or other rate follows.
    EXPECT_EQ(f.settingsTried(), Lines{"4800,n,8,1"});
    EXPECT_TRUE(f.window.linesStartingWith("2. Scan...").empty());
    EXPECT_EQ(f.window.windowCaption(), "Skyvane");
}

TEST(ComPortAuto, AModemIsSkippedForTheRestOfTheSearchButTestedInTheNext) {
    LinkFixture f;
    f.modem(1);
    f.silent(2);

    ComPortAuto(f.env);
    // Silent port 2 is scanned in six rates of two passes, 12 scans; the modem on port 1 is
    // scanned only once.
    EXPECT_EQ(f.scansOf(1), 1);
    EXPECT_EQ(f.scansOf(2), 12);

    // The history is cleared so scansOf counts only the next search. The modem is probed again
    // there, so the probe has been written twice in all.
    f.window.history.clear();
    ComPortAuto(f.env);
    EXPECT_EQ(f.scansOf(1), 1);
    EXPECT_EQ(f.comm1.port(1)->written, kProbe + kProbe);
}

TEST(ComPortAuto, AVirtualPortIsNeverTestedAgainInTheRun) {
    LinkFixture f;
    f.virtualPort(1);
    f.silent(2);

    ComPortAuto(f.env);
    EXPECT_EQ(f.scansOf(1), 1);
    EXPECT_EQ(f.comm1.port(1)->written, "") << "no probe at a rate the port does not run at";

    f.window.history.clear();
    ComPortAuto(f.env);
    // The virtual port keeps flag 3 and is not scanned at all in the second search.
    EXPECT_EQ(f.scansOf(1), 0);
    EXPECT_EQ(f.PortScanFlags[1], 3);
}

TEST(ComPortAuto, TheVirtualDriversPortIsLeftOut) {
    LinkFixture f;
    // Port 2 is the virtual driver's port and is left out even with a receiver on it. openings
    // lists only port 5, so ports that fail to open do not appear there.
    f.VirtualPort = 2;
    f.receiver(2, 4800);
    f.receiver(5, 4800);

    ComPortAuto(f.env);

    EXPECT_EQ(f.rs.PortNumber, 5);
    EXPECT_EQ(f.scansOf(2), 0);
    EXPECT_EQ(f.openings(), Lines{"open 5 4800,n,8,1"});
}

TEST(ComPortAuto, TheSearchShowsItselfInTheCaptionAndDropsWordsAfterTheOldPort) {
    LinkFixture f;
    f.window.setWindowCaption("Skyvane - COM3 (old)");
    f.receiver(7, 4800);
    std::set<std::string> seen;
    // Collects the caption at each served event. During the search the old caption stays, with
    // kSearching and a dot that comes and goes; only the final caption drops the words after COM.
    f.events.onServe = [&] { seen.insert(f.window.windowCaption()); };

    ComPortAuto(f.env);

    EXPECT_EQ(f.window.windowCaption(), "Skyvane - COM7");
    EXPECT_EQ(seen, (std::set<std::string>{"Skyvane - COM3 (old)" + kSearching,
                                           "Skyvane - COM3 (old)" + kSearching + "."}));
}

TEST(ComPortAuto, ASilentPortIsListenedToForElevenRoundsWithABlinkingDot) {
    LinkFixture f;
    f.silent(1);
    int dots = 0;
    bool dotShown = false;
    // Counts each time the trailing dot appears, and stops the search once port 1's verdict is
    // logged, so a single listening is measured.
    f.events.onServe = [&] {
        const bool dot = f.window.windowCaption().ends_with(".");
        if (dot && !dotShown) ++dots;
        dotShown = dot;
        if (f.window.history.find("No GPS!") != std::string::npos) f.rs.AcquisitionRunning = false;
    };

    ComPortAuto(f.env);

    EXPECT_EQ(dots, 11);
    // Eleven dots for eleven rounds, each of two 100 ms waits.
    EXPECT_EQ(f.elapsedMs(), 2200u);
}

TEST(ComPortAuto, StopIsHonouredBeforeTheNextPort) {
    LinkFixture f;
    f.silent(1);
    f.receiver(2, 4800);
    f.events.onServe = [&] {
        if (f.window.history.find("No GPS!") != std::string::npos) f.rs.AcquisitionRunning = false;
    };

    ComPortAuto(f.env);

    // The stop, set after port 1's verdict, ends the search before port 2 is opened.
    EXPECT_EQ(f.rs.PortNumber, kPortSearchStopped);
    EXPECT_EQ(f.openings(), Lines{"open 1 4800,n,8,1"}) << "the receiver's port is not opened";
    EXPECT_FALSE(f.comm1.portOpen());
    EXPECT_EQ(f.window.windowCaption(), "Skyvane");
}

TEST(ComPortAuto, TheTmcErrorRecordIsReportedWithTheReceiver) {
    LinkFixture f;
    // The length argument keeps the two zero bytes; building the string from the literal alone
    // would stop at the first of them.
    f.receiver(1, 4800).talk = kSentences + std::string("Err\0\0?", 6);

    ComPortAuto(f.env);

    EXPECT_EQ(f.window.lines(), (Lines{"Trying: 4800,n,8,1", "Port1...scan..GPS?..OK!", "TMC/RDS..OK!"}));
}

TEST(ComPortAuto, TheSirfTailPatternMarksTheCaption) {
    LinkFixture f;
    f.receiver(1, 4800).talk = kSentences + kSirfTail;

    ComPortAuto(f.env);

    EXPECT_EQ(f.rs.PortNumber, 1);
    EXPECT_EQ(f.window.windowCaption(), "Skyvane - COM1" + kSirfChipset);
}

struct TimeCase {
    const char* legend;
    void (*script)(LinkFixture&);
    int portNumber;
    std::uint32_t elapsedMs;
};
void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.legend; }

class PortsThatCannotOpen : public ::testing::TestWithParam<TimeCase> {};

TEST_P(PortsThatCannotOpen, CostNoTime) {
    const TimeCase& c = GetParam();
    LinkFixture f;
    c.script(f);

    ComPortAuto(f.env);

    EXPECT_EQ(f.rs.PortNumber, c.portNumber);
    // A receiver answers in its first round of two 100 ms waits, so the last case costs 200 ms,
    // and ports that do not open add nothing.
    EXPECT_EQ(f.elapsedMs(), c.elapsedMs);
}

INSTANTIATE_TEST_SUITE_P(
    Search, PortsThatCannotOpen,
    ::testing::Values(TimeCase{"no port exists", [](LinkFixture&) {}, kPortNotFound, 0},
                      TimeCase{"every port busy",
                               [](LinkFixture& f) {
                                   for (int port = 1; port <= kSearchedPorts; ++port)
                                       f.comm1.addPort(port).openError = "busy, held by another program";
                               },
                               kPortNotFound, 0},
                      TimeCase{"receiver on the last port, the others missing",
                               [](LinkFixture& f) { f.receiver(16, 4800); }, 16, 200}));

TEST(ComPortAuto, APortThatVanishesWhileListenedToIsClosedAndTheSearchGoesOn) {
    LinkFixture f;
    f.silent(1);
    f.receiver(2, 4800);
    f.events.onServe = [&] {
        // Port 1 vanishes once 600 ms have passed while it is being listened to.
        if (f.comm1.portOpen() && f.comm1.commPort() == 1 && f.elapsedMs() >= 600) f.comm1.port(1)->vanished = true;
    };

    ComPortAuto(f.env);

    EXPECT_EQ(f.linesOfPort(1),
              Lines{"Port1...scan..GPS?" + kNotAvailable + " (Port 1: the device went away)"});
    EXPECT_EQ(f.rs.PortNumber, 2);
    EXPECT_EQ(f.openings(), (Lines{"open 1 4800,n,8,1", "open 2 4800,n,8,1"}));
}

TEST(ComPortAuto, APortLeftOpenFromBeforeDoesNotBlockTheSearch) {
    LinkFixture f;
    f.receiver(2, 4800);
    // Port 2 is already open when the search starts; the search still ends on port 2, while the
    // unscripted port 1 is reported missing.
    f.comm1.setCommPort(2);
    ASSERT_TRUE(f.comm1.open());

    ComPortAuto(f.env);

    EXPECT_EQ(f.rs.PortNumber, 2);
    EXPECT_EQ(f.linesOfPort(1), Lines{"Port1...scan." + kNotAvailable + " (Port 1: device missing)"});
}

TEST(ComPortAuto, QuickPathReopensThePortFoundEarlierInTheRun) {
    LinkFixture f;
    f.receiver(3, 9600);
    f.comm1.setCommPort(3);
    ASSERT_TRUE(f.comm1.setSettings("9600,n,8,1"));
    // A port number and setting from earlier in the run take the quick path: port 3 is reopened at
    // 9600, nothing is logged and no time passes.
    f.rs.PortNumber = 3;

    ComPortAuto(f.env);

    EXPECT_EQ(f.openings(), Lines{"open 3 9600,n,8,1"});
    EXPECT_EQ(f.window.windowCaption(), "Skyvane - COM3");
    EXPECT_EQ(f.window.history, "");
    EXPECT_EQ(f.elapsedMs(), 0u);
}

TEST(ComPortAuto, QuickPathToAVanishedPortFallsThroughToTheFullSearch) {
    LinkFixture f;
    f.window.setWindowCaption("Skyvane - COM3");
    f.comm1.setCommPort(3);
    // Port 3 has no scripted device, so the quick path fails and the full search runs. The old
    // suffix is cut first, so the first served caption is the plain name plus kSearching.
    f.rs.PortNumber = 3;
    f.receiver(5, 4800);
    std::string searchingCaption;
    f.events.onServe = [&] {
        if (searchingCaption.empty()) searchingCaption = f.window.windowCaption();
    };

    ComPortAuto(f.env);

    EXPECT_EQ(searchingCaption, "Skyvane" + kSearching) << "the old suffix is cut before the search";
    EXPECT_EQ(f.rs.PortNumber, 5);
    EXPECT_EQ(f.window.windowCaption(), "Skyvane - COM5");
}

TEST(ComPortAuto, AnUnreadableDriverPortStillClearsTheFlagsOfTheLastSearch) {
    LinkFixture f;
    // VirtualPort stays 0 with this stored value. Port 1's modem flag from the last search is
    // cleared, so port 1 is tested and found, while port 2 keeps flag 3.
    f.registry.storeDriverPort("00000100");
    f.VirtualPort = 0;
    f.PortScanFlags[1] = 2;  // a modem last time
    f.PortScanFlags[2] = 3;  // a virtual port last time
    f.receiver(1, 4800);
    f.receiver(2, 4800);

    ComPortAuto(f.env);

    EXPECT_EQ(f.VirtualPort, 0);
    EXPECT_EQ(f.rs.PortNumber, 1);
    EXPECT_EQ(f.PortScanFlags[2], 3) << "a rate mismatch lasts for the run";
}

struct SuffixCase {
    const char* legend;
    std::string caption;
    int port;
    std::string expected;
};

TEST(WithPortSuffix, ReplacesWhateverFollowsTheFirstCom) {
    const SuffixCase cases[] = {
        {"no suffix yet", "Skyvane", 7, "Skyvane - COM7"},
        {"earlier port", "Skyvane - COM3", 12, "Skyvane - COM12"},
        {"words after the port", "Skyvane - COM3 (SiRF chipset)", 7, "Skyvane - COM7"},
        {"empty caption", "", 1, " - COM1"},
    };
    for (const auto& c : cases) EXPECT_EQ(withPortSuffix(c.caption, c.port), c.expected) << c.legend;
}

TEST(GetPortBaudRate, TellsTheRateOrWhyNot) {
    ScriptedSerialPort comm1;
    comm1.addPort(1);
    comm1.addPort(2).stateUnreadable = true;
    // The setting is made while the port is closed and read back as the rate once port 1 is open.
    ASSERT_TRUE(comm1.setSettings("19200,n,8,1"));

    CommError error;
    // On a closed port the error carries kErrPortNotOpen, with Comm1 as its source.
    EXPECT_FALSE(GetPortBaudRate(comm1, &error));
    EXPECT_EQ(error.number, kErrPortNotOpen);
    EXPECT_EQ(error.source, "Comm1");
    EXPECT_EQ(error.description, "Operation valid only when the port is open");

    comm1.setCommPort(2);
    ASSERT_TRUE(comm1.open());
    EXPECT_FALSE(GetPortBaudRate(comm1, &error));
    EXPECT_EQ(error.number, kErrPortStateUnreadable);
    EXPECT_EQ(error.description, "Could not read current state of the port");
    comm1.close();

    comm1.setCommPort(1);
    ASSERT_TRUE(comm1.open());
    EXPECT_EQ(GetPortBaudRate(comm1), 19200);
}
