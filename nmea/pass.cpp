#include "nmea/pass.h"

#include <optional>
#include <string_view>
#include <vector>

#include "base/values.h"
#include "nmea/checksum.h"
#include "nmea/decoders.h"
#include "nmea/fix_timing.h"
#include "nmea/reception.h"
#include "nmea/speed_statistics.h"
#include "nmea/talkers.h"
#include "seams/control_names.h"
#include "seams/menu_commands.h"

namespace skyvane {

namespace {

constexpr std::size_t kRxCap = 5000;
constexpr std::string_view kSirfBoundary = "\xB0\xB3\xA0\xA2";

// Keeps the raw-data log short: from the first "$" at or after character 80, or else its
// first 850 characters. While it is still long, the cut by "$" is repeated: once per pass would
// let a fast line full of "$" grow the log without end.
void trimLog(WindowControls& window) {
    std::string log = window.caption(ctl::GPS_Daten);
    if (log.size() <= 1500) return;
    int dollar = findFrom(log, '$', 80);
    if (dollar <= 0) {
        log.resize(850);
    } else {
        do {
            log.erase(0, static_cast<std::size_t>(dollar - 1));
        } while (log.size() > 1500 && (dollar = findFrom(log, '$', 80)) > 0);
    }
    window.setCaption(ctl::GPS_Daten, log);
}

// One sentence framed out of the receive buffer.
struct Frame {
    int start = 0;  // 1-based position of its "$"
    int end = 0;    // the buffer is consumed up to here (1-based, inclusive)
    bool endedByQuestionMark = false;
    bool damaged = false;
    std::string_view text(const std::string& rx) const {
        return std::string_view(rx).substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(end - start));
    }
};

// A sentence runs from its start ("$" and a satellite-system talker) to just before the next
// start (without the CR LF in front of it), or to the character before an earlier "?". So it
// is framed only once the next one has begun to arrive. The search begins at from.
std::optional<Frame> frameAt(const std::string& rx, int from) {
    Frame f;
    f.start = findSentenceStart(rx, from);
    const int next = findSentenceStart(rx, f.start + 2);
    int e = next - 2;
    const int q = findFrom(rx, '?', f.start + 2);
    f.endedByQuestionMark = f.start < q && q < e;
    if (f.endedByQuestionMark) e = q - 1;
    if (f.start <= 0 || e <= 0) return std::nullopt;
    f.end = e;
    // Noise or lost bytes can cut a sentence short so that it runs into the next one; decoding
    // it would show field fragments as a position. Such a sentence (the next start does not
    // follow a line end), or one whose checksum is wrong, is logged and consumed like a type
    // the pass does not decode.
    const char beforeNext = rx[static_cast<std::size_t>(next - 2)];
    const bool cut = !f.endedByQuestionMark && beforeNext != '\r' && beforeNext != '\n';
    const std::size_t from0 = static_cast<std::size_t>(f.start - 1);
    const std::size_t limit0 = static_cast<std::size_t>(f.endedByQuestionMark ? e - 1 : next - 1);
    // Only the sentence's own line is judged by its checksum: the framing runs to the next
    // sentence start, so a proprietary sentence ($PGRME...) may follow in the framed text, and
    // its checksum says nothing about this one. The line is read from the receive buffer, not
    // from the framed text, so a line ended by LF alone keeps the checksum digit the framing
    // leaves out.
    std::string_view line = std::string_view(rx).substr(from0, limit0 - from0);
    line = line.substr(0, line.find_first_of("\r\n"));
    f.damaged = cut || checksumWrong(line);
    return f;
}

// The complete sentences waiting from position from on, up to one ended by a "?" (the FM
// receiver's record is cut out first, by the next pass). The buffer does not change while a
// pass decodes them, so their frames hold until it consumes them.
std::vector<Frame> waitingFrom(const std::string& rx, int from) {
    std::vector<Frame> waiting;
    while (const auto f = frameAt(rx, from)) {
        waiting.push_back(*f);
        if (f->endedByQuestionMark) break;
        from = f->end + 1;
    }
    return waiting;
}

// The log line and the clocks of a framed sentence. Lines for the data log are collected in
// log, which the caller appends at once; the notice that data is back goes out once a pass.
void logAndClock(PassEnv& env, const std::string& sentence, std::string& log, bool& readyShown) {
    ReceiverState& rs = env.rs;
    const std::uint32_t now = env.clock.tickCount();
    if (rs.NoticeShownAt == 0) {
        log += sentence;
        log += "\r\n";
    } else if (env.window.timerPace() == TimerPace::Silence && !readyShown) {
        // Data is back after a silence.
        env.hooks.Hinweis(env.texts.message(MessageRow::Ready), 2);
        readyShown = true;
        rs.LastSentenceAt = now;
    }
    rs.PrevSentenceAt = rs.LastSentenceAt;
    rs.LastSentenceAt = now;
}

// A receiver faster than the cycle: this many complete sentences waiting after the pass's own
// are all decoded in the same pass.
constexpr std::size_t kBacklog = 10;

// Where a pass goes on after its entry or its intake; the steps after it run in order.
enum class Step { Intake, PositionCopy, LabelBlock, Instruments, Consume, Close, StaleMessage, Abort };

// Intake, silence check, SiRF data and the FM records; then the first sentence is framed
// (first, and the report's sentence).
Step intake(PassEnv& env, PassReport& report, std::optional<Frame>& first) {
    ReceiverState& rs = env.rs;
    rs.LinkPhase = LinkStage::PassRunning;

    env.events.serveEvents();
    const auto waiting = env.comm1.inBufferCount();
    std::string received;
    if (waiting && *waiting >= 3) received = env.comm1.input().value_or("");
    env.events.serveEvents();
    rs.RxBuffer += received;

    trimLog(env.window);

    if (msSince(env.clock.tickCount(), rs.PrevSentenceAt) > 5000) {
        env.hooks.lineSilent();
        switch (env.steps.silenceLadder(env)) {
            case SilenceOutcome::Continue: break;
            case SilenceOutcome::DisplaysReset: return Step::Instruments;
            case SilenceOutcome::PassEnds: return Step::Abort;
        }
    }

    if (rs.RxBuffer.size() <= 50) return Step::Close;

    report.decoded = true;
    rs.GgaSeen = false;
    rs.SpeedSeen = false;
    if (rs.RxBuffer.size() > kRxCap) rs.RxBuffer.erase(0, rs.RxBuffer.size() - kRxCap);

    if (rs.RxBuffer.find(kSirfBoundary) != std::string::npos) {
        env.steps.sirfBinaryData(env);
        return Step::Abort;
    }

    env.steps.fmRecords(env);
    if (rs.TmcSeenThisPass && env.comm1.portOpen()) env.hooks.tmcStationSwitching();

    first = frameAt(rs.RxBuffer, 1);
    if (!first) return Step::Close;
    report.sentence = std::string(first->text(rs.RxBuffer));
    report.consumedLength = first->end;
    report.damaged = first->damaged;
    return Step::PositionCopy;
}

// Logs and decodes the framed sentence and, when they would otherwise back up, the sentences
// waiting behind it (the window shows the state after the newest of them, not one seconds
// old); then the clock, the fix state and the odometer follow.
Step decodeFramed(PassEnv& env, PassReport& report, const Frame& first) {
    ReceiverState& rs = env.rs;
    std::string log;
    bool readyShown = false;
    bool positionSentenceSeen = false;
    std::vector<Frame> waiting;
    const Frame* frame = &first;
    // The sentence being decoded: the report's, then each of the backlog as the report keeps it.
    const std::string* current = &report.sentence;
    for (std::size_t next = 0;;) {
        const std::string& sentence = *current;
        logAndClock(env, sentence, log, readyShown);
        // A damaged sentence is logged only; any other is read into its typed value and applied.
        const std::string_view type =
            frame->damaged || sentence.size() < 6 ? std::string_view() : std::string_view(sentence).substr(3, 3);
        if (type == "GGA") {
            applyGGA(readGGA(sentence), rs, env.window.caption(ctl::Uhrzeit));
            positionSentenceSeen = true;
        } else if (type == "VTG") {
            applyVTG(readVTG(sentence), rs);
        } else if (type == "RMC") {
            applyRMC(readRMC(sentence), rs, env.window.caption(ctl::Uhrzeit));
            positionSentenceSeen = true;
        } else if (type == "GSV") {
            applyGSV(readGSV(sentence), rs);
        } else if (type == "GSA") {
            applyGSA(readGSA(sentence), rs);
        } else if (type == "GNS") {
            applyGNS(readGNS(sentence), rs, env.window.caption(ctl::Uhrzeit));
            positionSentenceSeen = true;
        }
        if (frame == &first && !first.endedByQuestionMark) {
            waiting = waitingFrom(rs.RxBuffer, report.consumedLength + 1);
            if (waiting.size() < kBacklog) waiting.clear();
            report.backlog.reserve(waiting.size());
        }
        if (next == waiting.size()) break;
        // The sentence before this one is done: the tools may look at the state it left.
        CountSatellitesShown(rs);
        env.hooks.sentenceDecoded(sentence);
        frame = &waiting[next++];
        report.consumedLength = frame->end;
        report.backlog.emplace_back(frame->text(rs.RxBuffer));
        current = &report.backlog.back();
    }
    if (!log.empty()) env.window.setCaption(ctl::GPS_Daten, env.window.caption(ctl::GPS_Daten) + log);

    CountSatellitesShown(rs);
    env.events.serveEvents();
    env.steps.clockLabel(env);
    env.steps.fixState(env);
    if (!positionSentenceSeen) return Step::LabelBlock;
    const double driven = rs.Odometer;
    env.steps.odometerStep(env);
    if (rs.Odometer != driven) env.hooks.fixMoved();
    return Step::PositionCopy;
}

}  // namespace

