#pragma once
// The program's steps of a decoding pass: the link's supervision (link/), the FM receiver's
// records (tmc/), the state that fix timing, the odometer and the reception keep (nmea/), and
// the labels (the presenter). Each step calls the others through the interface, so a test
// that overrides one still sees the rest take their real course.
#include "nmea/pass.h"

namespace skyvane {

class ProgramPassSteps : public PassSteps {
public:
    SilenceOutcome silenceLadder(PassEnv& env) override;
    void linkFailure(PassEnv& env) override;
    void sirfBinaryData(PassEnv& env) override;
    void fmRecords(PassEnv& env) override;
    void releasePort(PassEnv& env) override;
    void clockLabel(PassEnv& env) override;
    void fixState(PassEnv& env) override;
    void odometerStep(PassEnv& env) override;
    void refreshOdometerLabel(PassEnv& env) override;
    void labelBlock(PassEnv& env) override;
    void speedLabels(PassEnv& env) override;
    void silentLabels(PassEnv& env) override;
};

}  // namespace skyvane
