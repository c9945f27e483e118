#pragma once
// The steps of the commands that reach beyond the conductor's own state: the link set-up, the
// saving at the end and the resets of the profile. They do the real work; a test replaces them
// to watch in which order a command takes them, or to open its link its own way.
namespace skyvane {

class Acquisition;

class CommandSteps {
public:
    virtual ~CommandSteps() = default;

    // The link set-up: the port search and the opening of `Comm1`.
    virtual void NMEA_INIT(Acquisition& acq);
    virtual void EndeSpeichern(Acquisition& acq);
    // Start empties the profile's sweeps; a link set-up forgets its minimum.
    virtual void clearProfileHistory(Acquisition& acq);
    virtual void resetProfileMinimum(Acquisition& acq);
};

}  // namespace skyvane
