// Skyvane. With SKYVANE_SCREENSHOT set to a file name the program saves a picture of its window
// there SKYVANE_SCREENSHOT_DELAY ms (default 1500) after the start-up and quits
// (scripts/screenshot.sh).
#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <cstdio>

#include "app/qt/skyvane_app.h"

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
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
