/*
 * Paints the inner area: autoFillBackground lays the palette colour, then paintEvent stretches the
 * source image over the whole area. It scales the image once per size in device pixels and keeps
 * that copy until the size or the source changes.
 */
#include "app/qt/window/window_surface.h"

#include <QPaintEvent>
#include <QPainter>

#include "app/qt/window/banded_draw.h"

namespace skyvane {

WindowSurface::WindowSurface(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
}

void WindowSurface::setBackgroundImage(const QImage& image) {
    // A null image clears the source, so paintEvent draws only the background colour.
    setBackgroundSource(image.isNull() ? std::function<QImage()>() : [image] { return image; });
}

void WindowSurface::setBackgroundSource(std::function<QImage()> source) {
    source_ = std::move(source);
    scaled_ = QImage();
    update();
}

void WindowSurface::paintEvent(QPaintEvent* event) {
    if (!source_) return;
    const qreal ratio = devicePixelRatioF();
    // For a 400 by 300 area at ratio 1.5 the copy is 600 by 450 pixels.
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (pixels.isEmpty()) return;
    if (scaled_.size() != pixels) {
        // Cleared first so that a source giving a null image leaves no stale copy; the next paint
        // asks the source again.
        scaled_ = QImage();
        const QImage original = source_();
        if (original.isNull()) return;
        const QImage::Format screen =
            original.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
        scaled_ = original.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(screen);
        scaled_.setDevicePixelRatio(ratio);
    }
    const QRect area = event->rect();
    QPainter painter(this);
    if (ratio == 1)
        drawInBands(painter, area.topLeft(), scaled_, area);
    else
        painter.drawImage(QRectF(area), scaled_, QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
}

}  // namespace skyvane
