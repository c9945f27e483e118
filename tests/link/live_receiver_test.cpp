// The program's acquisition against live sources in real time: a receiver (skyvane-sim) that is
// plugged in while the program runs and comes back under another device name, and a real gpsd
// (fed by gpsfake) that is found without any setting and is killed and started again.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/core/acquisition.h"
#include "link/gpsd_link.h"
#include "link/posix_serial_port.h"
#include "nmea/sky.h"
#include "seams/control_names.h"
#include "seams/menu_commands.h"
#include "support/link_fixture.h"
#include "support/sim_process.h"

using namespace skyvane;
using namespace std::chrono_literals;
using skyvane::testing::SimProcess;
using skyvane::testing::TempDir;
namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

extern char** environ;

namespace {

// The latitudes the fixture's sentences carry, one a second.
const std::string MovingFixture = std::string(SKYVANE_SOURCE_DIR) + "/tests/link/fixtures/moving.nmea";
std::set<std::string> fixtureLatitudes() {
    std::set<std::string> found;
    for (int i = 0; i < 12; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "%08.3f", 4807.038 + i * 0.010);
        found.insert(text);
    }
    return found;
}

// The program's conductor on the real serial port, its window and boxes recorded.
struct LiveProgram {
    test::RegistryFolder registry;
    PosixSerialPort comm1;
    test::LoggingWindow window;
    RecordingMessageBoxes boxes;
    SystemClock clock;
    NoEvents events;
    Acquisition acq{{window, boxes, clock, events, comm1}};

    explicit LiveProgram(std::function<PortTable()> ports) : comm1(std::move(ports)) {
        test::prepareStartMenu(acq.texts, window);
        LanguageTable& texts = acq.texts;
        texts.cells[104][MessagesColumn] = "No data";
        texts.cells[108][MessagesColumn] = "No receiver";
        texts.cells[110][MessagesColumn] = "Port #1 failed";
    }

    bool logged(const std::string& line) const {
        const auto lines = window.lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Runs the acquisition timer as the window would (its interval, while it is on) until
    // `done` or the time is up.
    bool runUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
        const auto deadline = SteadyClock::now() + limit;
        while (SteadyClock::now() < deadline) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(std::max(window.timerInterval(), 10)));
            if (window.timerEnabled()) acq.AblaufTimer_Timer();
        }
        return done();
    }
    // A sentence framed after the tick `since` of the program's clock.
    bool heardSince(std::uint32_t since) const {
        return static_cast<std::int32_t>(acq.rs.LastSentenceAt - since) > 0;
    }
    std::string boxTexts() const {
        std::string all;
        for (const auto& box : boxes.boxes) all += box.text + "\n";
        if (!all.empty()) all += "last port error: " + comm1.lastError() + "\n";
        return all;
    }
};

// SKYVANE_PORTS unset for the test's time, as on a machine where nobody set it.
class NoPortsVariable {
public:
    NoPortsVariable() {
        if (const char* value = std::getenv("SKYVANE_PORTS")) saved_ = value;
        ::unsetenv("SKYVANE_PORTS");
    }
    ~NoPortsVariable() {
        if (saved_) ::setenv("SKYVANE_PORTS", saved_->c_str(), 1);
    }

private:
    std::optional<std::string> saved_;
};

int freeLoopbackPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(s);
    return port;
}

bool gpsdInstalled() { return ::access("/usr/sbin/gpsd", X_OK) == 0 && ::access("/usr/bin/gpsfake", X_OK) == 0; }

// gpsfake running a gpsd on a loopback port, fed with a recording in a loop. Both run in a
// process group of their own, ended together by its id.
class GpsFake {
public:
    GpsFake(int port, const std::string& recording) {
        posix_spawnattr_t attributes;
        ::posix_spawnattr_init(&attributes);
        ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        ::posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        // gpsfake starts the gpsd it finds on the PATH.
        std::vector<std::string> env{"PATH=/usr/sbin:/usr/bin:/sbin:/bin"};
        for (char** e = environ; *e != nullptr; ++e)
            if (std::string(*e).rfind("PATH=", 0) != 0) env.emplace_back(*e);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::vector<std::string> args{"gpsfake", "-q", "-c", "0.1", "-P", std::to_string(port), recording};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (::posix_spawn(&pid_, "/usr/bin/gpsfake", &actions, &attributes, argv.data(), envp.data()) != 0) pid_ = -1;
        ::posix_spawn_file_actions_destroy(&actions);
        ::posix_spawnattr_destroy(&attributes);
    }
    ~GpsFake() { kill(); }
    GpsFake(const GpsFake&) = delete;
    GpsFake& operator=(const GpsFake&) = delete;

