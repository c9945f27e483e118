#pragma once
// The satellite sky view on `Anzeige_Sats`: a polar map of the sky with the zenith in the
// centre, the horizon on the outer ring, north up and east to the right. Each satellite in
// view is a disc coloured by its signal-to-noise ratio with its number in the middle; a disc
// used in the fix has a ring around it.
//
// A sky of the GPS table alone (GPS and its SBAS numbers) shows the bare numbers. Once another
// system is in view every number carries its system's letter ("G5", "R72", "S33"), and a
// legend in the corners outside the horizon counts the satellites of each system ("G 8 R 6"),
// if the box leaves room for it.
//
// Drawing order: background, rings, zenith dot, legend, the discs in the list's order (later
// ones cover earlier ones), and "Kein GSV-Signal" when no satellite is in view.
#include <string>
#include <vector>

#include "instruments/drawing_surface.h"
#include "nmea/sky.h"

namespace skyvane {

// Geometry of one drawing, twips of the box.
struct SkyViewGeometry {
    double hw = 0;  // centre x: integer part of half the width
    double hh = 0;  // centre y: integer part of half the height
    double R = 0;   // horizon radius before the inset: smaller half size less a tenth of hw
    double e = 0;   // zenith dot radius, also the inset of both rings
    double s = 0;   // satellite disc radius
    int lineWidth = 0;  // ring width in pixels; 0 keeps the width the box has

    // The inset is taken after halving, so this ring lies near 46 degrees, not 45.
    double innerRingRadius() const { return R / 2 - e; }
    double horizonRingRadius() const { return R - e; }
};

SkyViewGeometry skyViewGeometry(double widthTwips, double heightTwips, double fontPoints);

// Elevation 90 is the centre, 0 the horizon ring; azimuth 0 is up, 90 to the right.
SurfacePoint skyPosition(const SkyViewGeometry& g, double elevationDeg, double azimuthDeg);

// Green above 35 dB-Hz, yellow above 25, red below, grey for "no value" (exactly 0).
Colour snrColour(double snrDbHz);

inline constexpr const char* kNoGsvText = "Kein GSV-Signal";

// From the first GSV sentence (or redraw request) on, every pass draws the view.
inline bool skyViewDue(const ReceiverState& rs) { return rs.GsvSeen == 1; }

// Does the sky hold a system beyond the GPS table? Then the satellites are named with letters.
bool skyNeedsLetters(const std::vector<SkySatellite>& satellites);
// Are satellites of more than one system in view, one of them beyond the GPS table? Then the
// view and its description count them by system.
bool skyCountsBySystem(const std::vector<SkySatellite>& satellites);
// "5" in a sky of the GPS table alone, else "G5", "R72", "S33".
std::string satelliteLabel(const SkySatellite& satellite, bool lettered);

// Draws the whole view anew from the satellites in view, in their order.
void drawSkyView(DrawingSurface& box, const std::vector<SkySatellite>& satellites);

}  // namespace skyvane
