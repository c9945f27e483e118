#pragma once
// The captions a decoding pass writes into the window's labels: the clock, the odometer, the
// block of satellites, buffer, reception, altitude and DGPS, and the two speed labels.
#include <cstdint>
#include <string>

#include "seams/window.h"
#include "i18n/language_table.h"
#include "base/colour.h"
#include "nmea/receiver_state.h"

namespace skyvane {

// Colours of the reception rating.
inline constexpr Colour ReceptionRed = rgb(255, 0, 0);
inline constexpr Colour ReceptionGreen = rgb(0, 255, 0);
inline constexpr Colour ReceptionYellow = rgb(255, 255, 0);

// `Uhrzeit` shows `ClockText`.
void WriteClockLabel(ReceiverState& rs, WindowControls& window, const LanguageTable& texts);

// `Kilometer` shows `Odometer` ("0.000") and the unit.
void WriteOdometerLabel(ReceiverState& rs, WindowControls& window, const LanguageTable& texts);

// The rating of the reception that `GPS_Empfang` shows after the HDOP (`Text` 45 to 48), and
// the colour that goes with it.
std::string receptionRatingText(const LanguageTable& texts, double hdop);
Colour receptionRatingColour(double hdop);

// `GPS_Satelliten`, `Buffer`, `GPS_Empfang` (choosing `ReceptionColour`), `GPS_Hoehe` and
// `GPS_DGPS`, in this order. Also keeps the time of the latest DGPS fix, which the DGPS label
// shows as "lost since" while the fix goes on without corrections.
void WriteLabelBlock(ReceiverState& rs, WindowControls& window, const LanguageTable& texts);

// `Geschwindigkeit` and `Geschwindigkeit2`, only in passes that decoded a speed.
void WriteSpeedLabels(ReceiverState& rs, WindowControls& window, const LanguageTable& texts);

}  // namespace skyvane
