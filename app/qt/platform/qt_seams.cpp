/*
 * Serves pending events, skipping calls that come too soon after the last one. Also shows a modal
 * message box, mapping the seam's icons and buttons to Qt's and the answer back.
 */
#include "app/qt/platform/qt_seams.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "app/qt/window/display_text.h"

namespace skyvane {

void QtEventPump::serveEvents() {
    // The skip happens only with a positive settle and an earlier serve. With settle 5 ms, a call
    // 2 ms after the last serve ended returns at once.
    if (settle_.count() > 0 && lastServed_ && std::chrono::steady_clock::now() - *lastServed_ < settle_) return;
    // Handlers run inside processEvents may call serveEvents again, so depth_ counts the nesting.
    ++depth_;
    QCoreApplication::processEvents();
    --depth_;
    lastServed_ = std::chrono::steady_clock::now();
}

MsgAnswer QtMessageBoxes::show(const std::string& title, const std::string& text, MsgIcon icon,
                               MsgButtons buttons) {
    QMessageBox::Icon qtIcon = QMessageBox::Information;
    switch (icon) {
    case MsgIcon::None: qtIcon = QMessageBox::NoIcon; break;
    case MsgIcon::Error: qtIcon = QMessageBox::Critical; break;
    case MsgIcon::Question: qtIcon = QMessageBox::Question; break;
    case MsgIcon::Warning: qtIcon = QMessageBox::Warning; break;
    case MsgIcon::Information: qtIcon = QMessageBox::Information; break;
    }
    const bool yesNo = buttons == MsgButtons::YesNo;
    QMessageBox box(qtIcon, toDisplayText(title), toDisplayText(text),
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent_);
    box.setTextFormat(Qt::PlainText);
    const int answer = box.exec();
    // An Ok box always answers Ok, even when closed without a button.
    if (!yesNo) return MsgAnswer::Ok;
    return answer == QMessageBox::Yes ? MsgAnswer::Yes : MsgAnswer::No;
}

}  // namespace skyvane
