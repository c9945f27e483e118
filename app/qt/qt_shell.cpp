#include "app/qt/qt_shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QUrl>

namespace skyvane {

void QtShell::open(const std::string& file, const std::string& parameters, const std::string& workingFolder) {
    const QString target = QString::fromStdString(file);
    if (target.isEmpty()) return;
    if (!parameters.empty()) {
        // Split into arguments the way a command line is read, without a shell to run it.
        QProcess::startDetached(target, QProcess::splitCommand(QString::fromStdString(parameters)),
                                QString::fromStdString(workingFolder));
        return;
    }
    const QUrl address(target);
    const bool isAddress = !QDir::isAbsolutePath(target) && address.isValid() && address.scheme().size() > 1;
    QDesktopServices::openUrl(isAddress ? address : QUrl::fromLocalFile(target));
}

}  // namespace skyvane
