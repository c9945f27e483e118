/*
 * TmcTunedAt is set 13000 ms back, so the scanner's 15000 ms wait for its first switch ends about
 * 2000 ms later.
 */
#include "tmc/tmc_state.h"

namespace skyvane {

void startTmcStations(TmcState& tmc, SettingsTable& settings, std::uint32_t now) {
    tmc.TmcStation = 0;
    tmc.TmcScanRound = 1;
    settings.at(245) = "87.5";
    tmc.ProgRef[1].clear();
    tmc.Frequency[1] = 875;
    tmc.StationState[1] = -5;
    tmc.LocationTable[1] = 0;
    tmc.PsName[1] = kUnknownPsName;
    tmc.TmcTunedAt = now - 13000;
}

}  // namespace skyvane
