// The link set-up end to end on real pseudo-terminals: a silent port, a modem and a GPS
// receiver that talks sense only at 9600 baud, behind the real termios port. Real time: each
// listened port takes its designed 2.2 s, so the scenario is kept to one pass. The searches
// through every rate run in virtual time, their receiver fed from the search's event serving.
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "link/nmea_init.h"
#include "link/posix_serial_port.h"
#include "nmea/checksum.h"
#include "support/link_fixture.h"
#include "support/pty_pair.h"

using namespace skyvane;
using skyvane::test::LoggingWindow;
using Lines = std::vector<std::string>;

namespace {

// The three devices at the far ends of the lines, served by one thread.
class FarEnds {
public:
    // The pseudo-terminal pairs and stop_ are declared before thread_, so they are built before
    // thread_ starts run(). Moving thread_ above them would let the thread touch members that do
    // not exist yet.
    FarEnds() : thread_([this] { run(); }) {}
    // run() checks stop_ on every pass of about 5 ms, so the join returns within one pass. The
    // thread ends before the pseudo-terminal pairs are destroyed, because members outlive the
    // destructor body.
    ~FarEnds() {
        stop_ = true;
        thread_.join();
    }
    FarEnds(const FarEnds&) = delete;
    FarEnds& operator=(const FarEnds&) = delete;

    skyvane::testing::PtyPair silent;
    skyvane::testing::PtyPair modem;
    skyvane::testing::PtyPair gps;

private:
    // Appends 512-byte chunks until read returns no bytes or fails, and hands back whatever was
    // waiting on the master side.
    static std::string drain(int fd) {
        std::string got;
        char buffer[512];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<std::size_t>(n));
        return got;
    }
    static void put(int fd, const std::string& bytes) {
        // A full line (nobody reading at the other end) drops what does not fit.
        [[maybe_unused]] const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    }
    // The rate the program under test set on its end of the line is read back through the master.
    // Only an output speed of exactly B9600 counts as the receiver's rate.
    bool gpsLineAt9600() const {
        termios tio{};
        return ::tcgetattr(gps.masterFd(), &tio) == 0 && ::cfgetospeed(&tio) == B9600;
    }

