/*
 * Draws the stored background image stretched over the whole widget with smooth scaling on each
 * paint, over the palette colour that autoFillBackground lays first.
 */
#include "app/qt/window_surface.h"

#include <QPainter>

namespace skyvane {

WindowSurface::WindowSurface(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
}

void WindowSurface::setBackgroundImage(const QImage& image) {
    backgroundImage_ = image;
    update();
}

void WindowSurface::paintEvent(QPaintEvent*) {
    if (backgroundImage_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), backgroundImage_);
}

}  // namespace skyvane
