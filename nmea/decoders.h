#pragma once
// Sentence decoders. Each walks the framed sentence comma by comma with fixed skips; positions
// count from the "$" as 1. A failed extraction leaves its field unchanged.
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

// After the decoder of every pass that framed a sentence.
void CountSatellitesShown(ReceiverState& rs);

}  // namespace skyvane
