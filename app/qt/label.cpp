#include "app/qt/label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QResizeEvent>
#include <algorithm>
#include <utility>

#include "app/qt/display_text.h"
#include "app/qt/mouse_pointer.h"

namespace skyvane {

Label::Label(QWidget* parent) : QLabel(parent) {
    // Captions come from receivers and language files: never markup, never mnemonics.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The control's own shape, never the one the window shows around it.
    setCursor(cursorForPointer(mousePointer_));
    applyColours();
}

void Label::setCaption(std::string text) {
    // The pass writes most labels every cycle with what they already show; a repaint (and a
    // new text layout) is due only when the text changed.
    if (text == caption_) return;
    caption_ = std::move(text);
    setText(shownText());
    if (autoSize_) fitToText();
}

void Label::setForeColor(const QColor& colour) {
    if (colour == foreColor_) return;
    foreColor_ = colour;
    applyColours();
}

void Label::setBackColor(const QColor& colour) {
    if (colour == backColor_) return;
    backColor_ = colour;
    applyColours();
}

void Label::setBackStyle(BackStyle style) {
    if (style == backStyle_) return;
    backStyle_ = style;
    applyColours();
}

void Label::setAutoSize(bool on) {
    autoSize_ = on;
    setText(shownText());
    if (autoSize_) fitToText();
}

void Label::setMousePointer(int pointer) {
    mousePointer_ = pointer;
    setCursor(cursorForPointer(pointer));
}

void Label::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() != QEvent::FontChange) return;
    setText(shownText());
    if (autoSize_) fitToText();
}

void Label::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    if (event->oldSize().height() != event->size().height()) setText(shownText());
}

QString Label::shownText() const {
    QString all = toDisplayText(caption_);
    // A label that takes the size of its text shows all of it.
    if (autoSize_) return all;
    // Every line of the text takes at least one line on screen (more where it wraps), and the
    // text is aligned to the top: what follows the lines that fill the height is never seen. The
    // data log keeps 2,000 characters, of which a dozen lines show; laying out the rest for each
    // new sentence cost more than the whole decoding.
    const int visibleLines = height() / std::max(1, fontMetrics().lineSpacing()) + 2;
    qsizetype end = -1;
    for (int line = 0; line < visibleLines; ++line) {
        end = all.indexOf(QLatin1Char('\n'), end + 1);
        if (end < 0) return all;
    }
    all.truncate(end);
    return all;
}

void Label::mouseDoubleClickEvent(QMouseEvent* event) {
    if (doubleClickHandler_)
        doubleClickHandler_();
    else
        QLabel::mouseDoubleClickEvent(event);
    event->accept();
}

void Label::applyColours() {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, foreColor_);
    pal.setColor(QPalette::Window, backColor_);
    setPalette(pal);
    setAutoFillBackground(backStyle_ == BackOpaque);
    update();
}

void Label::fitToText() {
    resize(sizeHint());
}

}  // namespace skyvane
