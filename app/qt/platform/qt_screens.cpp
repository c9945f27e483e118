/*
 * Turns Qt's screens into ScreenGeometry values from each screen's full geometry, and marks a
 * screen as a mirror when an earlier one covers the same rectangle.
 */
#include "app/qt/platform/qt_screens.h"

#include <QGuiApplication>
#include <QList>
#include <QRect>
#include <QScreen>

namespace skyvane {

namespace {

ScreenGeometry geometryOf(const QScreen* screen) {
    const QRect area = screen->geometry();
    return {area.x(), area.y(), area.width(), area.height(), false};
}

}  // namespace

std::vector<ScreenGeometry> QtScreens::screens() const {
    std::vector<ScreenGeometry> list;
    QList<QRect> seen;
    for (const QScreen* screen : QGuiApplication::screens()) {
        ScreenGeometry geometry = geometryOf(screen);
        // Each screen is checked against all earlier rectangles. Two screens both at 0,0 with size
        // 1920x1080 give false for the first and true for the second.
        geometry.mirror = seen.contains(screen->geometry());
        seen.append(screen->geometry());
        list.push_back(geometry);
    }
    return list;
}

ScreenGeometry QtScreens::primaryScreen() const {
    const QScreen* primary = QGuiApplication::primaryScreen();
    // A null primary screen yields a value-initialised ScreenGeometry.
    return primary ? geometryOf(primary) : ScreenGeometry{};
}

}  // namespace skyvane
