#pragma once
// A program run by a test to its end: its standard output and error captured, its environment
// changed where the test says, and killed when it takes longer than the limit.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace skyvane::test {

struct ProgramRun {
    bool started = false;
    bool timedOut = false;
    int exitCode = -1;  // 128 + the signal for a program a signal ended
    std::string out;
    std::string err;
};

// The environment of this process with `changes` applied: a name with nullopt is removed.
using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;

// argv[0] is looked up on PATH when it has no "/".
inline ProgramRun runProgram(const std::vector<std::string>& argv, const EnvironmentChanges& changes = {},
                             std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    ProgramRun run;
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string line = *entry;
        if (!changes.count(line.substr(0, line.find('=')))) environment.push_back(line);
    }
    for (const auto& [name, value] : changes)
        if (value) environment.push_back(name + "=" + *value);
    std::vector<char*> envp;
    for (auto& line : environment) envp.push_back(line.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (auto& arg : args) argp.push_back(arg.data());
    argp.push_back(nullptr);

    int out[2];
    int err[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return run;
    if (::pipe2(err, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return run;
    }
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    run.started = spawned == 0;

    // Both pipes are read as they fill, so that a talkative program never blocks on one.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    pollfd pipes[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* texts[2] = {&run.out, &run.err};
    int open = 2;
    while (run.started && open > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            run.timedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
        if (::poll(pipes, 2, static_cast<int>(left.count())) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (pipes[i].fd < 0 || !(pipes[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            const ssize_t n = ::read(pipes[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                texts[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                pipes[i].fd = -1;
                --open;
            }
        }
    }
    ::close(out[0]);
    ::close(err[0]);
    if (run.started) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!run.timedOut) run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return run;
}

// The command's path on PATH; empty when it is not installed.
inline std::string onPath(const std::string& command) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / command;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

// What a failed run said, for the assertion's message.
inline std::string described(const ProgramRun& run) {
    if (!run.started) return "did not start";
    std::string text = run.timedOut ? "timed out" : "exit " + std::to_string(run.exitCode);
    return text + "\n--- stdout:\n" + run.out + "\n--- stderr:\n" + run.err;
}

}  // namespace skyvane::test
