/*
 * Builds the fixed-size info dialog, converting every geometry from twips to pixels. A frame holds
 * the title and an underlined blue link label, and a default close button sits below it. The link
 * label runs `openHomepage` when clicked. The close button closes the dialog, which then deletes
 * itself. The button's caption is taken from `closeCaption` each time the dialog is shown or
 * activated, so it follows the current language.
 */
#include "app/qt/dialogs/info_dialog.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <utility>

#include "app/qt/window/display_text.h"
#include "base/twips.h"

namespace skyvane {
namespace {

QRect twipsRect(int left, int top, int width, int height) {
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

// A label that runs its action on a click (press and release on it with the left button).
class LinkLabel final : public QLabel {
public:
    // An empty action is allowed; clicks then do nothing.
    LinkLabel(QWidget* parent, std::function<void()> action) : QLabel(parent), action_(std::move(action)) {}

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Only a left release inside the label runs the action, so moving off before releasing
        // cancels it; QLabel still receives the event.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && action_) action_();
        QLabel::mouseReleaseEvent(event);
    }

private:
    std::function<void()> action_;
};

}  // namespace

InfoDialog::InfoDialog(QWidget* parent, const std::string& address, std::function<std::string()> closeCaption,
                       std::function<void()> openHomepage)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      closeCaption_(std::move(closeCaption)) {
    setObjectName(QStringLiteral("Form2"));
    // Closing deletes the dialog and its child widgets.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Skyvane - Info"));
    QFont dialogFont(QStringLiteral("MS Sans Serif"));
    dialogFont.setPointSizeF(8.25);
    setFont(dialogFont);
    setFixedSize(twipsToPixels(3330), twipsToPixels(2325));

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(twipsRect(135, 135, 3075, 1590));

    lblTitle_ = new QLabel(frame);
    lblTitle_->setObjectName(QStringLiteral("lblTitle"));
    lblTitle_->setGeometry(twipsRect(135, 315, 2805, 930));
    lblTitle_->setTextFormat(Qt::PlainText);
    lblTitle_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette titlePalette = lblTitle_->palette();
    // The title text is fixed to black, whatever the palette's text colour.
    titlePalette.setColor(QPalette::WindowText, QColor(0, 0, 0));
    lblTitle_->setPalette(titlePalette);
    lblTitle_->setText(QStringLiteral("Skyvane 1.0 for PC"));

    label1_ = new LinkLabel(frame, std::move(openHomepage));
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setGeometry(twipsRect(180, 1260, 2715, 195));
    label1_->setTextFormat(Qt::PlainText);
    label1_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont linkFont(QStringLiteral("MS Sans Serif"));
    linkFont.setPointSizeF(8.25);
    linkFont.setUnderline(true);
    label1_->setFont(linkFont);
    QPalette linkPalette = label1_->palette();
    linkPalette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    label1_->setPalette(linkPalette);
    label1_->setCursor(Qt::PointingHandCursor);
    label1_->setText(toDisplayText(address));

    command1_ = new QPushButton(this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setGeometry(twipsRect(900, 1845, 1455, 375));
    // The '&' makes S the keyboard mnemonic. This designed caption stays until `takeButtonCaption`
    // finds a text.
    command1_->setText(QStringLiteral("&Schliessen"));
    // As the default button, it is pressed by Enter.
    command1_->setDefault(true);
    connect(command1_, &QPushButton::clicked, this, &QDialog::close);
}

void InfoDialog::setInfoText(const std::string& text) { lblTitle_->setText(toDisplayText(text)); }

bool InfoDialog::event(QEvent* event) {
    // Each activation fetches the caption again, so a language change made while the dialog is
    // open shows at its next activation.
    if (event->type() == QEvent::WindowActivate) takeButtonCaption();
    return QDialog::event(event);
}

void InfoDialog::showEvent(QShowEvent* event) {
    // Shown counts as activated, also where the platform never activates a window.
    takeButtonCaption();
    QDialog::showEvent(event);
}

void InfoDialog::takeButtonCaption() {
    // A language file without the text keeps the caption the button has.
    const std::string caption = closeCaption_ ? closeCaption_() : std::string();
    if (!caption.empty()) command1_->setText(toDisplayText(caption));
}

}  // namespace skyvane
