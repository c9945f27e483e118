#include "app/qt/window/picture_box.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QPainter>
#include <QResizeEvent>

#include "app/qt/window/banded_draw.h"
#include "app/qt/window/mouse_pointer.h"

namespace skyvane {

namespace {
// A plain QWidget is a nameless filler to a screen reader, which may pass it by; the boxes are
// pictures with a name and a description of what they show.
QAccessibleInterface* accessibleBox(const QString& className, QObject* object) {
    if (className == QLatin1String(PictureBox::staticMetaObject.className()) && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    return nullptr;
}
}  // namespace

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    static const bool described = (QAccessible::installFactory(accessibleBox), true);
    (void)described;
    // The canvas covers every pixel, so Qt need not erase behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    canvas_ = QImage(QSize(1, 1), QImage::Format_RGB32);
    canvas_.fill(backColor_);
    // The control's own shape, never the one the window shows around it.
    setCursor(cursorForPointer(mousePointer_));
}

void PictureBox::setBackColor(const QColor& colour) {
    backColor_ = colour;
    clear();
}

void PictureBox::setForeColor(const QColor& colour) {
    if (colour == foreColor_) return;
    foreColor_ = colour;
    if (changeHandler_) changeHandler_();
}

void PictureBox::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange && changeHandler_) changeHandler_();
}

void PictureBox::setBackgroundImage(const QImage& image) {
    backgroundImage_ = image;
    if (autoSize_) fitToImage();
}

void PictureBox::setAutoSize(bool on) {
    autoSize_ = on;
    if (autoSize_) fitToImage();
}

void PictureBox::setMousePointer(int pointer) {
    mousePointer_ = pointer;
    setCursor(cursorForPointer(pointer));
}

void PictureBox::clear() {
    endPainting();
    fitCanvas();
    ++changes_;
    canvas_.fill(backColor_);
    update();
}

void PictureBox::drawBackgroundImage() {
    if (!hasBackgroundImage()) return;
    endPainting();
    fitCanvas();
    ++changes_;
    QPainter painter(&canvas_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), canvas_.size()), backgroundImage_);
    painter.end();
    update();
}

void PictureBox::setPicture(const QImage& picture) {
    endPainting();
    fitCanvas();
    if (picture.size() != canvas_.size() || picture.format() != canvas_.format()) return;
    ++changes_;
    canvas_ = picture;
    update();
}

void PictureBox::paintEvent(QPaintEvent* event) {
    endPainting();
    fitCanvas();
    QPainter painter(this);
    drawInBands(painter, event->rect().topLeft(), canvas_, event->rect());
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    fitCanvas();
    QWidget::resizeEvent(event);
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (doubleClickHandler_) doubleClickHandler_();
    else QWidget::mouseDoubleClickEvent(event);
}

QImage& PictureBox::canvas() {
    endPainting();
    fitCanvas();
    ++changes_;
    return canvas_;
}

QPainter& PictureBox::painter() {
    fitCanvas();
    ++changes_;
    if (!painter_) painter_ = std::make_unique<QPainter>(&canvas_);
    return *painter_;
}

QImage PictureBox::snapshot() {
    endPainting();
    return canvas_;
}

void PictureBox::endPainting() { painter_.reset(); }

void PictureBox::fitCanvas() {
    // Follows the widget's size at once, not at the (for a hidden widget, postponed) resize
    // event. The drawing stays where it was (top-left); new area shows the background colour.
    const QSize wanted = size().expandedTo(QSize(1, 1));
    if (wanted == canvas_.size()) return;
    endPainting();
    ++changes_;
    QImage resized(wanted, QImage::Format_RGB32);
    resized.fill(backColor_);
    QPainter painter(&resized);
    painter.drawImage(QPoint(0, 0), canvas_);
    painter.end();
    canvas_ = std::move(resized);
}

void PictureBox::fitToImage() {
    if (!hasBackgroundImage() || size() == backgroundImage_.size()) return;
    resize(backgroundImage_.size());
    if (changeHandler_) changeHandler_();
}

}  // namespace skyvane
