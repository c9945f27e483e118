#pragma once
// What the labels show of the receiver state: the captions a decoding pass writes into the
// display model. Writing a caption changes no state; the pass settles the state first.
#include "i18n/language_table.h"
#include "nmea/receiver_state.h"
#include "seams/window.h"

namespace skyvane {

// `Uhrzeit` shows `ClockText`.
void WriteClockLabel(const ReceiverState& rs, WindowControls& window);

// `Kilometer` shows `Odometer` ("0.000") and the unit.
void WriteOdometerLabel(const ReceiverState& rs, WindowControls& window, const LanguageTable& texts);

// `GPS_Status` (fix or no fix) and `GPS_FIX` (since when, or how long the wait lasts).
void WriteFixLabels(const ReceiverState& rs, WindowControls& window, const LanguageTable& texts);

// `GPS_Satelliten`, `Buffer`, `GPS_Empfang`, `GPS_Hoehe` and `GPS_DGPS`, in this order. The
// DGPS label stays as it is after a DGPS fix's sentence other than GGA.
void WriteLabelBlock(const ReceiverState& rs, WindowControls& window, const LanguageTable& texts);

// `Geschwindigkeit` and `Geschwindigkeit2`, only in passes that decoded a speed.
void WriteSpeedLabels(const ReceiverState& rs, WindowControls& window, const LanguageTable& texts);

// A receiver gone silent: no speed, no fix, and the label block of the emptied state.
void WriteSilentLabels(const ReceiverState& rs, WindowControls& window, const LanguageTable& texts);

}  // namespace skyvane
