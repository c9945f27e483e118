/*
 * Fills MonitorTable's rows and DesktopArea from the platform's screen list and answers which
 * monitor holds a point. build converts each non-mirrored screen's edges to twips in list order.
 * It also widens the desktop from the primary screen's size out to the farthest right and bottom
 * edges. GetMonitorArea builds the table whenever its first row is empty and then scans the rows
 * in order.
 */
#include "layout/monitor_table.h"

#include <cmath>
#include <limits>

namespace skyvane {

namespace {

// Pixels times the factor, rounded halves to even, into the field; a product the field
// cannot hold leaves it as it was.
void storeTwips(std::int32_t& field, double pixels) {
    // std::nearbyint rounds halves to even under the default rounding mode; for example, 1920
    // pixels give 28800 twips.
    const double twips = std::nearbyint(pixels * TwipsPerPixel);
    if (!std::isfinite(twips) || twips < std::numeric_limits<std::int32_t>::min() ||
        twips > std::numeric_limits<std::int32_t>::max())
        return;
    field = static_cast<std::int32_t>(twips);
}

bool fitsField(std::int64_t value) {
    return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

void MonitorTable::build(const Screens& screens) {
    rows = {};
    const ScreenGeometry primary = screens.primaryScreen();
    MonitorArea desktop;
    storeTwips(desktop.Width, primary.width);
    storeTwips(desktop.Height, primary.height);

    std::size_t row = 0;
    for (const ScreenGeometry& screen : screens.screens()) {
        if (screen.mirror) continue;
        const double right = static_cast<double>(screen.left) + screen.width;
        const double bottom = static_cast<double>(screen.top) + screen.height;
        // Example: a 1920-pixel primary screen gives 28800; a second screen at left 1920 and 1280
        // pixels wide has its right edge at 3200 pixels, so the desktop width becomes 48000.
        if (right * TwipsPerPixel > desktop.Width) storeTwips(desktop.Width, right);
        if (bottom * TwipsPerPixel > desktop.Height) storeTwips(desktop.Height, bottom);
        // A fifth screen still widens the desktop, but has no row.
        if (row < rows.size()) {
            MonitorRow& r = rows[row];
            storeTwips(r.Left, screen.left);
            storeTwips(r.Top, screen.top);
            storeTwips(r.Right, right);
            storeTwips(r.Bottom, bottom);
        }
        // Every screen that is not a mirror is counted, so the rows follow the list order of the
        // counted screens.
        ++row;
    }
    DesktopArea = desktop;
}

MonitorArea MonitorTable::GetMonitorArea(const Screens& screens, double windowLeft, double windowTop) {
    if (screens.screens().empty()) {
        const ScreenGeometry primary = screens.primaryScreen();
        MonitorArea whole;
        storeTwips(whole.Width, primary.width);
        storeTwips(whole.Height, primary.height);
        DesktopArea = whole;
        return whole;
    }
    // An empty first row stands for an unbuilt table, so if the first screen's right edge is
    // stored as 0 the table is rebuilt at every call.
    if (rows[0].Right == 0) build(screens);

    MonitorArea result;
    for (const MonitorRow& row : rows) {
        if (windowTop < row.Bottom && windowLeft < row.Right) {
            const std::int64_t width = std::int64_t{row.Right} - row.Left;
            const std::int64_t height = std::int64_t{row.Bottom} - row.Top;
            if (fitsField(width) && fitsField(height))
                result = {row.Left, row.Top, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
        }
        // The scan stops at the first row with a positive width or at the first empty row; a
        // qualifying row whose size does not fit the fields leaves result at zeros and the scan
        // goes on.
        if (result.Width > 0 || row.Right == 0) break;
    }
    return result;
}

}  // namespace skyvane
