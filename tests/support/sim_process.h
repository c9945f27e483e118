#pragma once
// skyvane-sim started by a test: a real process on a real pseudo-terminal, and the program's
// end of the line read the way the serial port reads it (raw 8-bit termios, non-blocking).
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
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_folder.h"

extern char** environ;

namespace skyvane::testing {

using namespace std::chrono_literals;

inline const std::string SimBinary = std::string(SKYVANE_BINARY_DIR) + "/tools/sim/skyvane-sim";
// Generous: a working simulator answers in well under a second; only a broken one takes this.
inline constexpr auto Limit = 5s;
inline constexpr auto PollStep = 10ms;

inline bool before(std::chrono::steady_clock::time_point deadline) { return std::chrono::steady_clock::now() < deadline; }

// The simulator running in the background, its standard output on a pipe, and its standard
// error too when the test wants to read it.
class SimProcess {
public:
    explicit SimProcess(const std::vector<std::string>& args, bool captureErrors = false) {
        int out[2];
        int err[2] = {-1, -1};
        if (::pipe(out) != 0 || (captureErrors && ::pipe(err) != 0)) throw std::runtime_error("no pipe");
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        ::posix_spawn_file_actions_addclose(&actions, out[0]);
        ::posix_spawn_file_actions_addclose(&actions, out[1]);
        if (captureErrors) {
            ::posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
            ::posix_spawn_file_actions_addclose(&actions, err[0]);
            ::posix_spawn_file_actions_addclose(&actions, err[1]);
        }
        std::vector<char*> argv{const_cast<char*>(SimBinary.c_str())};
        for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        const int spawned = ::posix_spawn(&pid_, SimBinary.c_str(), &actions, nullptr, argv.data(), environ);
        ::posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        output_ = out[0];
        if (captureErrors) {
            ::close(err[1]);
            errors_ = err[0];
            ::fcntl(errors_, F_SETFL, ::fcntl(errors_, F_GETFL) | O_NONBLOCK);
        }
        if (spawned != 0) pid_ = -1;
    }
    ~SimProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            if (!waitExit()) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, nullptr, 0);
            }
        }
        ::close(output_);
        if (errors_ >= 0) ::close(errors_);
    }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    bool started() const { return pid_ > 0; }

    // The next line of its standard output, nullopt when none came in time or it closed.
    std::optional<std::string> nextLine() {
        const auto deadline = std::chrono::steady_clock::now() + Limit;
        for (;;) {
            if (const auto end = printed_.find('\n'); end != std::string::npos) {
                std::string line = printed_.substr(0, end);
                printed_.erase(0, end + 1);
                return line;
            }
            if (!before(deadline)) return std::nullopt;
            pollfd ready{output_, POLLIN, 0};
            if (::poll(&ready, 1, static_cast<int>(PollStep.count())) <= 0) continue;
            char buffer[256];
            const ssize_t n = ::read(output_, buffer, sizeof buffer);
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
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(PollStep);
        }
        return std::nullopt;
    }

    std::string restOfOutput() {
        std::string rest = printed_;
        char buffer[4096];
        for (ssize_t n; (n = ::read(output_, buffer, sizeof buffer)) > 0;) rest.append(buffer, static_cast<std::size_t>(n));
        return rest;
    }

    // Everything it wrote to standard error so far; read it often, a full pipe holds it up.
    const std::string& errors() {
        char buffer[4096];
        if (errors_ >= 0)
            for (ssize_t n; (n = ::read(errors_, buffer, sizeof buffer)) > 0;) complained_.append(buffer, static_cast<std::size_t>(n));
        return complained_;
    }

private:
    pid_t pid_ = -1;
    int output_ = -1;
    int errors_ = -1;
    std::string printed_;
    std::string complained_;
};

// The program's end of the line: raw 8 bits at a given rate, reads that never wait.
class Port {
public:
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

    void setSpeed(speed_t speed) {
        termios tio{};
        ::tcgetattr(fd_, &tio);
        ::cfmakeraw(&tio);
        ::cfsetispeed(&tio, speed);
        ::cfsetospeed(&tio, speed);
        ::tcsetattr(fd_, TCSANOW, &tio);
    }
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
class TempDir : public test::TempFolder {
public:
    TempDir() : TempFolder("skyvane-sim-test") {}
};

}  // namespace skyvane::testing
