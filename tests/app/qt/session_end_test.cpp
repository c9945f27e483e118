// The program as the system ends it: a real child process of skyvane (offscreen) gets SIGTERM,
// and the store on disk shows that End ran with all its steps.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "settings/registry.h"
#include "support/sim_process.h"
#include "support/temp_home.h"

extern char** environ;

using namespace skyvane;
using namespace std::chrono_literals;
using skyvane::testing::SimProcess;
using SteadyClock = std::chrono::steady_clock;

namespace {

const std::string Program = std::string(SKYVANE_BINARY_DIR) + "/app/qt/skyvane";
const std::string Recording = std::string(SKYVANE_SOURCE_DIR) + "/tests/link/fixtures/moving.nmea";
constexpr const char* ProgramKey = "Software\\Skyvane\\Programm";

// skyvane started with the test's home and the given ports, its output thrown away.
class ProgramProcess {
public:
    explicit ProgramProcess(const std::string& ports) {
        ::setenv("SKYVANE_PORTS", ports.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("LC_ALL", "C", 1);
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        char* argv[] = {const_cast<char*>(Program.c_str()), nullptr};
        if (::posix_spawn(&pid_, Program.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
        ::posix_spawn_file_actions_destroy(&actions);
        ::unsetenv("SKYVANE_PORTS");
    }
    ~ProgramProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool started() const { return pid_ > 0; }

    // Sends the signal and waits for the end; how long it took, nullopt when it did not end
    // within the limit.
    std::optional<std::chrono::milliseconds> endWith(int signal, std::chrono::seconds limit) {
        const auto sent = SteadyClock::now();
        ::kill(pid_, signal);
        while (SteadyClock::now() - sent < limit) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                exitStatus = status;
                return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - sent);
            }
            std::this_thread::sleep_for(20ms);
        }
        return std::nullopt;
    }
    int exitStatus = -1;

private:
    pid_t pid_ = -1;
};

// A home whose update server refuses at once, so the first start's update check is quick.
struct ChildHome {
    test::TempHome home;
    ChildHome() { WriteRegString(HKEY_CURRENT_USER, ProgramKey, "UpdateServer", "http://127.0.0.1:1"); }
    std::string stored(const char* value) {
        home.newRun();
        return ReadRegString(HKEY_CURRENT_USER, ProgramKey, value, "missing");
    }
};

}  // namespace

TEST(SessionEnd, TermSignalRunsEndAndTheStoreKeepsTheRun) {
    ChildHome child;
    SimProcess sim({"--play", Recording});
    const auto device = sim.nextLine();
    ASSERT_TRUE(device);
    ProgramProcess program(*device);
    ASSERT_TRUE(program.started());
    // Long enough to find the receiver and drive a few seconds of the recording.
    std::this_thread::sleep_for(10s);

    const auto took = program.endWith(SIGTERM, 10s);
    ASSERT_TRUE(took) << "did not end after SIGTERM";
    EXPECT_TRUE(WIFEXITED(program.exitStatus)) << "killed by the signal instead of ending";
    // The position of this run's last odometer step, which only End stores.
    const std::string latitude = child.stored("DezBreite");
    ASSERT_NE(latitude, "missing");
    const double degrees = std::stod(latitude);
    EXPECT_GT(degrees, 48.11);
    EXPECT_LT(degrees, 48.13);
    EXPECT_NE(child.stored("OrgCapHeight"), "missing") << "the end of the run was not stored";
}

TEST(SessionEnd, SignalsDuringAPortSearchEndWithinTwoSeconds) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        ChildHome child;
        SimProcess silent({"--silent"});
        const auto device = silent.nextLine();
        ASSERT_TRUE(device);
        ProgramProcess program(*device);
        ASSERT_TRUE(program.started());
        // The search listens 2.2 s to the silent port at each rate: well into it by now.
        std::this_thread::sleep_for(3s);

        const auto took = program.endWith(signal, 10s);
        ASSERT_TRUE(took) << strsignal(signal) << ": did not end";
        // The deadline is 2 s; the margin is for a loaded machine.
        EXPECT_LT(took->count(), 3000) << strsignal(signal);
        EXPECT_TRUE(WIFEXITED(program.exitStatus)) << strsignal(signal);
        EXPECT_NE(child.stored("OrgCapHeight"), "missing") << strsignal(signal) << ": End did not store";
    }
}