    // One thread serves all three devices: the silent port's input is thrown away, the modem
    // answers commands, and the receiver sends every 50 ms. nextSentence advances by a fixed step
    // rather than from now, so after a slow pass it fires on each following pass until it has
    // caught up.
    void run() {
        std::string heard;
        auto nextSentence = std::chrono::steady_clock::now();
        while (!stop_) {
            drain(silent.masterFd());
            heard += drain(modem.masterFd());
            // Any carriage return ends a command and clears what was heard. A command without "AT"
            // gets no answer and is not carried into the next one.
            if (heard.find('\r') != std::string::npos) {
                if (heard.find("AT") != std::string::npos) put(modem.masterFd(), "OK\r\n");
                heard.clear();
            }
            // The probes written to the receiver are read away so they never fill the line.
            drain(gps.masterFd());
            if (std::chrono::steady_clock::now() >= nextSentence) {
                // At another rate a real receiver's bytes arrive as noise, never as "$".
                put(gps.masterFd(), gpsLineAt9600() ? test::kSentences : std::string(60, '\xF5'));
                nextSentence += std::chrono::milliseconds(50);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    std::atomic<bool> stop_{false};
    std::thread thread_;
};

struct RealLink {
    test::RegistryFolder registry;
    ReceiverState rs;
    LoggingWindow window;
    LanguageTable texts;
    SettingsTable settings;
    PortScanFlagTable PortScanFlags{};
    std::uint8_t VirtualPort = 0;
    TmcState tmc;

    // Rows 23, 70 and 72 are the texts the log lines below are matched against; "Trying: …" comes
    // from row 23. AcquisitionRunning is set as it would be when the search runs under a started
    // acquisition.
    RealLink() {
        texts.cells[23][TextColumn] = test::kTrying;
        texts.cells[70][TextColumn] = test::kSearching;
        texts.cells[72][TextColumn] = test::kNotAvailable;
        window.setWindowCaption("Skyvane");
        rs.AcquisitionRunning = true;
    }
    LinkEnv env(SerialPort& comm1, Clock& clock, EventPump& events) {
        return LinkEnv{rs, comm1, window, clock, events, texts, settings, PortScanFlags, VirtualPort};
    }
};

}  // namespace

TEST(LinkOnPseudoTerminals, FindsTheReceiverAt9600AndOpensTheLink) {
    FarEnds far;
    PosixSerialPort comm1(PortTable({far.silent.slavePath(), far.modem.slavePath(), far.gps.slavePath()}));
    SystemClock clock;
    NoEvents events;
    RealLink link;
    // With the settings row at 9600, the one pass tries only that rate, which is why the expected
    // log has a single "Trying" line.
    link.settings.at(kSerialSettingsRow) = "9600,n,8,1";
    NmeaInitEnv init{link.env(comm1, clock, events), link.tmc, {}, {}};

    NMEA_INIT(init);

    // Port 3 is chosen because port 1 only drains and port 2 answers "OK" to AT, which the log
    // reports as a modem.
    EXPECT_EQ(link.rs.PortNumber, 3);
    EXPECT_EQ(link.rs.LinkPhase, LinkStage::Idle);
    EXPECT_EQ(link.VirtualPort, kNoVirtualPort);
    EXPECT_EQ(link.window.windowCaption(), "Skyvane - COM3");
    const Lines lines = link.window.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "COM1=" + far.silent.slavePath() + ", COM2=" + far.modem.slavePath() +
                                 ", COM3=" + far.gps.slavePath())
        << "the log names the device behind each port number";
    EXPECT_EQ(Lines(lines.begin() + 1, lines.end()),
              (Lines{"Trying: 9600,n,8,1", "Port1...scan..GPS?..No GPS!", "Port2...scan..GPS?..Modem!",
                     "Port3...scan..GPS?..OK!"}));

    ASSERT_TRUE(comm1.portOpen());
    EXPECT_EQ(comm1.commPort(), 3);
    EXPECT_EQ(comm1.baudRate(), 9600);
    std::string received;
    // The far end writes every 50 ms, so the loop polls every 20 ms until a GGA sentence shows up
    // or DeliveryLimit passes.
    const auto until = std::chrono::steady_clock::now() + skyvane::testing::DeliveryLimit;
    while (received.find("$GPGGA") == std::string::npos && std::chrono::steady_clock::now() < until) {
        if (const auto bytes = comm1.input()) received += *bytes;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_NE(received.find("$GPGGA"), std::string::npos) << "the opened link delivers the receiver's sentences";
}

// A second port object opens the same slave first. The search's open then fails as busy, and the
// virtual clock staying at 0 shows that no listening time was spent on that port.
TEST(LinkOnPseudoTerminals, APortHeldByAnotherProgramSaysSoAndCostsNoTime) {
    skyvane::testing::PtyPair held;
    PosixSerialPort other(PortTable({held.slavePath()}));
    other.setCommPort(1);
    ASSERT_TRUE(other.open());
    PosixSerialPort comm1(PortTable({held.slavePath()}));
    VirtualClock clock;
    NoEvents events;
    RealLink link;
    link.VirtualPort = kNoVirtualPort;
    LinkEnv env = link.env(comm1, clock, events);

    ComPortAuto(env);

    EXPECT_EQ(link.rs.PortNumber, kPortNotFound);
    EXPECT_EQ(clock.tickCount(), 0u);
    const Lines lines = link.window.linesStartingWith("Port1...");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.front(), "Port1...scan." + test::kNotAvailable + " (Port 1 (" + held.slavePath() +
                                 "): busy, held by another program)");
}

namespace {

// One sentence with its checksum and line end, from what goes between "$" and "*".
std::string sentence(std::string_view body) {
    // The checksum is taken over the body alone, between "$" and "*", and is written as its two
    // digits; for example, body "GPGLL,5" becomes "$GPGLL,5*" plus the digits plus CR LF.
    return "$" + std::string(body) + "*" + checksumDigits(nmeaChecksum(body)) + "\r\n";
}

// A receiver at the far end of one pseudo-terminal, served whenever the search serves events:
// while the port is open and has nothing waiting, a burst arrives, the receiver's sentences at
// its own rate and noise without "$" at any other. The burst is waited for, so every read of the
// search finds one, however fast virtual time runs.
class FedLine final : public EventPump {
public:
    FedLine(skyvane::testing::PtyPair& pty, const PosixSerialPort& port, std::string talk, speed_t rate)
        : pty_(pty), port_(port), talk_(std::move(talk)), rate_(rate) {}

