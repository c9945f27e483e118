#pragma once
// How long the receiver has been waiting for a fix and how long the fix took: the cycle
// clock, the time to fix, and the flag for a wait that lasts too long.
#include "seams/clock.h"
#include "nmea/receiver_state.h"

namespace skyvane {

// The local time of day in whole seconds, fractions dropped. Every time that fix timing
// compares (`CycleTime`, `FixWaitStart`) is read this way, so every duration it shows is a
// whole number of seconds.
double WholeSecondsOfDay(double dayFraction);

// Only GPS (1) and DGPS (2) count as a fix; with any other quality the wait goes on, and the
// status and time-to-fix labels say so alike.
inline bool HasFix(const ReceiverState& rs) { return rs.FixQuality == 1 || rs.FixQuality == 2; }

// Passes without a position before the acquisition gives up (`StaleCount`; fix timing sets
// it beyond when the wait has lasted too long).
inline constexpr int kStaleLimit = 180;
inline double WholeSecondTimeOfDay(Clock& clock) { return WholeSecondsOfDay(clock.timeOfDay()); }

// Every pass that framed a sentence, after the clock label: moves the cycle clock on (a
// midnight in between moves `FixWaitStart` back by a day, so waits run on), takes `TimeToFix`
// at the first pass with a fix and forgets it when the fix is lost, and sets `StaleCount` to
// 1000 after 5 minutes without any satellite or 10 minutes with satellites but no fix.
void UpdateFixTiming(ReceiverState& rs, Clock& clock);

}  // namespace skyvane
