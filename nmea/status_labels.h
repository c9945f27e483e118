#pragma once
// The captions a decoding pass writes into the window's labels: the clock, the odometer, the
// block of satellites, buffer, reception, altitude and DGPS, and the two speed labels.
#include <cstdint>

#include "seams/window.h"
#include "i18n/language_table.h"
#include "nmea/receiver_state.h"

namespace skyvane {

// Colours of the reception rating, as red + 256 * green + 65536 * blue.
inline constexpr std::uint32_t ReceptionRed = 255;
inline constexpr std::uint32_t ReceptionGreen = 255 * 256;
inline constexpr std::uint32_t ReceptionYellow = 255 + 255 * 256;

// `Uhrzeit` shows `ClockText`.
void WriteClockLabel(ReceiverState& rs, WindowControls& window, const LanguageTable& texts);

// `Kilometer` shows `Odometer` ("0.000") and the unit.
void WriteOdometerLabel(ReceiverState& rs, WindowControls& window, const LanguageTable& texts);

// `GPS_Satelliten`, `Buffer`, `GPS_Empfang` (choosing `ReceptionColour`), `GPS_Hoehe` and
// `GPS_DGPS`, in this order. Also keeps the time of the latest DGPS fix, which the DGPS label
// shows as "lost since" while the fix goes on without corrections.
void WriteLabelBlock(ReceiverState& rs, WindowControls& window, const LanguageTable& texts);

// `Geschwindigkeit` and `Geschwindigkeit2`, only in passes that decoded a speed.
void WriteSpeedLabels(ReceiverState& rs, WindowControls& window, const LanguageTable& texts);

}  // namespace skyvane