    // A burst is sent only when the port is open and FIONREAD reports nothing waiting, so at most
    // one burst is pending at a time. The poll then blocks until the burst is readable, so the
    // search's next read never comes up empty however fast virtual time runs.
    void serveEvents() override {
        char heard[256];
        while (::read(pty_.masterFd(), heard, sizeof heard) > 0) {
        }  // the probes: a full line would hold up closing
        const int fd = port_.handle();
        int waiting = 0;
        // A negative handle means the port is closed; a failed ioctl also skips sending rather
        // than guessing.
        if (fd < 0 || ::ioctl(fd, FIONREAD, &waiting) != 0 || waiting > 0) return;
        termios tio{};
        // Example: with rate_ at B115200 and the search at 4800 baud, the speeds differ and 60
        // noise bytes are sent instead of talk_.
        const bool atRate = ::tcgetattr(pty_.masterFd(), &tio) == 0 && ::cfgetospeed(&tio) == rate_;
        const std::string burst = atRate ? talk_ : std::string(60, '\xF5');
        ASSERT_EQ(pty_.send(burst), burst.size());
        pollfd arrived{fd, POLLIN, 0};
        ASSERT_EQ(::poll(&arrived, 1, static_cast<int>(skyvane::testing::DeliveryLimit.count() * 1000)), 1);
    }

private:
    skyvane::testing::PtyPair& pty_;
    const PosixSerialPort& port_;
    std::string talk_;
    speed_t rate_;
};

// The order the search is expected to log its settings when it runs through all of them; 9600
// comes third, not first.
const Lines kAllSettings = {"4800,n,8,1",  "38400,n,8,1", "9600,n,8,1",
                            "19200,n,8,1", "57600,n,8,1", "115200,n,8,1"};

// portNumber is 1 when the receiver should be found and kPortNotFound otherwise. tried lists the
// expected "Trying" suffixes in order, and row211 is the settings row expected afterwards.
struct TalkCase {
    const char* legend;
    std::string talk;
    speed_t rate;
    int portNumber;
    Lines tried;
    std::string row211;  // after the search
};
// Lets gtest name a failing parameter by its legend instead of dumping the sentence bytes.
void PrintTo(const TalkCase& c, std::ostream* os) { *os << c.legend; }

class SearchOnAPseudoTerminal : public ::testing::TestWithParam<TalkCase> {};

TEST_P(SearchOnAPseudoTerminal, WhatTheReceiverSaysDecidesWhetherItIsFound) {
    const TalkCase& c = GetParam();
    skyvane::testing::PtyPair pty;
    PosixSerialPort comm1(PortTable({pty.slavePath()}));
    VirtualClock clock;
    FedLine events(pty, comm1, c.talk, c.rate);
    RealLink link;
    link.VirtualPort = kNoVirtualPort;
    LinkEnv env = link.env(comm1, clock, events);

    ComPortAuto(env);

    Lines tried;
    for (const auto& line : link.window.linesStartingWith(test::kTrying + ": "))
        tried.push_back(line.substr(test::kTrying.size() + 2));
    EXPECT_EQ(tried, c.tried);
    EXPECT_EQ(link.rs.PortNumber, c.portNumber) << link.window.history;
    EXPECT_EQ(link.settings.at(kSerialSettingsRow), c.row211);
    // The port is expected to stay open only after a successful search.
    EXPECT_EQ(comm1.portOpen(), c.portNumber == 1);
    if (c.portNumber == 1) {
        EXPECT_EQ(link.window.linesStartingWith("Port1...").back(), "Port1...scan..GPS?..OK!");
        EXPECT_EQ(link.window.windowCaption(), "Skyvane - COM1");
        // The port's rate must match the leading number of the saved row; for example,
        // "115200,n,8,1" gives 115200.
        EXPECT_EQ(comm1.baudRate(), std::stol(c.row211));
    } else {
        // A receiver that is never found leaves two "No GPS!" lines for each setting: 2 × 6 = 12.
        EXPECT_EQ(link.window.linesStartingWith("Port1...scan..GPS?..No GPS!").size(), 2 * kAllSettings.size());
    }
}

// The GN, GL and GA talkers at 4800 are found with the first setting. GP at 115200 is found only
// with the last one. Proprietary P sentences and the II talker are never accepted, so every
// setting is tried and the row is expected back at "4800,n,8,1".
INSTANTIATE_TEST_SUITE_P(
    Talkers, SearchOnAPseudoTerminal,
    ::testing::Values(
        TalkCase{"a multi-system receiver that names its fixes GN",
                 sentence("GNGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,") +
                     sentence("GNRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"),
                 B4800, 1, {"4800,n,8,1"}, "4800,n,8,1"},
        TalkCase{"GLONASS satellites first (GL)",
                 sentence("GLGSV,2,1,07,65,45,120,40,66,30,200,35,72,10,300,28,73,60,050,42") +
                     sentence("GLGSV,2,2,07,74,20,090,31,80,15,180,22,81,05,270,"),
                 B4800, 1, {"4800,n,8,1"}, "4800,n,8,1"},
        TalkCase{"Galileo satellites first (GA)",
                 sentence("GAGSA,A,3,01,03,05,13,,,,,,,,,1.8,0.9,1.5,3") +
                     sentence("GAGSV,1,1,04,01,45,120,40,03,30,200,35,05,10,300,28,13,60,050,42"),
                 B4800, 1, {"4800,n,8,1"}, "4800,n,8,1"},
        TalkCase{"a receiver at 115200 baud, found with the last setting",
                 sentence("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,") +
                     sentence("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"),
                 B115200, 1, kAllSettings, "115200,n,8,1"},
        TalkCase{"proprietary sentences only", sentence("PGRME,15.0,M,45.0,M,25.0,M") + sentence("PGRMZ,93,f,3") +
                                                   sentence("PGRMM,WGS 84"),
                 B4800, kPortNotFound, kAllSettings, "4800,n,8,1"},
        TalkCase{"known sentences from another talker (II)",
                 sentence("IIVTG,054.7,T,034.4,M,005.5,N,010.2,K") +
                     sentence("IIGLL,4916.45,N,12311.12,W,225444,A"),
                 B4800, kPortNotFound, kAllSettings, "4800,n,8,1"}));

}  // namespace
