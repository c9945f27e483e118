#pragma once
// Start-up, end and the stored layout: `Form_Load` sizes and places the window, loads the
// language file and the stored settings and starts the acquisition; `EndeSpeichern` stores the
// layout at the end; between them the layout follows the window's size. A part of the
// conductor: it works on the conductor's state and keeps the window's layout state of its own.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "layout/layout_engine.h"
#include "layout/monitor_table.h"
#include "layout/proportion_table.h"
#include "seams/control_properties.h"
#include "seams/screens.h"
#include "settings/stored_settings.h"
#include "settings/time_zone.h"

namespace skyvane {

class Acquisition;
struct StartupPlatform;

class WindowSession {
public:
    explicit WindowSession(Acquisition& conductor) : acq_(conductor) {}

    // Sizes and places the window, loads the language file and the stored settings, takes the
    // proportions and the time zone, lays out, shows the window and starts the acquisition.
    // False when the program ends at once (no language file).
    bool Form_Load(const StartupPlatform& platform);
    // The proportions of every control to the inner size, then `EinstUmsetzen`.
    void INILaden(const TimeZone& zone);
    // The time zone into `UtcOffsetHours`, and a full redraw.
    void EinstUmsetzen(const TimeZone& zone);
    // Closes the port and stores the layout, the window and the last position.
    void EndeSpeichern();

    // The window's properties by design name: the control model the window shows. Without them
    // start-up cannot run and the end of the program stores nothing.
    void setWindowProperties(ControlProperties* properties);
    ControlProperties* windowProperties() const { return properties_; }

    std::filesystem::path ProgramFolder;
    ProportionTable proportions;
    MonitorTable monitors;
    DesktopMetrics metrics;
    // The inner size at the last layout.
    double LastScaleWidth = 0;
    std::int32_t LastScaleHeight = 0;
    // The layout engine's; every key release sets it.
    bool PlacementDone = false;
    // False after a confirmed layout reset: the end of the program then deletes the stored
    // layout instead of writing it.
    bool SaveLayoutOnExit = false;

    // The window's resize event: a layout when the window has a size worth laying out.
    void Form_Resize();
    // The whole layout: `Menu`(0) disabled meanwhile, every control placed from its row, the
    // boxes and the window cleared to their backgrounds, then the instruments redrawn (at once
    // while stopped, by the next tick while running). Nothing without window properties.
    void layoutAndRedraw();
    // `SaveSize` for the named control.
    void SaveSize(std::string_view control);
    // How the boxes and the window are cleared to their backgrounds; nullptr for not at all.
    void setLayoutRedraw(LayoutRedraw* redraw);
    LayoutRedraw* layoutRedraw() const { return layoutRedraw_; }
    // 1 while a resize waits for its layout.
    std::int16_t layoutPending() const { return layout_ ? layout_->LayoutPending : 0; }

private:
    void takeLayoutSize();
    void placeWindow(const Screens& screens);

    Acquisition& acq_;
    ControlProperties* properties_ = nullptr;
    bool settingsRead_ = false;
    std::optional<LayoutEngine> layout_;
    LayoutRedraw* layoutRedraw_ = nullptr;
};

}  // namespace skyvane
