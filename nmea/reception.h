#pragma once
// How the receiver rates its reception: the HDOP's rating (`Text` 45 to 48) with its colour,
// and the time of the latest DGPS fix.
#include <string>

#include "base/colour.h"
#include "i18n/language_table.h"
#include "nmea/receiver_state.h"

namespace skyvane {

// Colours of the reception rating.
inline constexpr Colour ReceptionRed = rgb(255, 0, 0);
inline constexpr Colour ReceptionGreen = rgb(0, 255, 0);
inline constexpr Colour ReceptionYellow = rgb(255, 255, 0);

// The rating that `GPS_Empfang` shows after the HDOP, and the colour that goes with it.
TextRow receptionRatingRow(double hdop);
std::string receptionRatingText(const LanguageTable& texts, double hdop);
Colour receptionRatingColour(double hdop);

// Every pass that shows the label block: the reception colour of the HDOP, and the time of
// the latest DGPS fix, which the DGPS label shows as "lost since" while the fix goes on
// without corrections. A DGPS fix counts only from a GGA, which brings its age and station.
void NoteReception(ReceiverState& rs);

}  // namespace skyvane
