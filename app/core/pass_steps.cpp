/*
 * Binds each step of the PassSteps interface to the free function that does its work, handing on
 * the parts of PassEnv it needs. The state steps, such as fixState and labelBlock, settle
 * ReceiverState before they write labels from it. fmRecords and releasePort share TmcSeenThisPass:
 * records cut in a pass set it, and releasePort sends the TMC stop command before closing the port
 * only when it is set.
 */
#include "app/core/pass_steps.h"

#include "app/core/presenter.h"
#include "link/silence_ladder.h"
#include "nmea/fix_timing.h"
#include "nmea/odometer.h"
#include "nmea/reception.h"
#include "tmc/fm_records.h"

namespace skyvane {

SilenceOutcome ProgramPassSteps::silenceLadder(PassEnv& env) { return SilenceLadder(env); }
void ProgramPassSteps::linkFailure(PassEnv& env) { LinkFailure(env); }
void ProgramPassSteps::sirfBinaryData(PassEnv& env) { SirfBinaryData(env); }

void ProgramPassSteps::fmRecords(PassEnv& env) {
    if (CutFmRecords(env.rs.RxBuffer, [&](const std::string& record) { env.hooks.TMC_Auswerten(record); }) > 0)
        env.rs.TmcSeenThisPass = true;
}

void ProgramPassSteps::releasePort(PassEnv& env) {
    if (env.rs.TmcSeenThisPass) env.comm1.output(kTmcStopCommand);
    env.comm1.close();
}

void ProgramPassSteps::clockLabel(PassEnv& env) { WriteClockLabel(env.rs, env.window); }

void ProgramPassSteps::fixState(PassEnv& env) {
    UpdateFixTiming(env.rs, env.clock);
    WriteFixLabels(env.rs, env.window, env.texts);
}

void ProgramPassSteps::odometerStep(PassEnv& env) {
    // The odometer label is rewritten only in passes where OdometerStep returns true.
    if (OdometerStep(env.rs)) WriteOdometerLabel(env.rs, env.window, env.texts);
}

void ProgramPassSteps::refreshOdometerLabel(PassEnv& env) { WriteOdometerLabel(env.rs, env.window, env.texts); }

void ProgramPassSteps::labelBlock(PassEnv& env) {
    NoteReception(env.rs);
    WriteLabelBlock(env.rs, env.window, env.texts);
}

void ProgramPassSteps::speedLabels(PassEnv& env) { WriteSpeedLabels(env.rs, env.window, env.texts); }
void ProgramPassSteps::silentLabels(PassEnv& env) { WriteSilentLabels(env.rs, env.window, env.texts); }

}  // namespace skyvane
