// skyvane-sim as the program meets it: a real process, a real pseudo-terminal, read the way the
// serial port reads it (raw 8-bit termios, non-blocking).
#include <gtest/gtest.h>

#include <termios.h>
#include <time.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/sentences.h"
#include "support/sim_process.h"

using namespace std::chrono_literals;
using namespace skyvane::testing;
using skyvane::testing::checksumValid;
using skyvane::testing::completeSentences;
namespace fs = std::filesystem;

namespace {

// At least `count` sentences complete after the first "$".
auto hasSentences(std::size_t count) {
    // Gives receiveUntil a predicate that stops reading once enough complete sentences have
    // arrived.
    return [count](const std::string& got) { return completeSentences(got).size() >= count; };
}

// From the first "$" on, nothing but well-framed, well-summed GP sentences.
void expectCleanNmea(const std::string& got) {
    const auto sentences = completeSentences(got);
    ASSERT_GE(sentences.size(), 3u) << got;
    std::size_t framed = 0;
    for (const auto& s : sentences) {
        EXPECT_EQ(s.substr(0, 3), "$GP") << s;
        EXPECT_TRUE(checksumValid(s)) << s;
        // The +2 counts each sentence's CR LF, since completeSentences returns the sentences
        // without it.
        framed += s.size() + 2;
    }
    const std::size_t first = got.find('$');
    const std::size_t lastEnd = got.rfind("\r\n") + 2;
    // The framed total must equal the span from the first "$" to the end of the last CR LF, so any
    // byte between sentences breaks the equality. For example, sentences of 70, 50 and 60 bytes
    // need a span of exactly 186. Bytes after the last CR LF are outside the span.
    EXPECT_EQ(framed, lastEnd - first) << "stray bytes between sentences: " << got;
}

}  // namespace

TEST(SkyvaneSim, PrintsTheDeviceFirstLinksItAndRemovesTheLinkWhenEnded) {
    TempDir dir;
    const std::string link = dir / "gps0";
    // A dangling link already sits at the path. The test checks it is replaced and then removed.
    fs::create_symlink("/nonexistent/old-device", link);  // left over from an earlier run

    SimProcess sim({"--silent", "--link", link});
    ASSERT_TRUE(sim.started());
    const auto device = sim.nextLine();
    ASSERT_TRUE(device);
    // rfind with position 0 is a prefix test on the printed device path.
    EXPECT_EQ(device->rfind("/dev/pts/", 0), 0u) << *device;
    EXPECT_EQ(fs::read_symlink(link).string(), *device);
    Port port(link, B4800);
    EXPECT_TRUE(port.isOpen());

    EXPECT_EQ(sim.terminate(), 0);
    // symlink_status does not follow the link, so even a dangling link would still count as
    // existing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
}

// When the port speed differs from the device's rate, 200 bytes must arrive with no "$GP" and no
// "OK" among them.
TEST(SkyvaneSim, ReceiverDataArrivesIntactOnlyAtTheDevicesRate) {
    const std::string recording = std::string(SKYVANE_SOURCE_DIR) + "/tools/replay/samples/drive.nmea";
    const struct {
        const char* legend;
        std::vector<std::string> args;
        speed_t portSpeed;
        bool intact;
    } cases[] = {
        {"drive at 4800, port at 4800", {"--drive"}, B4800, true},
        {"drive at 38400, port at 38400", {"--drive", "--baud", "38400"}, B38400, true},
        {"recording at 4800, port at 4800", {"--play", recording}, B4800, true},
        {"drive at 4800, port at 9600", {"--drive"}, B9600, false},
        {"drive at 9600, port at 4800", {"--drive", "--baud", "9600"}, B4800, false},
    };
    std::ifstream in(recording, std::ios::binary);
    const std::string recorded{std::istreambuf_iterator<char>(in), {}};

    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        SimProcess sim(c.args);
        const auto device = sim.nextLine();
        ASSERT_TRUE(device);
        Port port(*device, c.portSpeed);
        ASSERT_TRUE(port.isOpen());
        if (c.intact) {
            const std::string got = port.receiveUntil(hasSentences(3));
            expectCleanNmea(got);
            if (c.args[0] == "--play") {
                // With --play, each received sentence must appear whole, with its CR LF, in the
                // recording file.
                for (const auto& s : completeSentences(got)) EXPECT_NE(recorded.find(s + "\r\n"), std::string::npos) << s;
            }
        } else {
            const std::string got = port.receiveUntil([](const std::string& g) { return g.size() >= 200; });
            EXPECT_GE(got.size(), 200u);
            EXPECT_EQ(got.find("$GP"), std::string::npos);
            EXPECT_EQ(got.find("OK"), std::string::npos);
        }
    }
}

