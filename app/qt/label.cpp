#include "app/qt/label.h"

#include <QEvent>
#include <QMouseEvent>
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
    setText(toDisplayText(caption_));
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
    if (autoSize_) fitToText();
}

void Label::setMousePointer(int pointer) {
    mousePointer_ = pointer;
    setCursor(cursorForPointer(pointer));
}

void Label::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange && autoSize_) fitToText();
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
