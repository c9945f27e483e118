// The link set-up end to end on real pseudo-terminals: a silent port, a modem and a GPS
// receiver that talks sense only at 9600 baud, behind the real termios port. Real time: each
// listened port takes its designed 2.2 s, so the scenario is kept to one pass.
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "link/nmea_init.h"
#include "link/posix_serial_port.h"
#include "support/link_fixture.h"
#include "support/pty_pair.h"

using namespace skyvane;
using skyvane::test::LoggingWindow;
using Lines = std::vector<std::string>;

namespace {

// The three devices at the far ends of the lines, served by one thread.
class FarEnds {
public:
    FarEnds() : thread_([this] { run(); }) {}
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
    bool gpsLineAt9600() const {
        termios tio{};
        return ::tcgetattr(gps.masterFd(), &tio) == 0 && ::cfgetospeed(&tio) == B9600;
    }

    void run() {
        std::string heard;
        auto nextSentence = std::chrono::steady_clock::now();
        while (!stop_) {
            drain(silent.masterFd());
            heard += drain(modem.masterFd());
            if (heard.find('\r') != std::string::npos) {
                if (heard.find("AT") != std::string::npos) put(modem.masterFd(), "OK\r\n");
                heard.clear();
            }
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
    link.settings.at(kSerialSettingsRow) = "9600,n,8,1";
    NmeaInitEnv init{link.env(comm1, clock, events), link.tmc, {}, {}};

    NMEA_INIT(init);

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
    const auto until = std::chrono::steady_clock::now() + skyvane::testing::DeliveryLimit;
    while (received.find("$GPGGA") == std::string::npos && std::chrono::steady_clock::now() < until) {
        if (const auto bytes = comm1.input()) received += *bytes;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_NE(received.find("$GPGGA"), std::string::npos) << "the opened link delivers the receiver's sentences";
}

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
