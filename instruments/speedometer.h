#pragma once
// `TachoDarstellen`: the speedometer dial on `Anzeige_Tacho`. A scale from 0 to `DialSweep`
// numbered every 20 with a minor tick between the numbers, dark-red limit marks at 30, 50 and
// 130, a blue mark at the mean and a red one at the highest speed since Start, a white needle
// and hub. Every call draws the whole dial anew.
//
// Angles are dial units (one unit per km/h): scale value s lies at `DialStart` + s units, and
// a unit is 1/`DialUnitsPerRadian` radian, turning clockwise on the screen from the x axis.
#include <cstdint>
#include <optional>

#include "instruments/drawing_surface.h"
#include "nmea/receiver_state.h"
#include "settings/settings_table.h"

namespace skyvane {

struct DialConstants {
    double DialUnitsPerRadian = 50;
    double DialStart = 135;
    double DialSweep = 200;
    double TickInset = 110;      // twips added to the font margin for the inner end of ticks
    std::int16_t DialInset = 100;  // twips between the box edge and the outer end of ticks
    double NeedleFactor = 720;   // the needle is shortened by font twips * NeedleFactor / 190
    double HubExtra = 50;        // twips added to half the font twips for the hub radius
    bool operator==(const DialConstants&) const = default;
};

// `SettingsTable` rows 10 (`DialSweep`), 11 (`NeedleFactor`) and 12 (`HubExtra`); an empty
// cell keeps the designed value.
DialConstants dialConstantsFrom(const SettingsTable& settings);

// One drawing's geometry in the box's twips.
struct SpeedometerGeometry {
    DialConstants k;
    double cx = 0, cy = 0;  // centre, integer parts of the half sizes
    double f = 0;           // font size in twips
    double m = 0;           // inner margin of ticks: f + TickInset

    // The point at margin d from the box edge at angle u. Horizontal and vertical radii are
    // cx - d and cy - d, so a box that is not square gives an ellipse.
    SurfacePoint dialPoint(double d, double u) const;
    // Top-left corner of a number's text at tick u; the leftward shift grows along the scale
    // so the numbers on the right-hand side clear their ticks.
    SurfacePoint numberAnchor(double u, double textWidth, double textHeight) const;
    SurfacePoint needleTip(double speed) const;
    double hubRadius() const;
};

SpeedometerGeometry speedometerGeometry(double widthTwips, double heightTwips, double fontPoints,
                                        const DialConstants& constants = {});

// Needle width Wn = round((font size - 3) / 2), half to even; the limit marks take Wn - 1 and
// the statistics marks Wn - 2. nullopt when the font size gives no usable number.
std::optional<int> needleWidth(double fontPoints);

// Draws the dial with the needle at speed v (km/h) and the marks of the speed statistics as
// they stand; the pass feeds a sample into them (addSpeedSample) before it asks.
void TachoDarstellen(DrawingSurface& box, const ReceiverState& rs, int v, const DialConstants& constants = {});

}  // namespace skyvane
