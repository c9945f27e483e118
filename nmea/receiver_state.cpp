/*
 * Implements the lookups of the bounded table of non-GPS satellites and the resets that
 * ReceiverState gets at program start, link opening, Start, silence and each pass. Each reset
 * clears only the fields of its phase, and the others keep their values.
 */
#include "nmea/receiver_state.h"

#include <algorithm>

namespace skyvane {

GnssSatellite* OtherSatelliteTable::find(Gnss system, int number) {
    const auto it = std::find_if(rows.begin(), rows.end(),
                                 [&](const GnssSatellite& s) { return s.System == system && s.Number == number; });
    return it == rows.end() ? nullptr : &*it;
}

GnssSatellite* OtherSatelliteTable::findOrAdd(Gnss system, int number) {
    if (GnssSatellite* found = find(system, number)) return found;
    // A row whose satellite has left the sky (and is not marked used) is taken again before
    // the table grows.
    for (GnssSatellite& s : rows)
        if (s.Row.InView == 0 && !s.Row.Used) {
            // The reused row gets a default SatelliteRow, so no elevation, SNR or stamp carries
            // over from the satellite that left.
            s = GnssSatellite{system, number, {}};
            return &s;
        }
    // Reached only when no row is free for reuse: with 256 rows all in view or used, callers get
    // nullptr.
    if (rows.size() >= MaxRows) return nullptr;
    rows.push_back(GnssSatellite{system, number, {}});
    return &rows.back();
}

void ReceiverState::resetForLinkOpened(std::uint32_t nowMs) {
    RxBuffer.clear();
    // Both sentence times start at the opening, so the pass's five-second silence check counts
    // from the link and not from an old sentence.
    PrevSentenceAt = nowMs;
    LastSentenceAt = nowMs;
    StaleCount = 0;
    WatchCount = 0;
    SystemWatch.fill(0);
    GsvSeen = false;
    LabelsShown = false;
    Speed = 0;
    VtgSpeedKmh = 0;
    Altitude = 0;
    AltitudeSmoothed = 0;
    SpeedSamples = 0;
    TimeToFix = -1;
}

void ReceiverState::resetForStart() {
    AcquisitionRunning = false;
    PortNumber = 0;
    SpeedMax = 0;
    SpeedMean = 0;
    SpeedSamples = 0;
}

void ReceiverState::resetForSilence() {
    FixQuality = 0;
    SatsInUse.assign(1, '0');  // as text, like the receiver sends it
}

void ReceiverState::resetReceptionForSilence() {
    Hdop = 50;  // what a redraw shows before any data
    DgpsAge.assign(1, '1');
    DgpsStation.clear();
    LastDgpsFixAt = -1;
    SatsInView = 0;
    SystemInView.fill(0);
    // Every row loses InView and Used, which makes each other-system row free for findOrAdd to
    // reuse.
    for (SatelliteRow& row : Satellites.rows) {
        row.InView = 0;
        row.Used = false;
        row.SnrSignal = 0;
    }
    for (GnssSatellite& s : OtherSatellites.rows) {
        s.Row.InView = 0;
        s.Row.Used = false;
    }
}

void ReceiverState::resetPassValues() {
    // NMEA_Auswertung calls this first; a redraw then sets NeedleSpeed and ReceptionColour again
    // from the stored Speed and Hdop.
    DgpsStation.clear();
    ReceptionColour = 0;
    NeedleSpeed = 0;
    TmcSeenThisPass = false;
}

}  // namespace skyvane
