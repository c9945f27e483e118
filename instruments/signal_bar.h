#pragma once
// The signal-quality bar on `Anzeige_Empfang`: a bar standing on the bottom edge that fills
// the box for an HDOP below 1.5 and shrinks as the HDOP grows, never below a tenth of the box,
// in the reception colour of the pass, with the number of satellites in use near its foot.
#include <string>

#include "instruments/drawing_surface.h"
#include "nmea/receiver_state.h"

namespace skyvane {

// The bar's top edge in twips from the box's top: 0 (full bar) below HDOP 1.5, else
// round(H * (HDOP - 1) / 10), at most round(H / 10 * 9). An HDOP that cannot be compared
// gives the full bar.
double signalBarTop(double heightTwips, double hdop);

// The satellite count as shown: "08" becomes "8"; empty when the text is not a number.
std::string satelliteCountText(const std::string& satsInUse);

// The decoding pass draws the bar whenever it has an HDOP above 0.
bool signalBarDue(const ReceiverState& rs);

void paintSignalBar(DrawingSurface& box, double hdop, const std::string& satsInUse, Colour receptionColour);

}  // namespace skyvane
