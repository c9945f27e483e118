// skyvane-sim as the program meets it: a real process, a real pseudo-terminal, read the way the
// serial port reads it (raw 8-bit termios, non-blocking).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sim/sentences.h"

// Passed to posix_spawn so that the simulator inherits the test's environment.
extern char** environ;

using namespace std::chrono_literals;
using skyvane::testing::checksumValid;
using skyvane::testing::completeSentences;
namespace fs = std::filesystem;

namespace {

const std::string SimBinary = std::string(SKYVANE_BINARY_DIR) + "/tools/sim/skyvane-sim";
// Generous: a working simulator answers in well under a second; only a broken one takes this.
constexpr auto Limit = 5s;
// Both wait loops check their deadline once per step, so a wait can run past Limit by about one
// step.
constexpr auto PollStep = 10ms;

bool before(std::chrono::steady_clock::time_point deadline) { return std::chrono::steady_clock::now() < deadline; }

// The simulator running in the background, its standard output on a pipe.
class SimProcess {
public:
    // The child's standard output is the pipe's write end. Both pipe descriptors are closed in the
    // child, and the parent closes its copy of the write end. Once the simulator exits, no writer
    // is left, so reads see end of file instead of waiting forever.
    explicit SimProcess(const std::vector<std::string>& args) {
        int out[2];
        if (::pipe(out) != 0) throw std::runtime_error("no pipe");
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        ::posix_spawn_file_actions_addclose(&actions, out[0]);
        ::posix_spawn_file_actions_addclose(&actions, out[1]);
        // argv[0] is the binary's path, followed by the arguments and a null terminator. The
        // const_cast only fits posix_spawn's signature, and the strings outlive the call.
        std::vector<char*> argv{const_cast<char*>(SimBinary.c_str())};
        for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        const int spawned = ::posix_spawn(&pid_, SimBinary.c_str(), &actions, nullptr, argv.data(), environ);
        ::posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        output_ = out[0];
        // posix_spawn reports failure through its return value. The read end is kept anyway, so
        // the destructor closes it.
        if (spawned != 0) pid_ = -1;
    }
    // Asks the simulator to stop, and if it has not exited within Limit, kills it and reaps it
    // with a blocking wait. waitExit resets pid_ to -1 once the process is reaped, so a simulator
    // already ended through terminate or waitExit is not signalled again.
    ~SimProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            if (!waitExit()) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, nullptr, 0);
            }
        }
        ::close(output_);
    }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    bool started() const { return pid_ > 0; }

    // The next line of its standard output, nullopt when none came in time or it closed.
    std::optional<std::string> nextLine() {
        const auto deadline = std::chrono::steady_clock::now() + Limit;
        for (;;) {
            // Bytes after the newline stay buffered for the next call: with "a\nb" buffered, this
            // returns "a" and keeps "b".
            if (const auto end = printed_.find('\n'); end != std::string::npos) {
                std::string line = printed_.substr(0, end);
                printed_.erase(0, end + 1);
                return line;
            }
            if (!before(deadline)) return std::nullopt;
            pollfd ready{output_, POLLIN, 0};
            // A timeout or an interrupted poll just goes around again, and the deadline is checked
            // first.
            if (::poll(&ready, 1, static_cast<int>(PollStep.count())) <= 0) continue;
            char buffer[256];
            const ssize_t n = ::read(output_, buffer, sizeof buffer);
            // A read of 0 bytes means every writer has closed, that is, the simulator has exited.
            if (n <= 0) return std::nullopt;
            printed_.append(buffer, static_cast<std::size_t>(n));
        }
    }

    // Its exit code once it ended by itself or after SIGTERM; nullopt when it did not end in time.
    std::optional<int> terminate() {
        ::kill(pid_, SIGTERM);
        return waitExit();
    }
    std::optional<int> waitExit() {
        const auto deadline = std::chrono::steady_clock::now() + Limit;
        while (before(deadline)) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                // A process ended by a signal reports 128 plus the signal number, as shells do, so
                // an unhandled SIGTERM gives 143. terminate returning 0 therefore means the
                // simulator handled SIGTERM and exited normally.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(PollStep);
        }
        return std::nullopt;
    }

    // The pipe is blocking, so this reads until end of file. It is called only after waitExit,
    // once the simulator has exited. Any text still buffered from nextLine comes first.
    std::string restOfOutput() {
        std::string rest = printed_;
        char buffer[4096];
        for (ssize_t n; (n = ::read(output_, buffer, sizeof buffer)) > 0;) rest.append(buffer, static_cast<std::size_t>(n));
        return rest;
    }

private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string printed_;
};

