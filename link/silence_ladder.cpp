#include "link/silence_ladder.h"

#include <string>

#include "i18n/text_helpers.h"
#include "nmea/decoders.h"
#include "nmea/fix_timing.h"
#include "nmea/speed_statistics.h"
#include "nmea/reception.h"
#include "link/com_port_auto.h"
#include "base/values.h"
#include "seams/control_names.h"

namespace skyvane {

namespace {

constexpr std::int32_t kLongSilenceMs = 60000;
constexpr std::int32_t kLongSilenceWaitMs = 5000;

constexpr int kRungDisplaysReset = 7;
constexpr int kRungClose = 8;
constexpr int kRungReopen = 13;
constexpr int kRungGiveUp = 20;

void showError(PassEnv& env, MessageRow titleRow, const std::string& text) {
    env.boxes.show(env.texts.message(titleRow), text, MsgIcon::Error);
}

// A fix wait counts from the link being usable again, not from before the silence.
void restartFixWait(PassEnv& env) {
    if (env.rs.TimeToFix == -1) env.rs.FixWaitStart = WholeSecondTimeOfDay(env.clock);
}

void longSilence(PassEnv& env) {
    ReceiverState& rs = env.rs;
    rs.RxBuffer.clear();
    env.window.setCaption(ctl::GPS_Daten, env.texts.message(MessageRow::NoDataRetrying) + "\r\n\r\n" +
                                              env.window.caption(ctl::GPS_Daten));
    env.events.serveEvents();
    Pause(env.clock, env.events, kLongSilenceWaitMs);
    const std::uint32_t now = env.clock.tickCount();
    // Just past the silence limit, so the ladder goes on climbing from 9 until data comes.
    rs.PrevSentenceAt = now - 6000;
    rs.WatchCount = 9;
    rs.LastSentenceAt = now;
    restartFixWait(env);
}

void resetDisplays(PassEnv& env) {
    ReceiverState& rs = env.rs;
    rs.NeedleSpeed = 0;
    rs.resetForSilence();
    // Without a receiver nothing may still say "good": the reception, DGPS and satellite labels
    // and the signal bar go back to what they show before any data.
    rs.resetReceptionForSilence();
    CountSatellitesShown(rs);
    NoteReception(rs);
    env.steps.silentLabels(env);
}

}  // namespace

SilenceOutcome SilenceLadder(PassEnv& env) {
    ReceiverState& rs = env.rs;

    if (rs.WatchCount >= kRungGiveUp) {
        env.window.setTimerEnabled(false);
        StopFromPass(env);
        env.events.serveEvents();
        showError(env, MessageRow::NoDataTitle, env.texts.message(MessageRow::NoDataText));
        rs.PortNumber = 0;
        return SilenceOutcome::Continue;
    }

    if (rs.WatchCount < 3) rs.RxBuffer.clear();

    if (env.window.timerPace() == TimerPace::Resumed ||
        msSince(env.clock.tickCount(), rs.PrevSentenceAt) > kLongSilenceMs)
        longSilence(env);

    if (rs.WatchCount == kRungClose) {
        rs.RxBuffer.clear();
        if (env.comm1.portOpen()) {
            env.comm1.close();
            env.hooks.Hinweis(env.texts.message(MessageRow::NoDataPortClosed), 3);
        } else {
            env.hooks.Hinweis(env.texts.message(MessageRow::NoDataPortAlreadyClosed), 3);
        }
    }

    if (rs.WatchCount == kRungReopen && !env.comm1.portOpen()) {
        env.hooks.Hinweis(env.texts.message(MessageRow::ReopeningPort), 2);
        // An unplugged receiver may be back under another device name.
        env.comm1.refreshPorts();
        if (!env.comm1.open()) {
            LinkFailure(env);
            return SilenceOutcome::PassEnds;
        }
        env.comm1.discardInput();
        restartFixWait(env);
    }

    env.window.setTimerPace(TimerPace::Silence);
    rs.WatchCount += 1;

    if (rs.WatchCount == kRungDisplaysReset) {
        resetDisplays(env);
        addSpeedSample(rs, rs.NeedleSpeed);
        env.hooks.drawSpeedometer(rs.NeedleSpeed);
        return SilenceOutcome::DisplaysReset;
    }
    return SilenceOutcome::Continue;
}

void LinkFailure(PassEnv& env) {
    ReceiverState& rs = env.rs;
    env.window.setTimerEnabled(false);
    // With the timer off this shows the notices collected so far and gives the user 2 s to
    // read them before the message box.
    env.hooks.Hinweis("", 0);

    const int port = rs.PortNumber;
    if (port > kSirfPortOffset) {
        showError(env, MessageRow::SirfBinaryTitle, env.texts.message(MessageRow::SirfBinaryText));
    } else if (port == kPortNotFound) {
        showError(env, MessageRow::NoReceiverTitle, env.texts.message(MessageRow::NoReceiverText));
    } else if (port != kPortSearchStopped) {
        showError(env, MessageRow::PortErrorTitle,
                  FillPlaceholders(env.texts.message(MessageRow::PortErrorText), SignedText(port)));
    }

    rs.PortNumber = 0;
    if (env.comm1.portOpen()) env.comm1.close();
    StopFromPass(env);

    if (rs.StaleCount >= kStaleLimit) {
        showError(env, MessageRow::NoPositionTitle, env.texts.message(MessageRow::NoPositionText));
        rs.StaleCount = 0;
    }
}

void SirfBinaryData(PassEnv& env) {
    ReceiverState& rs = env.rs;
    if (rs.PortNumber + kSirfPortOffset <= 255) rs.PortNumber = static_cast<std::uint8_t>(rs.PortNumber + kSirfPortOffset);
    env.steps.linkFailure(env);
}

}  // namespace skyvane
