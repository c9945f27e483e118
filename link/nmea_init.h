#pragma once
// `NMEA_INIT`: sets up the link to the receiver each time acquisition starts. It reads the
// virtual serial-port driver's port, runs the port search, opens `Comm1` on the port found,
// puts the TMC station table into its start state and resets the cycle's counters.
//
// `LinkPhase` tells the next decoding pass how far it got: SetUp reading the driver's port,
// NoPortOpened opening, Searched right after the search, TmcSetUp starting the TMC table, Idle
// all done. A failure keeps the stage it happened in; the pass reports NoPortOpened as a link
// failure.
#include <functional>

#include "link/com_port_auto.h"
#include "tmc/station_scanner.h"
#include "tmc/tmc_state.h"

namespace skyvane {

struct NmeaInitEnv {
    LinkEnv link;
    TmcState& tmc;
    // The notice log; a notice lets window events run, so a Stop may come in there.
    NoticeSink Hinweis;
    // Forgets the lowest altitude of the profile: a new link may mean a new place.
    std::function<void()> resetProfileMinimum;
    // False when the port is given (a recording played in place of the receiver): no driver
    // port, no search, no " - COMn" in the caption, and nothing received before to discard.
    bool searchPorts = true;
};

void NMEA_INIT(NmeaInitEnv& env);

}  // namespace skyvane
