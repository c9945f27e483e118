#pragma once
// The window's appearance between runs: `RegEinlesen` gives the window and every label and
// instrument box their stored font, colours, place and size at start-up, `EndeSpeichern`
// stores them at the end, one key per control below "Software\Skyvane", and a few values for
// the whole program in "Software\Skyvane\Programm".
//
// Every value is a REG_SZ text under HKEY_CURRENT_USER: numbers in the locale's decimal form,
// true and false as "-1" and "0". A value absent or one the property refuses (not a number,
// another locale's decimal form, a colour that is no colour) leaves the property as it is,
// and the reading goes on with the next one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "seams/clock.h"
#include "seams/control_properties.h"
#include "layout/monitor_table.h"
#include "settings/settings_table.h"

namespace skyvane {

inline constexpr std::string_view ProgramKey = "Software\\Skyvane\\Programm";

// "Software\Skyvane\" + the control's name.
std::string controlKey(std::string_view control);

// The desktop's frame and caption sizes, twips, as start-up found them.
struct DesktopMetrics {
    double CaptionMenuHeight = 540;  // caption plus menu bar
    std::int16_t FrameWidth = 60;
};

// The window first, then its labels and the picture boxes not tagged "X", in control order.
std::vector<std::string> participatingControls(const ControlProperties& window);

// Numbers as stored: the shortest text of up to significantDigits digits, with the locale's
// decimal separator (and an exponent where the value needs one).
std::string localeNumberText(double value, int significantDigits = 15);
// A stored number read back with the locale's separator: the whole text, blanks around it
// allowed. nullopt for anything else, including a point where the locale has a comma.
std::optional<double> localeNumber(std::string_view text);

// `RegEinlesen`: the speedometer's constants into `settings`, then the stored values into
// the window and its controls, serving pending events before each next control. The window's
// size keeps its inner area when the frame or caption size differs from the one it was stored
// with; at last a window stored outside the desktop is moved back onto it.
void RegEinlesen(ControlProperties& window, EventPump& events, SettingsTable& settings,
                 const DesktopMetrics& metrics, const MonitorArea& desktop);

struct EndValues {
    bool SaveLayoutOnExit = true;
    // The inner size at the last layout.
    double LastScaleWidth = 0;
    std::int32_t LastScaleHeight = 0;
    DesktopMetrics metrics;
    double LatDeg = 0;
    double LonDeg = 0;
};

// `EndeSpeichern` (the serial port is the caller's to close first): a window that is not in
// its normal state is minimised; then either every control's values and the program-wide
// values are written, all in one save, or after a layout reset every control's key is deleted.
void EndeSpeichern(ControlProperties& window, EventPump& events, const EndValues& values);

}  // namespace skyvane