// The program's end of the line: raw 8 bits at a given rate, reads that never wait.
class Port {
public:
    // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal. O_NONBLOCK
    // makes reads return at once. If the open fails, fd_ stays negative, isOpen reports it, and
    // the other methods do not check it.
    Port(const std::string& path, speed_t speed) {
        fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd_ < 0) return;
        setSpeed(speed);
        // Whatever the device sent before the port was set up is not ours to judge.
        ::tcflush(fd_, TCIFLUSH);
    }
    ~Port() {
        if (fd_ >= 0) ::close(fd_);
    }
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;

    bool isOpen() const { return fd_ >= 0; }

    // cfmakeraw turns off echo, line editing and byte translation and sets 8-bit characters, so
    // carriage returns and binary bytes arrive unchanged. TCSANOW applies the settings at once.
    void setSpeed(speed_t speed) {
        termios tio{};
        ::tcgetattr(fd_, &tio);
        ::cfmakeraw(&tio);
        ::cfsetispeed(&tio, speed);
        ::cfsetospeed(&tio, speed);
        ::tcsetattr(fd_, TCSANOW, &tio);
    }
    // Reads the output speed back from the device as it is now. The fixed-rate test polls this to
    // see the simulator's change.
    speed_t speed() const {
        termios tio{};
        ::tcgetattr(fd_, &tio);
        return ::cfgetospeed(&tio);
    }

    void send(const std::string& bytes) { ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }

    // Everything received until `done` says so or the time limit passes.
    std::string receiveUntil(const std::function<bool(const std::string&)>& done) {
        std::string got;
        const auto deadline = std::chrono::steady_clock::now() + Limit;
        while (!done(got) && before(deadline)) {
            pollfd ready{fd_, POLLIN, 0};
            if (::poll(&ready, 1, static_cast<int>(PollStep.count())) <= 0) continue;
            char buffer[4096];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }

    // Waits until the device end is gone: a hang-up, or a read that gives 0 bytes or EIO.
    bool waitHangUp() {
        const auto deadline = std::chrono::steady_clock::now() + Limit;
        while (before(deadline)) {
            pollfd ready{fd_, POLLIN, 0};
            ::poll(&ready, 1, static_cast<int>(PollStep.count()));
            if (ready.revents & (POLLHUP | POLLERR)) return true;
            char buffer[4096];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n == 0 || (n < 0 && errno == EIO)) return true;
        }
        return false;
    }

private:
    int fd_ = -1;
};

// A folder of its own for each test's links, removed afterwards.
class TempDir {
public:
    TempDir() {
        // The process id and a per-process counter keep folders distinct between tests in one run
        // and between runs at the same time.
        path_ = fs::temp_directory_path() / ("skyvane-sim-test-" + std::to_string(::getpid()) + "-" + std::to_string(count_++));
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    std::string operator/(const char* name) const { return (path_ / name).string(); }

private:
    static inline int count_ = 0;
    fs::path path_;
};

// At least `count` sentences complete after the first "$".
auto hasSentences(std::size_t count) {
    // A predicate for receiveUntil that stops once count sentences are complete.
    return [count](const std::string& got) { return completeSentences(got).size() >= count; };
}

// From the first "$" on, nothing but well-framed, well-summed GP sentences.
void expectCleanNmea(const std::string& got) {
    // Each sentence counts its length plus two bytes for its line end. The total must equal the
    // span from the first "$" to the end of the last "\r\n". With sentences of 20 and 30
    // characters the span must be 54, and one stray byte would make it 55. Bytes before the first
    // "$", such as a sentence cut off when the port opened, are not counted.
    const auto sentences = completeSentences(got);
    ASSERT_GE(sentences.size(), 3u) << got;
    std::size_t framed = 0;
    for (const auto& s : sentences) {
        EXPECT_EQ(s.substr(0, 3), "$GP") << s;
        EXPECT_TRUE(checksumValid(s)) << s;
        framed += s.size() + 2;
    }
    const std::size_t first = got.find('$');
    const std::size_t lastEnd = got.rfind("\r\n") + 2;
    EXPECT_EQ(framed, lastEnd - first) << "stray bytes between sentences: " << got;
}

}  // namespace

