// Skyvane. With SKYVANE_SCREENSHOT set to a file name the program saves a picture of its window
// there SKYVANE_SCREENSHOT_DELAY ms (default 1500) after the start-up and quits
// (scripts/screenshot.sh).
#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/qt/skyvane_app.h"
#include "seams/menu_commands.h"

namespace {

// Kept in step with the manual page skyvane(1); a test compares their options.
constexpr const char* Usage =
    "usage: skyvane [--record FILE] [--play FILE [--play-speed N]] [--help] [--version]\n"
    "               [Qt options]\n"
    "A status display for a GPS receiver on a serial line. Started without options it opens\n"
    "its window, searches the serial ports for the receiver (4800, 38400, 9600, 19200, 57600\n"
    "and 115200 baud) and shows what it sends.\n"
    "\n"
    "  --record FILE     write every byte that arrives at the port to FILE, from the start\n"
    "  --play FILE       play the recording FILE in the window instead of searching for\n"
    "                    the receiver, one second per time step of the recording\n"
    "  --play-speed N    play N times as fast: 1, 2, 5 or 10 (default 1)\n"
    "  -h, --help        print this text and exit\n"
    "  --version         print the version and exit\n"
    "Other options go to Qt (for example -platform NAME, -display DISPLAY).\n"
    "\n"
    "Environment:\n"
    "  SKYVANE_PORTS             the serial ports to search, device paths separated by \":\"\n"
    "                            (default: /dev/ttyUSB*, /dev/ttyACM*, /dev/rfcomm*,\n"
    "                            /dev/ttyAMA*, a gpsd on 127.0.0.1:2947, /dev/ttyS*)\n"
    "  SKYVANE_MACHINE_DIR       the folder of the machine-wide settings (default /etc/skyvane)\n"
    "  SKYVANE_SCREENSHOT        save a picture of the window to this PNG file and end\n"
    "  SKYVANE_SCREENSHOT_DELAY  how long after the start, in ms (default 1500)\n"
    "  XDG_CONFIG_HOME           settings in $XDG_CONFIG_HOME/skyvane/registry.reg\n"
    "  XDG_DATA_HOME             program folder $XDG_DATA_HOME/skyvane (language files,\n"
    "                            Update.ini, Skyvane.kml, recordings/, tracks/)\n";

struct Recordings {
    std::string record, play;
    int playSpeed = 1;
};

// --help and --version are answered before Qt starts, so they need no display; the options of
// the recordings are taken out of the arguments, so that Qt does not see them. Returns the exit
// code when the program should end at once.
int answerOptions(int& argc, char** argv, Recordings& recordings) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("skyvane " SKYVANE_VERSION);
            return 0;
        }
        const bool record = std::strcmp(argv[i], "--record") == 0;
        const bool play = std::strcmp(argv[i], "--play") == 0;
        const bool speed = std::strcmp(argv[i], "--play-speed") == 0;
        if (!record && !play && !speed) {
            argv[kept++] = argv[i];
            continue;
        }
        if (i + 1 >= argc || argv[i + 1][0] == '\0') {
            std::fprintf(stderr, "skyvane: %s needs a value\n%s", argv[i], Usage);
            return 2;
        }
        const std::string value = argv[++i];
        if (record) recordings.record = value;
        if (play) recordings.play = value;
        if (speed) {
            if (value != "1" && value != "2" && value != "5" && value != "10") {
                std::fprintf(stderr, "skyvane: --play-speed takes 1, 2, 5 or 10, not %s\n", value.c_str());
                return 2;
            }
            recordings.playSpeed = std::stoi(value);
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    Recordings recordings;
    if (const int code = answerOptions(argc, argv, recordings); code >= 0) return code;

    QApplication qapp(argc, argv);
    // The desktop entry and the icon as installed, so that the desktop ties the window to them.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.skyvane.Skyvane"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.skyvane.Skyvane")));
    skyvane::SkyvaneApp app;
    if (!recordings.record.empty()) app.recordings.recordAtStart(recordings.record);
    if (!recordings.play.empty()) app.recordings.playAtStart(recordings.play);
    app.recordings.setPlaySpeed(recordings.playSpeed);
    if (!app.Form_Load() || app.ended()) return 0;

    const QString screenshot = qEnvironmentVariable("SKYVANE_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        bool ok = false;
        int delay = qEnvironmentVariableIntValue("SKYVANE_SCREENSHOT_DELAY", &ok);
        if (!ok || delay <= 0) delay = 1500;
        QTimer::singleShot(delay, &app.mainWindow(), [&app, screenshot] {
            const bool saved = app.mainWindow().grab().save(screenshot, "PNG");
            if (!saved) std::fprintf(stderr, "cannot write %s\n", qPrintable(screenshot));
            app.Menu_Click(skyvane::cmd::Menu::End);
        });
    }
    return qapp.exec();
}
