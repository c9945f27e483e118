#include "app/qt/platform/qt_shell.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QProcess>
#include <QString>
#include <cstring>
#include <system_error>
#include <utility>

extern char** environ;

namespace skyvane {
namespace {

constexpr const char* Opener = "xdg-open";

// Starts arguments[0] (looked up on PATH) in `folder` unless it is empty, in a session of its
// own so that a Ctrl-C in the program's terminal does not end it, with the signals as a new
// program expects them. 0 with the pid, or the error number.
int spawn(const std::vector<std::string>& arguments, const std::string& folder, pid_t* pid) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawnattr_init(&attributes);
    if (!folder.empty()) ::posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    sigset_t none, all;
    ::sigemptyset(&none);
    ::sigfillset(&all);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &all);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
    const int error = ::posix_spawnp(pid, argv[0], &actions, &attributes, argv.data(), environ);
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    return error;
}

// What an ended xdg-open says, with the meaning its manual gives each exit status.
std::string openerEnd(int status) {
    const std::string opener = Opener;
    if (WIFSIGNALED(status))
        return opener + " was ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
               ::strsignal(WTERMSIG(status)) + ")";
    const int code = WEXITSTATUS(status);
    const std::string suffix = " (exit status " + std::to_string(code) + ")";
    switch (code) {
        case 1: return opener + " found an error in its command line" + suffix;
        case 2: return opener + ": the file does not exist" + suffix;
        case 3: return opener + " found no program to open it with" + suffix;
        case 4: return opener + ": the program to open it with failed" + suffix;
        default: return opener + " failed" + suffix;
    }
}

}  // namespace

QtShell::QtShell(std::chrono::milliseconds settle) : settle_(settle) {
    QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] { collectEnded(); });
}

QtShell::~QtShell() {
    poll_.stop();
    for (const Started& s : started_) ::waitpid(s.pid, nullptr, WNOHANG);
}

void QtShell::open(const std::string& file, const std::string& parameters, const std::string& workingFolder,
                   OpenFailed onFailure) {
    const bool program = !parameters.empty();
    std::vector<std::string> arguments;
    if (program) {
        // Split into arguments the way a command line is read, without a shell to run it.
        arguments.push_back(file);
        for (const QString& argument : QProcess::splitCommand(QString::fromStdString(parameters)))
            arguments.push_back(argument.toStdString());
    } else {
        arguments = {Opener, file};
    }
    pid_t pid = 0;
    if (const int error = spawn(arguments, program ? workingFolder : std::string(), &pid); error != 0) {
        if (onFailure) onFailure(arguments[0] + " could not be started: " + std::system_category().message(error));
        return;
    }
    // A program's exit status is its own business; the opener's tells whether the text was opened.
    started_.push_back({pid, std::chrono::steady_clock::now(), program ? OpenFailed() : std::move(onFailure)});
    if (!poll_.isActive()) poll_.start(100);
}

void QtShell::collectEnded() {
    const auto now = std::chrono::steady_clock::now();
    std::vector<std::pair<OpenFailed, std::string>> failures;
    bool awaited = false;
    for (auto it = started_.begin(); it != started_.end();) {
        int status = 0;
        const pid_t ended = ::waitpid(it->pid, &status, WNOHANG);
        if (ended == 0) {
            if (now - it->at >= settle_) it->onFailure = nullptr;
            awaited = awaited || static_cast<bool>(it->onFailure);
            ++it;
            continue;
        }
        // -1: no longer a child of ours to wait for, so there is nothing to tell either.
        if (ended == it->pid && it->onFailure && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            failures.emplace_back(std::move(it->onFailure), openerEnd(status));
        it = started_.erase(it);
    }
    // Programs that only need collecting when they end are looked at less often.
    if (started_.empty())
        poll_.stop();
    else
        poll_.setInterval(awaited ? 100 : 1000);
    // A report shows a modal box, whose event loop comes back here: the list is settled first.
    for (auto& [report, reason] : failures) report(reason);
}

}  // namespace skyvane