    bool started() const { return pid_ > 0; }
    void kill() {
        if (pid_ <= 0) return;
        ::kill(-pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

bool waitForGpsd(const GpsdAddress& address) {
    const auto deadline = SteadyClock::now() + 10s;
    while (SteadyClock::now() < deadline) {
        if (gpsdAnswers(address, 300)) return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

}  // namespace

TEST(HotPluggedReceiver, NextStartFindsItAndTheLadderFindsItUnderANewName) {
    TempDir devices;  // stands for /dev: links named like device nodes
    LiveProgram p([&] { return PortTable::fromDevices(devices.path()); });

    // Started before the receiver is plugged in: nothing found, which the first tick reports.
    p.acq.Menu_Click(cmd::Menu::StartStop);
    EXPECT_FALSE(p.comm1.portOpen());
    EXPECT_TRUE(p.runUntil([&] { return !p.acq.rs.AcquisitionRunning; }, 5s));
    EXPECT_TRUE(p.logged("No serial devices found (SKYVANE_PORTS can name them)")) << p.window.history;

    auto sim = std::make_unique<SimProcess>(std::vector<std::string>{"--drive"});
    ASSERT_TRUE(sim->started());
    const auto first = sim->nextLine();
    ASSERT_TRUE(first);
    const auto pluggedIn = SteadyClock::now();
    fs::create_symlink(*first, devices.path() / "ttyUSB0");

    p.acq.Menu_Click(cmd::Menu::StartStop);
    ASSERT_TRUE(p.comm1.portOpen()) << p.window.history;
    EXPECT_TRUE(p.logged("COM1=" + (devices.path() / "ttyUSB0").string())) << p.window.history;
    EXPECT_TRUE(p.logged("Port1...scan..GPS?..OK!")) << p.window.history;
    ASSERT_TRUE(p.runUntil([&] { return p.acq.rs.FixQuality > 0 && !p.acq.rs.LatText.empty(); }, 20s));
    const auto toPosition = std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - pluggedIn);
    // Reported, not judged: the simulated receiver itself needs about 5 s for its first fix.
    std::printf("plugged in to first decoded position: %lld ms\n", static_cast<long long>(toPosition.count()));
    ::testing::Test::RecordProperty("PluggedInToPositionMs", std::to_string(toPosition.count()));

    // Unplugged: the silence ladder closes the port. Then back as another device node.
    sim.reset();
    fs::remove(devices.path() / "ttyUSB0");
    ASSERT_TRUE(p.runUntil([&] { return !p.comm1.portOpen(); }, 30s)) << p.boxTexts();
    sim = std::make_unique<SimProcess>(std::vector<std::string>{"--drive"});
    const auto second = sim->nextLine();
    ASSERT_TRUE(second);
    fs::create_symlink(*second, devices.path() / "ttyUSB1");
    const std::uint32_t replugged = p.clock.tickCount();

    EXPECT_TRUE(p.runUntil([&] { return p.heardSince(replugged); }, 30s)) << p.window.history << p.boxTexts();
    EXPECT_TRUE(p.comm1.portOpen());
    EXPECT_EQ(p.boxes.boxes.size(), 1u) << "only the Start before the plugging in failed\n" << p.boxTexts();
}

TEST(GpsdSource, FoundWithoutSettingDecodedAndSurvivesARestart) {
    if (!gpsdInstalled()) GTEST_SKIP() << "gpsd and gpsfake are not installed (Debian gpsd, gpsd-clients)";
    const int port = freeLoopbackPort();
    ASSERT_NE(port, 0);
    const std::string entry = "gpsd://127.0.0.1:" + std::to_string(port);
    const GpsdAddress address{"127.0.0.1", port};
    const NoPortsVariable noVariable;
    TempDir devices;  // a machine without serial devices

    // Nothing answers yet: the table has no gpsd.
    EXPECT_EQ(PortTable::fromEnvironment(devices.path(), entry).size(), 0);

    auto gpsd = std::make_unique<GpsFake>(port, MovingFixture);
    ASSERT_TRUE(gpsd->started());
    ASSERT_TRUE(waitForGpsd(address)) << "gpsd did not come up on " << entry;
    EXPECT_EQ(PortTable::fromEnvironment(devices.path(), entry).devices(), std::vector<std::string>{entry});

    LiveProgram p([&] { return PortTable::fromEnvironment(devices.path(), entry); });
    p.acq.Menu_Click(cmd::Menu::StartStop);
    ASSERT_TRUE(p.comm1.portOpen()) << p.window.history;
    EXPECT_TRUE(p.logged("COM1=" + entry)) << p.window.history;
    EXPECT_TRUE(p.logged("Port1...scan..GPS?..OK!")) << p.window.history;
    EXPECT_EQ(p.window.windowCaption(), "Skyvane - COM1");

    const auto latitudes = fixtureLatitudes();
    const auto decodedFromFixture = [&] {
        return latitudes.count(p.acq.rs.LatText) == 1 && p.acq.rs.LatHemisphere == "N" && p.acq.rs.LonHemisphere == "E";
    };
    ASSERT_TRUE(p.runUntil(decodedFromFixture, 10s)) << "LatText " << p.acq.rs.LatText;
    EXPECT_EQ(p.acq.rs.LonText.substr(0, 6), "01131.");

    // gpsd goes away and comes back on the same port: the ladder's reopening finds it.
    // The sentences already taken in are decoded first (one a tick); then the silence ladder
    // closes the port.
    gpsd->kill();
    ASSERT_TRUE(p.runUntil([&] { return !p.comm1.portOpen(); }, 40s)) << p.boxTexts();
    gpsd = std::make_unique<GpsFake>(port, MovingFixture);
    ASSERT_TRUE(waitForGpsd(address));
    const std::uint32_t restarted = p.clock.tickCount();
    EXPECT_TRUE(p.runUntil([&] { return p.heardSince(restarted) && decodedFromFixture(); }, 30s))
        << p.window.history << p.boxTexts();
    EXPECT_TRUE(p.comm1.portOpen());
    EXPECT_EQ(p.boxTexts(), "");
}

TEST(GpsdSource, SearchTriesASilentGpsdOnceWithoutRates) {
    // A listener that greets like gpsd but never sends a sentence: the search must not go
    // through the rates for it.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 8), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string entry = "gpsd://127.0.0.1:" + std::to_string(ntohs(address.sin_port));

    LiveProgram p([&] { return PortTable({entry}); });
    p.acq.Menu_Click(cmd::Menu::StartStop);
    ::close(listener);
    EXPECT_FALSE(p.comm1.portOpen());
    const auto scans = p.window.linesStartingWith("Port1...scan");
    ASSERT_EQ(scans.size(), 1u) << p.window.history;
    EXPECT_EQ(scans[0], "Port1...scan..GPS?..No GPS!");
    EXPECT_EQ(p.window.linesStartingWith("Trying").size(), 1u) << p.window.history;
}

// Receivers of current make: several satellite systems, positions only as GN sentences, 10 Hz at
// 115200 baud, or a recording of one played at its own pace. The program finds each by its own
// search and shows the position and the satellites of every system.
TEST(MultiGnssReceiver, FoundByTheSearchAndShown) {
    struct Case {
        const char* legend;
        std::vector<std::string> simArgs;
        std::set<Gnss> systems;  // shown with a signal before the time is up
    } cases[] = {
        {"simulated 10 Hz receiver at 115200 baud", {"--gnss", "--rate", "10", "--baud", "115200"},
         {Gnss::Gps, Gnss::Glonass, Gnss::Galileo, Gnss::BeiDou}},
        {"a recording of a receiver whose positions come only as GN",
         {"--baud", "9600", "--play", std::string(SKYVANE_FIXTURES_DIR) + "/nmea/neo-m8n.nmea"},
         {Gnss::Gps, Gnss::Glonass}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        TempDir devices;
        SimProcess sim(c.simArgs);
        ASSERT_TRUE(sim.started());
        const auto device = sim.nextLine();
        ASSERT_TRUE(device);
        fs::create_symlink(*device, devices.path() / "ttyUSB0");
        LiveProgram p([&] { return PortTable::fromDevices(devices.path()); });

        p.acq.Menu_Click(cmd::Menu::StartStop);
        ASSERT_TRUE(p.comm1.portOpen()) << p.window.history;
        EXPECT_TRUE(p.logged("Port1...scan..GPS?..OK!")) << p.window.history;
        const auto shown = [&] {
            if (p.acq.rs.FixQuality == 0 || p.acq.rs.LatText.empty()) return false;
            std::set<Gnss> heard;
            for (const SkySatellite& s : satellitesInView(p.acq.rs))
                if (s.Snr > 0) heard.insert(s.System);
            return std::includes(heard.begin(), heard.end(), c.systems.begin(), c.systems.end());
        };
        EXPECT_TRUE(p.runUntil(shown, 90s)) << p.window.history << p.boxTexts();
        EXPECT_FALSE(p.window.caption(ctl::GPS_Bgrad).empty());
        p.acq.Menu_Click(cmd::Menu::StartStop);
    }
}