TEST(SkyvaneSim, MultiGnssReceiverAtTenHertzLogsWhenEachFixLeft) {
    TempDir dir;
    const std::string log = dir / "sent.log";
    // The start is read before the process is launched, so every logged time must be at or after
    // it.
    timespec started{};
    ::clock_gettime(CLOCK_MONOTONIC, &started);
    SimProcess sim({"--gnss", "--rate", "10", "--baud", "115200", "--sent-log", log});
    const auto device = sim.nextLine();
    ASSERT_TRUE(device);
    Port port(*device, B115200);
    ASSERT_TRUE(port.isOpen());
    // The first second has no time; then ten fixes a second.
    const auto timedFixes = [](const std::string& got) {
        std::vector<std::string> times;
        for (const auto& s : completeSentences(got))
            if (s.rfind("$GNGGA,", 0) == 0 && s[7] != ',') times.push_back(fieldsOf(s)[1]);
        return times;
    };
    const std::string got = port.receiveUntil([&](const std::string& g) { return timedFixes(g).size() >= 12; });
    ASSERT_GE(timedFixes(got).size(), 12u) << got;

    std::set<std::string> kinds;
    for (const auto& s : completeSentences(got)) {
        EXPECT_TRUE(checksumValid(s)) << s;
        kinds.insert(s.substr(1, 5));
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"GNRMC", "GNVTG", "GNGGA", "GNGSA", "GPGSV", "GLGSV", "GAGSV", "GBGSV"}));
    EXPECT_EQ(sim.terminate(), 0);

    // One line per GGA that went out: "<CLOCK_MONOTONIC ms> <time field>", in the order sent.
    std::ifstream in(log);
    std::vector<std::string> logged;
    // Monotonic milliseconds: seconds * 1000 + nanoseconds / 1000000.
    long long previousMs = static_cast<long long>(started.tv_sec) * 1000 + started.tv_nsec / 1'000'000;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        long long ms = 0;
        std::string time, rest;
        ASSERT_TRUE(fields >> ms >> time) << line;
        // Each log line holds exactly two fields.
        EXPECT_FALSE(fields >> rest) << line;
        EXPECT_GE(ms, previousMs) << line;
        previousMs = ms;
        logged.push_back(time);
    }
    timespec ended{};
    ::clock_gettime(CLOCK_MONOTONIC, &ended);
    EXPECT_LE(previousMs, static_cast<long long>(ended.tv_sec) * 1000 + ended.tv_nsec / 1'000'000);
    const auto received = timedFixes(got);
    // The sim may send more fixes after reading stops, so the log may be longer than what was
    // read. What was read must match the start of the log, in order.
    ASSERT_GE(logged.size(), received.size());
    EXPECT_EQ(std::vector<std::string>(logged.begin(), logged.begin() + static_cast<long>(received.size())), received);
}

TEST(SkyvaneSim, ModemAnswersTheProbe) {
    SimProcess sim({"--modem"});
    const auto device = sim.nextLine();
    ASSERT_TRUE(device);
    Port port(*device, B4800);
    ASSERT_TRUE(port.isOpen());
    port.send("ATV1Q0\r");
    const auto isAnswer = [](const std::string& got) { return got.find("OK\r\n") != std::string::npos; };
    EXPECT_EQ(port.receiveUntil(isAnswer), "OK\r\n");
}

TEST(SkyvaneSim, VirtualPortReportsItsOwnRateAndDeliversIntactData) {
    SimProcess sim({"--fixed-rate", "19200"});
    const auto device = sim.nextLine();
    ASSERT_TRUE(device);
    Port port(*device, B9600);
    ASSERT_TRUE(port.isOpen());

    // The port is opened at 9600. The test polls until it reports the device's 19200 or until the
    // deadline passes.
    const auto deadline = std::chrono::steady_clock::now() + Limit;
    while (port.speed() != B19200 && before(deadline)) std::this_thread::sleep_for(PollStep);
    EXPECT_EQ(port.speed(), B19200);
    expectCleanNmea(port.receiveUntil(hasSentences(3)));
}

TEST(SkyvaneSim, SirfReceiverSendsBinaryMessagesBackToBack) {
    SimProcess sim({"--sirf"});
    const auto device = sim.nextLine();
    ASSERT_TRUE(device);
    Port port(*device, B4800);
    const auto sawJoin = [](const std::string& got) { return got.find("\xB0\xB3\xA0\xA2") != std::string::npos; };
    const std::string got = port.receiveUntil(sawJoin);
    EXPECT_TRUE(sawJoin(got));
    // receiveUntil stops at the fixed byte sequence. No "$GP" may appear, so the output is not
    // NMEA text.
    EXPECT_EQ(got.find("$GP"), std::string::npos);
}

