#pragma once
// The main window's keys and double clicks, handed to the conductor: Form_KeyDown and
// Form_KeyUp, the online map on the position labels, the odometer reset on `Kilometer`, and
// the window's own background, which toggles between maximised and normal.
namespace skyvane {

class Acquisition;
class GPSWindow;

void connectShortcuts(GPSWindow& window, Acquisition& acquisition);

}  // namespace skyvane
