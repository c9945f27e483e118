#pragma once
// The satellite sky view on `Anzeige_Sats`: a polar map of the sky with the zenith in the
// centre, the horizon on the outer ring, north up and east to the right. Each satellite in
// view is a disc coloured by its signal-to-noise ratio with its number in the middle.
//
// Drawing order: background, rings, zenith dot, discs by increasing number (later ones cover
// earlier ones), and "Kein GSV-Signal" when no satellite is in view.
#include "instruments/drawing_surface.h"
#include "nmea/receiver_state.h"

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

// Draws the whole view anew from the table's satellites whose InView is 1.
void drawSkyView(DrawingSurface& box, const SatelliteTable& satellites);

}  // namespace skyvane
