#include "nmea/receiver_state.h"

namespace skyvane {

void ReceiverState::resetForLinkOpened(std::uint32_t nowMs) {
    RxBuffer.clear();
    PrevSentenceAt = nowMs;
    LastSentenceAt = nowMs;
    StaleCount = 0;
    WatchCount = 0;
    GsvSeen = 0;
    LabelsShown = 0;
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

void ReceiverState::resetPassValues() {
    DgpsStation.clear();
    ReceptionColour = 0;
    NeedleSpeed = 0;
    TmcSeenThisPass = false;
}

}  // namespace skyvane
