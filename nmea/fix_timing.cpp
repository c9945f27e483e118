#include "nmea/fix_timing.h"

#include <cmath>

#include "i18n/text_helpers.h"
#include "base/values.h"
#include "seams/control_names.h"

namespace skyvane {

namespace {

// Only GPS (1) and DGPS (2) count as a fix; other qualities show as "no fix" in the status,
// and the time-to-fix label follows the status so that both tell the same.
bool hasFix(const ReceiverState& rs) { return rs.FixQuality == 1 || rs.FixQuality == 2; }

void advanceCycleClock(ReceiverState& rs, double now) {
    if (now < rs.CycleTime) rs.FixWaitStart -= 1;
    rs.CycleTime = now;
}

void writeFixState(ReceiverState& rs, WindowControls& window, const LanguageTable& texts) {
    if (hasFix(rs)) {
        window.setCaption(ctl::GPS_Status, texts.text(rs.FixQuality == 1 ? TextRow::GpsFix : TextRow::DgpsFix));
        if (rs.TimeToFix == -1) rs.TimeToFix = rs.CycleTime - rs.FixWaitStart;
        return;
    }
    window.setCaption(ctl::GPS_Status, texts.text(TextRow::NoFix));
    if (rs.TimeToFix >= 0) {
        // The fix was lost: the next wait starts now.
        rs.FixWaitStart = rs.CycleTime;
        rs.TimeToFix = -1;
    }
}

void writeTimeToFix(ReceiverState& rs, WindowControls& window, const LanguageTable& texts) {
    if (hasFix(rs)) {
        const double sinceFix = rs.CycleTime - (rs.FixWaitStart + rs.TimeToFix);
        window.setCaption(ctl::GPS_FIX, FillPlaceholders(texts.text(TextRow::FixSince), FormatHhNnSs(sinceFix),
                                                         FormatNSs(rs.TimeToFix)));
        return;
    }
    const double wait = rs.CycleTime - rs.FixWaitStart;
    const double waitMinutes = LeadingNumber(FormatNn(wait));
    const bool noSatellite = LeadingNumber(rs.SatsShown) == 0;
    const TextRow waiting = noSatellite ? TextRow::SearchingSatellites : TextRow::WaitingForFix;
    window.setCaption(ctl::GPS_FIX, FillPlaceholders(texts.text(waiting), FormatNSs(wait)));
    // Only a receiver that reports no fix at all is given up on: an RTK, dead-reckoning or
    // other quality shows as waiting but keeps delivering positions.
    if (rs.FixQuality == 0 && waitMinutes > (noSatellite ? 4 : 9)) rs.StaleCount = 1000;
}

}  // namespace

double WholeSecondsOfDay(double dayFraction) {
    // The small allowance keeps a whole second that the day fraction cannot hold exactly
    // (12:01:05 is 0.500752314814...) from dropping to the second before.
    return std::floor(dayFraction * 86400.0 + 1e-6) / 86400.0;
}

void UpdateFixTiming(ReceiverState& rs, WindowControls& window, const LanguageTable& texts, Clock& clock) {
    advanceCycleClock(rs, WholeSecondTimeOfDay(clock));
    writeFixState(rs, window, texts);
    writeTimeToFix(rs, window, texts);
}

}  // namespace skyvane