TEST(SkyvaneSim, SirfRecordingIsPlayed) {
    const std::string recording = std::string(SKYVANE_FIXTURES_DIR) + "/nmea/bu303-moving.bin";
    // The test skips, rather than fails, when the recording file is absent.
    if (!fs::exists(recording)) GTEST_SKIP() << "no recording at " << recording;
    std::ifstream in(recording, std::ios::binary);
    const std::string recorded{std::istreambuf_iterator<char>(in), {}};

    SimProcess sim({"--sirf", recording});
    const auto device = sim.nextLine();
    ASSERT_TRUE(device);
    Port port(*device, B4800);
    const std::string got = port.receiveUntil([](const std::string& g) { return g.size() >= 100; });
    ASSERT_GE(got.size(), 100u);
    // The last 100 bytes received must form one unbroken run of the recording file.
    EXPECT_NE(recorded.find(got.substr(got.size() - 100)), std::string::npos) << "bytes of the recording, in order";
}

TEST(SkyvaneSim, UnplugHangsUpThePortAndRemovesTheLink) {
    TempDir dir;
    const std::string link = dir / "gps0";
    SimProcess sim({"--drive", "--link", link, "--unplug-after", "0.3"});
    const auto device = sim.nextLine();
    ASSERT_TRUE(device);
    Port port(link, B4800);
    ASSERT_TRUE(port.isOpen());
    // After the hang-up the link is gone, and the device path can no longer be opened.
    EXPECT_TRUE(port.waitHangUp());
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    EXPECT_FALSE(Port(*device, B4800).isOpen()) << "the device node is gone";
}

TEST(SkyvaneSim, ReplugOffersANewDeviceAndMovesTheLink) {
    TempDir dir;
    const std::string link = dir / "gps0";
    SimProcess sim({"--drive", "--link", link, "--unplug-after", "0.2", "--replug-after", "0.2"});
    const auto first = sim.nextLine();
    ASSERT_TRUE(first);
    {
        Port port(*first, B4800);
        EXPECT_TRUE(port.waitHangUp());
    }
    const auto second = sim.nextLine();
    ASSERT_TRUE(second);
    // The link is moved to the device offered after the replug.
    EXPECT_EQ(fs::read_symlink(link).string(), *second);
    Port port(link, B4800);
    ASSERT_TRUE(port.isOpen());
    expectCleanNmea(port.receiveUntil(hasSentences(3)));
}

TEST(SkyvaneSim, CommandLine) {
    {
        SimProcess help({"--help"});
        // Asking for help exits with 0 and prints text that names SKYVANE_PORTS.
        EXPECT_EQ(help.waitExit(), 0);
        EXPECT_NE(help.restOfOutput().find("SKYVANE_PORTS"), std::string::npos);
    }
    {
        SimProcess wrong({"--drive", "--baud", "4801"});
        // A refused command line exits with 2, and a missing file or an unwritable log exits with
        // 1. Neither prints a device path.
        EXPECT_EQ(wrong.waitExit(), 2);
        EXPECT_EQ(wrong.restOfOutput(), "") << "no device path for a command line it refused";
    }
    {
        SimProcess missing({"--play", "/nonexistent/recording.nmea"});
        EXPECT_EQ(missing.waitExit(), 1);
        EXPECT_EQ(missing.restOfOutput(), "");
    }
    {
        SimProcess unwritable({"--gnss", "--sent-log", "/nonexistent/sent.log"});
        EXPECT_EQ(unwritable.waitExit(), 1);
        EXPECT_EQ(unwritable.restOfOutput(), "") << "no device without the log it was asked to keep";
    }
    TempDir dir;
    const std::string userFile = dir / "notes.txt";
    std::ofstream(userFile) << "keep me";
    // A link path that names a regular file, or that lies in a missing folder, is refused with
    // exit code 1.
    for (const std::string& link : {userFile, dir / "no-such-folder/gps0"}) {
        SCOPED_TRACE(link);
        SimProcess refused({"--drive", "--link", link});
        EXPECT_EQ(refused.waitExit(), 1);
        EXPECT_EQ(refused.restOfOutput(), "") << "no device without its link";
    }
    std::ifstream kept(userFile);
    // The refused path to the regular file still holds its original contents.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep me") << "only a link is ever replaced";
}
