#pragma once
// The items of the window's menu arrays (control_names.h) by what they do. The window hands
// the designed `Menu_Click` and its kin a bare index; everything else names the item. The
// indices have gaps because the arrays keep the design's numbering, which the language file's
// `Menu_Caption` rows follow (text_rows.h).
namespace skyvane::cmd {

// The menu bar.
namespace Menu {
enum Item : int {
    StartStop = 0,        // its caption tells which of the two it does now
    PauseContinue = 1,    // likewise
    StopCaption = 2,      // hidden: holds the caption item 0 takes while running
    ContinueCaption = 3,  // hidden: holds the caption item 1 takes while paused
    SurfaceMenu = 6,      // opens MOber; the window's background pops it up too
    ToolsMenu = 13,       // opens MExtra
    InfoMenu = 15,        // opens Minfo
    End = 16,
};
}  // namespace Menu

// The surface menu.
namespace MOber {
enum Item : int {
    Locked = 41,  // ticked while the surface cannot be moved or restyled
    Reset = 42,   // the designed layout at the next start
};
}  // namespace MOber

// The Tools menu.
namespace MExtra {
enum Item : int {
    Kml = 4,  // the position as a KML file
    Map = 5,  // the position on the online map
    Record = 6,
    Play = 7,
    PlaySpeed = 8,
    SaveTrack = 9,
};
}  // namespace MExtra

// The Info menu.
namespace Minfo {
enum Item : int {
    Homepage = 1,
    InfoSeparator = 4,
    Info = 6,  // the info dialog
    UpdateSeparator = 8,
    Update = 9,  // the update check
};
}  // namespace Minfo

// The format menu of a control, popped up as `MFormat`.
namespace MTMaus {
enum Item : int {
    Font = 2,
    FontColour = 3,
    BackColour = 4,
    Transparent = 5,  // ticked while the label's background is transparent
};
}  // namespace MTMaus

}  // namespace skyvane::cmd
