/*
 * Implements the FileDialogs seam with Qt's modal save and open dialogs, parented to the given
 * widget. Paths cross between std::string bytes in the local file-name encoding (QFile::decodeName
 * / encodeName) and QString, and titles go through toDisplayText. A cancelled dialog gives an
 * empty path, which chosen turns into nullopt, so callers never receive an empty file name.
 */
#include "app/qt/dialogs/qt_file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "app/qt/window/display_text.h"

namespace skyvane {

namespace {

// An empty path is what Qt's dialogs return on cancel; anything else goes back as the file
// system's own bytes.
std::optional<std::string> chosen(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    return QFile::encodeName(path).toStdString();
}

}  // namespace

std::optional<std::string> QtFileDialogs::saveFile(const std::string& title, const std::string& suggested,
                                                   const std::string& filter) {
    const QString preset = QFile::decodeName(QByteArray::fromStdString(suggested));
    // The suggested folder may not exist yet (the first recording); the dialog opens in it.
    QDir().mkpath(QFileInfo(preset).absolutePath());
    return chosen(QFileDialog::getSaveFileName(parent_, toDisplayText(title), preset, QString::fromStdString(filter)));
}

std::optional<std::string> QtFileDialogs::openFile(const std::string& title, const std::string& folder,
                                                   const std::string& filter) {
    QString start = QFile::decodeName(QByteArray::fromStdString(folder));
    // An empty folder, a missing one or one naming a file all fall back to the home folder.
    if (!QFileInfo(start).isDir()) start = QDir::homePath();
    return chosen(QFileDialog::getOpenFileName(parent_, toDisplayText(title), start, QString::fromStdString(filter)));
}

}  // namespace skyvane
