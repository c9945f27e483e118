#pragma once
// Sentence decoders. Each reads its sentence into the typed value of sentences.h, then applies
// that value to the receiver state: the steps that look at what the state already holds
// (smoothing, the clock's staleness, the ageing of the satellite tables) are the apply step's.
// A field the read found absent leaves its value unchanged.
#include <optional>
#include <string>
#include <string_view>

#include "nmea/receiver_state.h"
#include "nmea/sentences.h"

namespace skyvane {

// The time field step shared by GGA and RMC. clockCaption is the caption the clock label shows now.
void TimeFieldStep(const std::optional<TimeField>& time, ReceiverState& rs, std::string_view clockCaption);

void applyGGA(const GgaSentence& gga, ReceiverState& rs, std::string_view clockCaption);
void applyVTG(const VtgSentence& vtg, ReceiverState& rs);
void applyRMC(const RmcSentence& rmc, ReceiverState& rs, std::string_view clockCaption);
void applyGSV(const GsvSentence& gsv, ReceiverState& rs);
void applyGSA(const GsaSentence& gsa, ReceiverState& rs);
// Decoded as the GGA it stands for, so both show alike.
void applyGNS(const GnsSentence& gns, ReceiverState& rs, std::string_view clockCaption);

// Read and apply.
void DecodeGGA(std::string_view sentence, ReceiverState& rs, std::string_view clockCaption);
void DecodeVTG(std::string_view sentence, ReceiverState& rs);
void DecodeRMC(std::string_view sentence, ReceiverState& rs, std::string_view clockCaption);
void DecodeGSV(std::string_view sentence, ReceiverState& rs);
// The satellites used in the fix, per system.
void DecodeGSA(std::string_view sentence, ReceiverState& rs);
// GNS, which some receivers send instead of GGA: the same fields, decoded as the GGA they stand for.
void DecodeGNS(std::string_view sentence, ReceiverState& rs, std::string_view clockCaption);
// The GGA sentence a GNS sentence stands for ("$GPGGA,..." with the fix quality from the mode).
std::string GgaOfGns(std::string_view gns);

// After the decoder of every pass that framed a sentence.
void CountSatellitesShown(ReceiverState& rs);

}  // namespace skyvane
