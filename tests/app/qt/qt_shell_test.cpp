// The desktop's "Open" through real programs: no xdg-open on PATH, and small scripts standing in
// for it that end as xdg-open ends when it opened something or could not.
#include <gtest/gtest.h>

#include <signal.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/qt/platform/qt_shell.h"
#include "support/temp_folder.h"

using namespace skyvane;
namespace fs = std::filesystem;

namespace {

// PATH for one test, given back afterwards.
class PathFor {
public:
    // The optional keeps "unset" apart from an empty PATH, so the destructor restores exactly what
    // was there.
    explicit PathFor(const std::string& path) {
        if (const char* now = std::getenv("PATH")) saved_ = now;
        ::setenv("PATH", path.c_str(), 1);
    }
    ~PathFor() {
        if (saved_)
            ::setenv("PATH", saved_->c_str(), 1);
        else
            ::unsetenv("PATH");
    }
    // A copy would restore PATH a second time.
    PathFor(const PathFor&) = delete;
    PathFor& operator=(const PathFor&) = delete;

private:
    std::optional<std::string> saved_;
};

// Falls back to /usr/bin:/bin when PATH is unset, so the scripts can still find programs such as
// sleep.
std::string systemPath() {
    const char* path = std::getenv("PATH");
    return path ? path : "/usr/bin:/bin";
}

// Serves events until done() holds or the time is up.
template <typename Done>
void serveUntil(Done done, int limitMs) {
    // Checks done() about every 30 ms: up to 20 ms of events, then 10 ms of sleep. It returns at
    // the limit without saying which ended it; callers check afterwards.
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

// Writes a /bin/sh script and gives the owner read, write and execute, so it can be run.
std::string executable(const test::TempFolder& folder, const std::string& name, const std::string& body) {
    const std::string path = folder.write(name, "#!/bin/sh\n" + body + "\n");
    fs::permissions(path, fs::perms::owner_all);
    return path;
}

// The system's text for ENOENT, which the expected reasons embed after the program that could not
// start.
std::string notFound() { return std::system_category().message(ENOENT); }

TEST(QtShell, WithoutXdgOpenOnThePathTheOpenFailsAtOnce) {
    test::TempFolder empty;
    // The empty folder is the whole PATH, so xdg-open cannot be found; the reason arrives before
    // open returns.
    PathFor path(empty.path().string());
    QtShell shell;
    for (const char* text : {"https://www.openstreetmap.org/?mlat=48.5&mlon=11.25", "/data/Skyvane.kml"}) {
        std::vector<std::string> reasons;
        shell.open(text, "", "", [&](const std::string& reason) { reasons.push_back(reason); });
        EXPECT_EQ(reasons, std::vector<std::string>{"xdg-open could not be started: " + notFound()}) << text;
    }
}

// Each case rewrites the script with its own ending. The last case sleeps 1 s, beyond its 300 ms
// settle time, so its later exit 3 is not reported. The others settle for 10 s, so their exit
// status is reported.
TEST(QtShell, TheOpenersEndTellsWhetherItOpened) {
    test::TempFolder temp;
    const std::string got = temp / "got";
    const struct {
        const char* legend;
        const char* ending;
        int settleMs;
        std::optional<std::string> reason;
    } cases[] = {
        {"opened", "exit 0", 10000, std::nullopt},
        {"nothing set up for the type", "exit 3", 10000, "xdg-open found no program to open it with (exit status 3)"},
        {"missing file", "exit 2", 10000, "xdg-open: the file does not exist (exit status 2)"},
        {"the viewer failed", "exit 4", 10000, "xdg-open: the program to open it with failed (exit status 4)"},
        {"killed", "kill -9 $$", 10000,
         "xdg-open was ended by signal 9 (" + std::string(::strsignal(SIGKILL)) + ")"},
        {"a viewer that ran a while and then failed is no failure to open", "sleep 1; exit 3", 300, std::nullopt},
    };
    PathFor path((temp.path() / "bin").string() + ":" + systemPath());
    for (const auto& c : cases) {
        // The script records its argument count and first argument before ending as the case says.
        executable(temp, "bin/xdg-open", "printf '%s|%s' \"$#\" \"$1\" > '" + got + "'\n" + c.ending);
        // Removes the last case's record, so a script that never ran fails the check on `got`.
        fs::remove(got);
        QtShell shell{std::chrono::milliseconds(c.settleMs)};
        std::vector<std::string> reasons;
        shell.open("https://example.org/a b", "", "", [&](const std::string& reason) { reasons.push_back(reason); });
        EXPECT_TRUE(reasons.empty()) << c.legend << ": the opener's answer comes from the event loop";
        // Waits 5 s when a reason is expected, 2 s otherwise, which covers the 1 s sleep of the
        // last case.
        serveUntil([&] { return !reasons.empty(); }, c.reason ? 5000 : 2000);
        EXPECT_EQ(reasons, c.reason ? std::vector<std::string>{*c.reason} : std::vector<std::string>{}) << c.legend;
        // "1|…" shows the text with its space reached the script as one argument.
        EXPECT_EQ(test::readFile(got), "1|https://example.org/a b") << c.legend << ": the text whole, as one argument";
    }
}

// The shell is destroyed right after open; the script still writes "done" a second later, so the
// started process is not ended with it.
TEST(QtShell, WhatItStartedOutlivesIt) {
    test::TempFolder temp;
    const std::string got = temp / "got";
    PathFor path((temp.path() / "bin").string() + ":" + systemPath());
    executable(temp, "bin/xdg-open", "sleep 1\nprintf done > '" + got + "'");
    {
        QtShell shell;
        shell.open("/data/Skyvane.kml", "", "", {});
    }
    serveUntil([&] { return test::readFile(got).has_value(); }, 5000);
    EXPECT_EQ(test::readFile(got), "done");
}

TEST(QtShell, AProgramWithSwitchesStartsInItsFolder) {
    test::TempFolder temp;
    const std::string got = temp / "got";
    const std::string program =
        executable(temp, "tools/prog", "printf '%s\\n' \"$PWD\" \"$@\" > '" + got + "'\nexit 5");
    // The folder is given with a trailing slash, while the script's $PWD is compared with the
    // folder's canonical path.
    const std::string folder = (temp.path() / "tools").string() + "/";

    QtShell shell;
    std::vector<std::string> reasons;
    const auto note = [&](const std::string& reason) { reasons.push_back(reason); };
    // The switches are split at spaces, with quotes grouping: "/a" and "b c".
    shell.open(program, "/a \"b c\"", folder, note);
    serveUntil([&] { return test::readFile(got).has_value(); }, 5000);
    // Serves 300 ms more, so a reason from the program's exit 5 would arrive before the check.
    serveUntil([] { return false; }, 300);
    EXPECT_EQ(test::readFile(got), fs::canonical(temp.path() / "tools").string() + "\n/a\nb c\n");
    EXPECT_TRUE(reasons.empty()) << "a program's exit status is its own";

    const std::string missing = temp / "tools/missing";
    // A missing program is reported at once, with its path and the not-found text.
    shell.open(missing, "/s", folder, note);
    EXPECT_EQ(reasons, std::vector<std::string>{missing + " could not be started: " + notFound()});
}

}  // namespace