// Stop goes through the menu command, but only while item 0 offers Stop: in the last pass
// after a Stop (or with a language file whose Start and Stop captions are the same) the same
// command would start a new acquisition instead.
void StopFromPass(PassEnv& env) {
    const std::string shown = env.window.menuCaption(ctl::Menu, cmd::Menu::StartStop);
    if (shown == env.texts.menuCaption(MenuCaptionRow::Stop) &&
        shown != env.texts.menuCaption(MenuCaptionRow::Start))
        env.hooks.Menu_Click(cmd::Menu::StartStop);
    else
        env.rs.AcquisitionRunning = false;
}

PassReport NMEA_Auswertung(PassEnv& env) {
    ReceiverState& rs = env.rs;
    PassReport report;
    rs.resetPassValues();

    Step from = Step::Intake;
    const bool redraw = !rs.AcquisitionRunning && rs.RedrawRequest != Redraw::None;
    if (redraw) {
        // Redraw from the stored state while stopped. The instruments show what the labels
        // show: the needle the speed they were written with, the bar the colour of the rating
        // the reception label names (for the HDOP it was written with, before the stand-in).
        rs.NeedleSpeed = rs.Speed;
        rs.ReceptionColour = receptionRatingColour(rs.Hdop);
        rs.GgaSeen = true;
        rs.SpeedSeen = true;
        rs.GsvSeen = true;
        if (rs.Hdop == 0) rs.Hdop = 50;
        if (rs.RedrawRequest == Redraw::LabelsAndInstruments) {
            env.steps.refreshOdometerLabel(env);
            from = Step::PositionCopy;
        } else if (rs.RedrawRequest == Redraw::InstrumentsOnly) {
            env.hooks.redrawSpeedometer(rs.NeedleSpeed);
            from = Step::Instruments;
        } else {
            from = Step::Consume;
        }
    } else if (rs.LinkPhase == LinkStage::NoPortOpened) {
        // The link set-up opened no port.
        rs.LinkPhase = LinkStage::Idle;
        env.steps.linkFailure(env);
        return report;
    } else if (rs.LinkPhase == LinkStage::Searched || rs.LinkPhase == LinkStage::SetUp) {
        // A tick that arrived while the link set-up served events.
        rs.LinkPhase = LinkStage::Idle;
        from = Step::StaleMessage;
    }

    if (from == Step::Intake) {
        std::optional<Frame> first;
        from = intake(env, report, first);
        if (first) from = decodeFramed(env, report, *first);
    }
    if (from == Step::Abort) return report;

    if (from <= Step::PositionCopy) {
        rs.PrevPosValid = true;
        rs.PrevLonText = rs.LonText;
        rs.PrevLatText = rs.LatText;
        env.hooks.positionText();
    }
    if (from <= Step::LabelBlock) {
        env.steps.labelBlock(env);
        rs.NeedleSpeed = rs.Speed;
        if (rs.SpeedSeen) {
            env.steps.speedLabels(env);
            rs.LabelsShown = true;
            if (redraw) {
                env.hooks.redrawSpeedometer(rs.NeedleSpeed);
            } else {
                // The statistics count every pass's needle, whether a dial shows it or not.
                addSpeedSample(rs, rs.NeedleSpeed);
                env.hooks.drawSpeedometer(rs.NeedleSpeed);
            }
        }
    }
    if (from <= Step::Instruments) {
        env.hooks.drawInstruments();
        if (rs.RedrawRequest == Redraw::None && SecondOfMinute(env.clock.timeOfDay()) == 10 && rs.Speed > 200)
            env.hooks.MInfo_Click(cmd::Minfo::Info);
        // No fix for too long while sentences still arrive.
        if (rs.StaleCount > kStaleLimit && msSince(env.clock.tickCount(), rs.PrevSentenceAt) < 300000) {
            env.window.setTimerEnabled(false);
            StopFromPass(env);
        }
    }
    if (from <= Step::Consume) {
        rs.RxBuffer.erase(0, static_cast<std::size_t>(report.consumedLength));
        rs.RedrawRequest = Redraw::None;
        rs.Speed = static_cast<std::int16_t>(rs.NeedleSpeed);
    }
    if (from <= Step::Close) {
        rs.LinkPhase = LinkStage::Idle;
        if (rs.AcquisitionRunning) return report;
        // The last pass after Stop, or a redraw while stopped, releases the port.
        if (env.comm1.portOpen()) env.steps.releasePort(env);
    }
    if (rs.StaleCount >= kStaleLimit) {
        env.boxes.show(env.texts.message(MessageRow::NoPositionTitle),
                       env.texts.message(MessageRow::NoPositionText), MsgIcon::Error);
        rs.StaleCount = 0;
    }
    return report;
}

}  // namespace skyvane
