#pragma once
// What the decoding pass does when the receiver falls silent (the silence ladder, rung by rung
// up to giving up) and when the link fails outright (no port opened, SiRF binary data, a port
// that cannot be reopened).
#include "nmea/pass.h"

namespace skyvane {

// The pass's silence check, run when more than 5000 ms have passed since `PrevSentenceAt`. One rung
// per silent tick: below 3 the buffer is emptied, at 7 the displays are reset and the
// speedometer drawn with needle 0, at 8 the port is closed, at 13 it is reopened, at 20 the
// acquisition gives up with message 104. A long silence (the 5000 ms interval left by a
// suspend, or a minute without data) shows message 0, waits 5 s and restarts the ladder at 9.
SilenceOutcome SilenceLadder(PassEnv& env);

// Ends the acquisition after a failed link: the notices collected so far, the message box for
// `PortNumber`, the port closed, Stop, and the no-fix message when `StaleCount` asks for it.
void LinkFailure(PassEnv& env);

// SiRF binary data in the receive buffer: the port is marked (`kSirfPortOffset`) and the link
// fails (`PassSteps::linkFailure`) with the message for it.
void SirfBinaryData(PassEnv& env);

}  // namespace skyvane
