#pragma once
// A recorded NMEA log played over and over in the receiver's own steps.
#include <memory>
#include <string_view>

#include "tools/sim/epoch_source.h"

namespace skyvane::sim {

std::unique_ptr<EpochSource> playRecording(std::string_view recording);

}  // namespace skyvane::sim
