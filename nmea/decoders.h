#pragma once
// Sentence decoders. Each walks the framed sentence comma by comma with fixed skips; positions
// count from the "$" as 1. A failed extraction leaves its field unchanged.
#include <string>
#include <string_view>

#include "nmea/receiver_state.h"

namespace skyvane {

// The time field step shared by GGA and RMC. c is the comma that ends the time field
// (0 when none); clockCaption is the caption the clock label shows now.
void TimeFieldStep(std::string_view sentence, int c, ReceiverState& rs, std::string_view clockCaption);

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
