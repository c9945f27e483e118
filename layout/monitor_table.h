#pragma once
// `GetMonitorArea`: the monitor that holds the window's top-left corner, and `DesktopArea`,
// the extent of the whole desktop, within which the window is sized, dragged and restored.
//
// The first call builds `MonitorTable`, one row per counted screen (clones left out) in the
// system's order, at most four, and `DesktopArea`; later calls only search it. When the
// platform cannot list its monitors, the primary screen alone is the answer, and
// `DesktopArea` is set again at every call.
//
// Everything is in twips, 15 to the pixel. The fields hold 32 bits, so screens of any
// real size fit; a value that still does not fit is not stored and the field keeps what it
// had (0 in a new row, the primary screen's size in the desktop).
#include <array>
#include <cstdint>

#include "base/twips.h"
#include "seams/screens.h"

namespace skyvane {

struct MonitorArea {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool operator==(const MonitorArea&) const = default;
};

struct MonitorRow {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    bool operator==(const MonitorRow&) const = default;
};

class MonitorTable {
public:
    static constexpr int Rows = 4;

    // The monitor holding the point (windowLeft, windowTop), twips on the desktop: the first
    // row, in table order, whose right edge lies right of windowLeft and whose bottom edge
    // lies below windowTop (its left and top edges are not looked at). All zeros when no row
    // qualifies.
    MonitorArea GetMonitorArea(const Screens& screens, double windowLeft, double windowTop);

    // Row 1 of the design is rows[0]. A row whose Right is 0 ends the table for the search.
    std::array<MonitorRow, Rows> rows{};
    MonitorArea DesktopArea;

private:
    void build(const Screens& screens);
};

}  // namespace skyvane
