/*
 * Builds `Form3` as a fixed-size tool window holding one bold, centred, plain-text label, with
 * every size given in twips and converted to pixels. Whenever it is shown or activated, it
 * re-centres itself over the main window's surface. setMessage replaces the default caption with
 * text converted by toDisplayText.
 */
#include "app/qt/dialogs/update_notice.h"

#include <QEvent>
#include <QLabel>

#include "app/qt/window/display_text.h"
#include "app/qt/window/gps_window.h"
#include "base/twips.h"

namespace skyvane {

UpdateNotice::UpdateNotice(GPSWindow* mainWindow)
    : QDialog(mainWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                              Qt::MSWindowsFixedSizeDialogHint),
      mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Connect to Internet..."));
    setFixedSize(twipsToPixels(3735), twipsToPixels(810));

    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setGeometry(twipsToPixels(90), twipsToPixels(45), twipsToPixels(3525), twipsToPixels(1320));
    // Plain text, so a message is never read as markup.
    label1_->setTextFormat(Qt::PlainText);
    label1_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    label1_->setFont(font);
    label1_->setText(QStringLiteral("Look for Updates"));
}

void UpdateNotice::setMessage(const std::string& text) { label1_->setText(toDisplayText(text)); }

bool UpdateNotice::event(QEvent* event) {
    // showEvent covers the first appearance; activation covers the notice being brought forward
    // again, which places it over wherever the main window now is.
    if (event->type() == QEvent::WindowActivate) placeOverMainWindow();
    return QDialog::event(event);
}

void UpdateNotice::showEvent(QShowEvent* event) {
    placeOverMainWindow();
    QDialog::showEvent(event);
}

void UpdateNotice::placeOverMainWindow() {
    // Without a main window, the placement is left to the window system.
    if (!mainWindow_) return;
    const QPoint corner = mainWindow_->pos();
    const QSize inner = mainWindow_->surface()->size();
    const QSize own = frameGeometry().size();
    // Adds half the surface size to the main window's position and subtracts half of the notice's
    // frame size. Example: pos (100, 50), surface 600×400, frame 250×60 gives x = 100 + (300 −
    // 125) = 275 and y = 50 + (200 − 30) = 220.
    move(corner.x() + (inner.width() / 2 - own.width() / 2), corner.y() + (inner.height() / 2 - own.height() / 2));
}

}  // namespace skyvane