// A dangling link left at the path must be replaced. The first output line must be a /dev/pts
// device, and the link must point to it. After SIGTERM the simulator must exit with 0 and remove
// the link. symlink_status looks at the link itself, so even a dangling link would count as
// existing.
TEST(SkyvaneSim, PrintsTheDeviceFirstLinksItAndRemovesTheLinkWhenEnded) {
    TempDir dir;
    const std::string link = dir / "gps0";
    fs::create_symlink("/nonexistent/old-device", link);  // left over from an earlier run

    SimProcess sim({"--silent", "--link", link});
    ASSERT_TRUE(sim.started());
    const auto device = sim.nextLine();
    ASSERT_TRUE(device);
    EXPECT_EQ(device->rfind("/dev/pts/", 0), 0u) << *device;
    EXPECT_EQ(fs::read_symlink(link).string(), *device);
    Port port(link, B4800);
    EXPECT_TRUE(port.isOpen());

    EXPECT_EQ(sim.terminate(), 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
}

// With matching rates, the bytes must be clean NMEA. With mismatched rates, the test still expects
// at least 200 bytes, but with no "$GP" or "OK" in them. In the --play case, each sentence
// received, followed by "\r\n", must appear in the recording file.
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

// Comparing the whole reception with "OK\r\n" means nothing may come before the answer, such as an
// echo of the command.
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

// The port is opened at 9600 and must come to report 19200. The loop allows the rate change to
// arrive after the device path has been printed.
TEST(SkyvaneSim, VirtualPortReportsItsOwnRateAndDeliversIntactData) {
    SimProcess sim({"--fixed-rate", "19200"});
    const auto device = sim.nextLine();
    ASSERT_TRUE(device);
    Port port(*device, B9600);
    ASSERT_TRUE(port.isOpen());

    const auto deadline = std::chrono::steady_clock::now() + Limit;
    while (port.speed() != B19200 && before(deadline)) std::this_thread::sleep_for(PollStep);
    EXPECT_EQ(port.speed(), B19200);
    expectCleanNmea(port.receiveUntil(hasSentences(3)));
}

// Waits for the four-byte sequence tested by sawJoin and expects no "$GP" text in what arrived.
TEST(SkyvaneSim, SirfReceiverSendsBinaryMessagesBackToBack) {
    SimProcess sim({"--sirf"});
    const auto device = sim.nextLine();
    ASSERT_TRUE(device);
    Port port(*device, B4800);
    const auto sawJoin = [](const std::string& got) { return got.find("\xB0\xB3\xA0\xA2") != std::string::npos; };
    const std::string got = port.receiveUntil(sawJoin);
    EXPECT_TRUE(sawJoin(got));
    EXPECT_EQ(got.find("$GP"), std::string::npos);
}

// The last 100 bytes received must appear as one run in the recording, which checks that the bytes
// are passed on in order and unchanged. The test is skipped when the recording is absent.
TEST(SkyvaneSim, SirfRecordingIsPlayed) {
    const std::string recording = std::string(SKYVANE_FIXTURES_DIR) + "/nmea/bu303-moving.bin";
    if (!fs::exists(recording)) GTEST_SKIP() << "no recording at " << recording;
    std::ifstream in(recording, std::ios::binary);
    const std::string recorded{std::istreambuf_iterator<char>(in), {}};

    SimProcess sim({"--sirf", recording});
    const auto device = sim.nextLine();
    ASSERT_TRUE(device);
    Port port(*device, B4800);
    const std::string got = port.receiveUntil([](const std::string& g) { return g.size() >= 100; });
    ASSERT_GE(got.size(), 100u);
    EXPECT_NE(recorded.find(got.substr(got.size() - 100)), std::string::npos) << "bytes of the recording, in order";
}

// About 0.3 seconds after start, the port must see a hang-up and the link must be gone. The device
// path must no longer open either.
TEST(SkyvaneSim, UnplugHangsUpThePortAndRemovesTheLink) {
    TempDir dir;
    const std::string link = dir / "gps0";
    SimProcess sim({"--drive", "--link", link, "--unplug-after", "0.3"});
    const auto device = sim.nextLine();
    ASSERT_TRUE(device);
    Port port(link, B4800);
    ASSERT_TRUE(port.isOpen());
    EXPECT_TRUE(port.waitHangUp());
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    EXPECT_FALSE(Port(*device, B4800).isOpen()) << "the device node is gone";
}

// The block closes the first port before the second device path is read. The link must then point
// to the new device, and data read through the link must be clean.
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
    EXPECT_EQ(fs::read_symlink(link).string(), *second);
    Port port(link, B4800);
    ASSERT_TRUE(port.isOpen());
    expectCleanNmea(port.receiveUntil(hasSentences(3)));
}

// waitExit comes before restOfOutput each time, so reading reaches end of file. Invalid options
// must exit with 2, and a missing recording or a refused link with 1, and none of them may print a
// device path. A link path that names a regular file must leave that file's content untouched.
TEST(SkyvaneSim, CommandLine) {
    {
        SimProcess help({"--help"});
        EXPECT_EQ(help.waitExit(), 0);
        EXPECT_NE(help.restOfOutput().find("SKYVANE_PORTS"), std::string::npos);
    }
    {
        SimProcess wrong({"--drive", "--baud", "4801"});
        EXPECT_EQ(wrong.waitExit(), 2);
        EXPECT_EQ(wrong.restOfOutput(), "") << "no device path for a command line it refused";
    }
    {
        SimProcess missing({"--play", "/nonexistent/recording.nmea"});
        EXPECT_EQ(missing.waitExit(), 1);
        EXPECT_EQ(missing.restOfOutput(), "");
    }
    TempDir dir;
    const std::string userFile = dir / "notes.txt";
    std::ofstream(userFile) << "keep me";
    for (const std::string& link : {userFile, dir / "no-such-folder/gps0"}) {
        SCOPED_TRACE(link);
        SimProcess refused({"--drive", "--link", link});
        EXPECT_EQ(refused.waitExit(), 1);
        EXPECT_EQ(refused.restOfOutput(), "") << "no device without its link";
    }
    std::ifstream kept(userFile);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep me") << "only a link is ever replaced";
}
