/*
 * Runs the TMC station search, called once per pass through tmcStationSwitching. While TmcStation
 * is 0 nothing is tuned; 15000 ms after TmcTunedAt, firstSwitch tunes slot 1 and makes it the
 * current slot. After that, each call either steps the slot one channel up or redraws the overview
 * of an identified station. A step comes once the slot's dwell or the 6000 ms step limit has run
 * out, and it clears the slot's name, code and text so the next records fill them. Past 108.0 MHz
 * the slot restarts at 87.5 MHz and a scan round is counted.
 */
#include "tmc/station_scanner.h"

#include "i18n/text_helpers.h"
#include "base/values.h"
#include "seams/control_names.h"

namespace skyvane {

namespace {

// Rounds run 1..6; after round 6 the notice goes to the log and counting starts again at 1.
constexpr int kLastRound = 6;

// A channel that fits no byte cannot be sent; the step is skipped.
void tune(SerialPort& comm1, int channel) {
    if (channel < 0 || channel > 255) return;
    comm1.output(tmcTuneCommand(static_cast<std::uint8_t>(channel)));
}

bool validSlot(int s) { return s >= 0 && s < TmcState::Slots; }

void firstSwitch(TmcEnv& env, SerialPort& comm1, std::uint32_t now) {
    TmcState& tmc = env.tmc;
    tmc.TmcMode = 0;
    tmc.TmcStation = 1;
    tune(comm1, tmc.Frequency[1] - 875);
    tmc.TmcStayUntil = now + 4000;
    tmc.TmcLastStepAt = now;
    TMC_Auswerten(env, kTmcWaiting);
    // Sent twice: the receiver may still be starting up and miss the first one.
    tune(comm1, tmc.Frequency[1] - 875);
    tmc.TmcTunedAt = now;
}

void scanStep(TmcEnv& env, SerialPort& comm1, const NoticeSink& Hinweis, int s, std::uint32_t now) {
    TmcState& tmc = env.tmc;
    // The next channel above the slot's frequency: at 90.0 MHz (900), 900 + 1 - 875 = 26, which is
    // 90.1 MHz. With the table-0 mark it becomes 30, which is 90.5 MHz.
    int channel = tmc.Frequency[s] + 1 - 875;
    // A station that announced TMC with table number 0 is passed by 0.5 MHz.
    if (tmc.LocationTable[s] == kTableZeroMark && tmc.StationState[s] != 0) channel += 4;

    tmc.TmcStayUntil = now;
    tmc.LocationTable[s] = 0;
    tmc.TmcLastStepAt = tmc.TmcMode == 5 ? now + 20000 : now;

    tmc.ProgRef[s].clear();
    tmc.TextMaxSegment[s] = 0;
    tmc.PsName[s] = kUnknownPsName;
    tmc.TextBuffer[s] = std::string(TmcState::TextLength + 1, ' ');
    tmc.RadioText[s].clear();
    if (tmc.TmcMode == 1) tmc.TmcMode = 5;

    // Past channel 205 (108.0 MHz): a slot at 1080 gives 1080 + 1 - 875 = 206 and wraps.
    if (channel > kTmcLastChannel) {
        tmc.StationState[s] = 0;
        tmc.Frequency[s] = 875;
        channel = tmc.Frequency[1] - 875;
        tmc.TmcStayUntil = now + 4000;
        if (tmc.TmcScanRound < kLastRound) {
            ++tmc.TmcScanRound;
        } else {
            if (Hinweis) Hinweis(env.texts.message(MessageRow::SixScansNotice), 3);
            tmc.TmcScanRound = 1;
        }
    }

    env.window.setCaption(ctl::RDS_Info,
                          FillPlaceholders(env.texts.message(MessageRow::TmcSearchHeading), mhzText(875 + channel),
                                           PlainText(tmc.TmcScanRound), PlainText(tmc.TmcStation)));
    TMC_Auswerten(env, kTmcSearch);
    // The slot's frequency follows the receiver's report, which its blank name now accepts.
    tune(comm1, channel);
}

}  // namespace

std::string tmcTuneCommand(std::uint8_t channel) {
    return std::string{'\xFF', 'F', static_cast<char>(channel), 'x', 'F'};
}

void tmcStationSwitching(TmcEnv& env, SerialPort& comm1, const NoticeSink& Hinweis) {
    TmcState& tmc = env.tmc;
    const std::uint32_t now = env.clock.tickCount();

    // A slot 1 left at -5 would never step. 20000 ms after tuning, it is released to scanning.
    if (tmc.TmcStation == 1 && tmc.StationState[1] == -5 && msSince(now, tmc.TmcTunedAt) > 20000)
        tmc.StationState[1] = 0;

    if (tmc.TmcStation == 0 && msSince(now, tmc.TmcTunedAt) > 15000) firstSwitch(env, comm1, now);

    const int s = tmc.TmcStation;
    if (!validSlot(s)) return;
    // The dwell grows with the round: 50 ms in round 1, 550 ms in round 6.
    const bool dwellOver = msSince(now, tmc.TmcStayUntil) > tmc.TmcScanRound * 100 - 50;
    if (tmc.Frequency[s] > 0 && tmc.StationState[s] != -5 && (msSince(now, tmc.TmcLastStepAt) > 6000 || dwellOver)) {
        scanStep(env, comm1, Hinweis, s, now);
        return;
    }

    const bool identified = !tmc.ProgRef[s].empty();
    // An identified slot (ProgRef filled) that was not stepped has its overview redrawn with the
    // waiting word while these time conditions hold.
    if ((tmc.TmcMode == 1 && identified && msSince(now, tmc.TmcLastStepAt) > -25000) ||
        (identified && msSince(now, tmc.TmcStayUntil) > -3000))
        TMC_Auswerten(env, kTmcWaiting);
}

}  // namespace skyvane
