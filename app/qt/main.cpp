// Skyvane. With SKYVANE_SCREENSHOT set to a file name the program saves a picture of its window
// there SKYVANE_SCREENSHOT_DELAY ms (default 1500) after the start-up and quits
// (scripts/screenshot.sh).
#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "app/qt/skyvane_app.h"

namespace {

// Kept in step with the manual page skyvane(1); a test compares their options.
constexpr const char* Usage =
    "usage: skyvane [--help] [--version] [Qt options]\n"
    "A status display for a GPS receiver on a serial line. Started without options it opens\n"
    "its window, searches the serial ports for the receiver (4800, 38400, 9600, 19200, 57600\n"
    "and 115200 baud) and shows what it sends.\n"
    "\n"
    "  -h, --help     print this text and exit\n"
    "  --version      print the version and exit\n"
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
    "                            Update.ini, Skyvane.kml)\n";

// --help and --version are answered before Qt starts, so they need no display. Returns the exit
// code when the program should end at once.
int answerOptions(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("skyvane " SKYVANE_VERSION);
            return 0;
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (const int code = answerOptions(argc, argv); code >= 0) return code;

    QApplication qapp(argc, argv);
    // The desktop entry and the icon as installed, so that the desktop ties the window to them.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.skyvane.Skyvane"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.skyvane.Skyvane")));
    skyvane::SkyvaneApp app;
    if (!app.Form_Load() || app.ended()) return 0;

    const QString screenshot = qEnvironmentVariable("SKYVANE_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        bool ok = false;
        int delay = qEnvironmentVariableIntValue("SKYVANE_SCREENSHOT_DELAY", &ok);
        if (!ok || delay <= 0) delay = 1500;
        QTimer::singleShot(delay, &app.mainWindow(), [&app, screenshot] {
            const bool saved = app.mainWindow().grab().save(screenshot, "PNG");
            if (!saved) std::fprintf(stderr, "cannot write %s\n", qPrintable(screenshot));
            app.Menu_Click(16);
        });
    }
    return qapp.exec();
}
