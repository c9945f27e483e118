#pragma once
// Copies part of a picture to a painter one band of rows at a time. Qt's raster engine hands a
// copy of 96 rows or more to its thread pool and waits for the pool to finish: for the few
// rows a repaint copies, waking the pool's threads costs more than the copy itself, on every
// repaint. The pixels are the same.
#include <QImage>
#include <QPainter>
#include <QRect>
#include <algorithm>

namespace skyvane {

inline constexpr int BandRows = 64;

// The image is drawn at its own size: `from` lands at `to`.
inline void drawInBands(QPainter& painter, QPoint to, const QImage& picture, const QRect& from) {
    for (int y = 0; y < from.height(); y += BandRows) {
        const QRect band(from.x(), from.y() + y, from.width(), std::min(BandRows, from.height() - y));
        painter.drawImage(to + QPoint(0, y), picture, band);
    }
}

}  // namespace skyvane
