#pragma once
// The TMC station switching: once per pass in which the FM receiver sent records, tune it to
// slot 1 after the link was opened, then step through the band 87.5 .. 108.0 MHz, staying on
// a frequency while RDS data comes in, until a station announces TMC.
#include <cstdint>
#include <functional>
#include <string>

#include "seams/serial_port.h"
#include "tmc/rds_decoder.h"

namespace skyvane {

// `Hinweis`: a notice with its category into the data log.
using NoticeSink = std::function<void(const std::string& text, std::uint8_t category)>;

inline constexpr int kTmcLastChannel = 205;  // 108.0 MHz

// FF "F" c "x" "F": tune to channel c (87.5 MHz + c * 0.1 MHz).
std::string tmcTuneCommand(std::uint8_t channel);

void tmcStationSwitching(TmcEnv& env, SerialPort& comm1, const NoticeSink& Hinweis);

}  // namespace skyvane
