#include "app/core/acquisition.h"

#include <optional>
#include <type_traits>

#include "instruments/altitude_profile.h"
#include "instruments/compass.h"
#include "instruments/descriptions.h"
#include "instruments/position_text.h"
#include "instruments/signal_bar.h"
#include "instruments/sky_view.h"
#include "instruments/speedometer.h"
#include "link/nmea_init.h"
#include "nmea/fix_timing.h"
#include "nmea/reception.h"
#include "base/values.h"
#include "tmc/rds_decoder.h"
#include "tmc/station_scanner.h"
#include "winproc/main_window_proc.h"
#include "seams/control_names.h"
#include "seams/menu_commands.h"

namespace skyvane {

namespace {
constexpr int KeyEscape = 27;
constexpr int KeyK = 75;
constexpr int KeyF2 = 113;
constexpr int KeyF3 = 114;
}

Acquisition::Acquisition(Seams seams) : seams_(seams) {}

void Acquisition::Pause(std::int32_t ms) { skyvane::Pause(clock(), events(), ms); }

CommandSteps& Acquisition::steps() {
    static CommandSteps real;
    return commandSteps_ != nullptr ? *commandSteps_ : real;
}

ProgramShell& Acquisition::shell() {
    static ProgramShell nothing;
    return shell_ != nullptr ? *shell_ : nothing;
}

PassReport Acquisition::runPass() {
    if (passRunning_) return {};
    passRunning_ = true;
    PassEnv env{rs, comm1(), window(), boxes(), clock(), events(), texts, *this,
                passSteps_ != nullptr ? *passSteps_ : programSteps_};
    PassReport report = NMEA_Auswertung(env);
    passRunning_ = false;
    if (recordings.takeStartAfterPass()) Menu_Click(cmd::Menu::StartStop);
    shownLog_.passShown(report);
    // A screen reader reads the newest whole sentence, not the log's buffer.
    if (!report.backlog.empty())
        window().setAccessibleText(ctl::GPS_Daten, accessibleName(texts, Described::DataLog), report.backlog.back());
    else if (!report.sentence.empty() && !report.damaged)
        window().setAccessibleText(ctl::GPS_Daten, accessibleName(texts, Described::DataLog), report.sentence);
    // A layout change while the pass served events: its boxes are drawn now that it is done.
    if (redrawAfterPass_) {
        redrawAfterPass_ = false;
        redrawInstruments();
    }
    return report;
}

void Acquisition::Menu_Click(int index) {
    using cmd::Menu::StartStop, cmd::Menu::PauseContinue, cmd::Menu::End;
    switch (index) {
        case StartStop:
            // Start and Stop share the item; its caption tells which one it is now.
            if (window().menuCaption(ctl::Menu, StartStop) != texts.menuCaption(MenuCaptionRow::Start)) stop();
            else start();
            break;
        case PauseContinue:
            if (rs.Paused) {
                window().setMenuCaption(ctl::Menu, PauseContinue, texts.menuCaption(MenuCaptionRow::Pause));
                rs.Paused = false;
                recordings.continued();
                window().setTimerEnabled(true);
            } else {
                window().setMenuCaption(ctl::Menu, PauseContinue, texts.menuCaption(MenuCaptionRow::Continue));
                rs.Paused = true;
                window().setTimerEnabled(false);
                recordings.paused();
                Hinweis(texts.message(MessageRow::PausedPressF3), 2);
            }
            break;
        case End:
            end();
            break;
        default:
            break;
    }
}

void Acquisition::fixMoved() { track.add(trackPointOf(rs, recordings.trackDateClock())); }

void Acquisition::lineSilent() {
    // The pass after sentences came back still counts from the one before them; the fix it
    // adds belongs to the new segment already.
    if (msSince(clock().tickCount(), rs.LastSentenceAt) > 5000) track.breakSegment();
}

void Acquisition::stop() {
    window().setMenuCaption(ctl::Menu, cmd::Menu::StartStop, texts.menuCaption(MenuCaptionRow::Start));
    window().setMenuEnabled(ctl::Menu, cmd::Menu::PauseContinue, false);
    const bool timerWasOn = window().timerEnabled();
    window().setTimerEnabled(false);
    window().setMenuCaption(ctl::Menu, cmd::Menu::PauseContinue, texts.menuCaption(MenuCaptionRow::Pause));
    rs.Paused = false;
    Pause(200);
    rs.AcquisitionRunning = false;
    track.breakSegment();
    // The final pass closes the port. While paused the timer is off: no final pass, the
    // port stays open until the next link set-up or End.
    if (timerWasOn) runPass();
    recordings.stopped();
}

void Acquisition::start() {
    if (!recordings.beforeStart()) return;
    rs.resetForStart();
    window().setMenuCaption(ctl::Menu, cmd::Menu::StartStop, texts.menuCaption(MenuCaptionRow::Stop));
    window().setMenuEnabled(ctl::Menu, cmd::Menu::PauseContinue, true);
    steps().clearProfileHistory(*this);
    Ablauf();
    if (rs.AcquisitionRunning) window().setTimerEnabled(true);
}

void Acquisition::end() {
    // Every step is attempted, whatever the ones before did.
    endRunning_ = true;
    recordings.closeAll();
    steps().EndeSpeichern(*this);
    if (rs.Paused || rs.AcquisitionRunning) {
        rs.AcquisitionRunning = false;
        rs.Paused = false;
        window().setTimerEnabled(false);
        Pause(200);
    }
    shell().closeOtherWindows();
    if (shell().innerWidthChangedSinceLayout()) Pause(100);
    shell().closeFiles();
    shell().closeMainWindow();
    events().serveEvents();
    shell().endProgram();
}

void Acquisition::Ablauf() {
    if (rs.RedrawRequest != Redraw::None) {
        runPass();
        return;
    }
    rs.AcquisitionRunning = true;
    rs.FixWaitStart = WholeSecondTimeOfDay(clock());
    steps().NMEA_INIT(*this);
    // They told of the start-up; the search has written its lines under them by now.
    startupNotices_.clear();
    if (rs.AcquisitionRunning) {
        Hinweis(texts.message(MessageRow::StartedWaitingForData), 3);
    } else {
        // Stopped during the set-up: close the port, or report a set-up that opened none.
        runPass();
        Hinweis(texts.message(MessageRow::Ready), 2);
    }
}

PassReport Acquisition::AblaufTimer_Timer() {
    if (rs.LinkPhase == LinkStage::PassRunning) {
        // A pass is running and serving events. This is also how the interval comes back to
        // 100 ms after a silence.
        window().setTimerPace(TimerPace::Cycle);
        rs.LinkPhase = LinkStage::Idle;
        return {};
    }
    if (passRunning_) return {};
    PassReport report = runPass();
    const std::uint32_t now = clock().tickCount();
    // Once sentences flow again the cycle returns to 100 ms. (Qt never delivers a timer's tick
    // while its own handler still runs, so the tick-inside-a-pass above rarely gets the chance.)
    if (window().timerEnabled() && window().timerPace() != TimerPace::Cycle && msSince(now, rs.PrevSentenceAt) <= 5000)
        window().setTimerPace(TimerPace::Cycle);
    if (!rs.PendingNotices.empty() && rs.NoticeShownAt == 0) {
        const std::string old = window().caption(ctl::GPS_Daten);
        window().setCaption(ctl::GPS_Daten, rs.PendingNotices + "\n" + old.substr(0, 650));
        rs.PendingNotices.clear();
        rs.NoticeShownAt = now == 0 ? 1 : now;  // 0 means "none shown"
    }
    if (msSince(now, rs.NoticeShownAt) > 3000) rs.NoticeShownAt = 0;
    recordings.afterPass(report);
    return report;
}

void Acquisition::Hinweis(const std::string& text, std::uint8_t category) {
    if (category >= 100) return;
    if (window().timerEnabled()) {
        // The next tick shows them, newest first.
        rs.PendingNotices = text + "\r\n" + rs.PendingNotices;
        return;
    }
    std::string shown = text;
    if (shown.empty() && !rs.PendingNotices.empty()) {
        shown = rs.PendingNotices;
        rs.PendingNotices.clear();
    }
    const std::string old = window().caption(ctl::GPS_Daten);
    window().setCaption(ctl::GPS_Daten, shown + "\r\n" + old.substr(0, 750));
    Pause(2000);
}

void Acquisition::startupNotice(const std::string& text) {
    if (text.empty()) return;
    startupNotices_ = text + "\r\n" + startupNotices_;
    window().setCaption(ctl::GPS_Daten, text + "\r\n" + window().caption(ctl::GPS_Daten));
}

bool Acquisition::Form_QueryUnload(int unloadMode) {
    if (unloadMode == 1) return false;
    // Only End closes the window; a second close request while End runs waits for it.
    if (!endRunning_) Menu_Click(cmd::Menu::End);
    return true;
}

void Acquisition::Form_Unload() { shell().UnhookMainWindow(); }

void Acquisition::positionText() {
    PositionDarstellen(window(), texts, rs.RedrawRequest != Redraw::None, rs.LatText, rs.LonText, rs.LatHemisphere,
                       rs.LonHemisphere);
}

void Acquisition::drawInstruments() {
    drawCompass(Occasion::Pass);
    drawSkyView(Occasion::Pass);
    drawProfile(Occasion::Pass);
    drawSignalBar(Occasion::Pass);
}

void Acquisition::redrawInstruments() {
    if (passRunning_) {
        redrawAfterPass_ = true;
        return;
    }
    if (!rs.AcquisitionRunning && rs.RedrawRequest != Redraw::None) {
        Ablauf();
        return;
    }
    // The next tick may be far off (none comes while paused) and draws only what its sentence
    // makes due, so the boxes are drawn here from what the labels show, and the request is done.
    showStoredSpeedometer();
    drawCompass(Occasion::StoredState);
    drawSkyView(Occasion::StoredState);
    drawProfile(Occasion::StoredState);
    drawSignalBar(Occasion::StoredState);
    rs.RedrawRequest = Redraw::None;
}

DrawingSurface* Acquisition::surface(std::string_view boxName) {
    return surfaces_ != nullptr ? surfaces_->surface(std::string(boxName)) : nullptr;
}

namespace {

template <typename Inputs>
std::optional<Inputs> shownFrom(const LastDrawing<std::pair<SurfaceLook, Inputs>>& last) {
    if (!last.inputs()) return std::nullopt;
    return last.inputs()->second;
}

}  // namespace

InstrumentInputs Acquisition::shownInstruments() const {
    return {shownFrom(speedometerDrawn_), shownFrom(compassDrawn_), shownFrom(skyViewDrawn_),
            shownFrom(signalBarDrawn_)};
}

namespace {

// Draws with `inputs` unless the box still shows a drawing made from the same ones; a redraw
// of the whole window always draws.
template <typename Inputs, typename Draw>
void drawUnlessShown(LastDrawing<Inputs>& last, DrawingSurface& box, std::type_identity_t<Inputs> inputs, bool redraw,
                     Draw draw) {
    if (!redraw && last.holds(box, inputs)) return;
    draw();
    last.remember(box, std::move(inputs));
}

}  // namespace

bool Acquisition::drawsAnyway(Occasion occasion) const {
    return occasion == Occasion::Pass && rs.RedrawRequest != Redraw::None;
}

// A pass draws the dial every time it asks.
void Acquisition::drawSpeedometer(int needleSpeed) {
    DrawingSurface* box = surface(ctl::Anzeige_Tacho);
    if (box == nullptr) return;
    const DialConstants dial = dialConstantsFrom(settings);
    TachoDarstellen(*box, rs, needleSpeed, dial);
    speedometerDrawn_.remember(*box, {lookOf(*box), {needleSpeed, rs.SpeedMean, rs.SpeedMax, dial}});
    window().setAccessibleText(ctl::Anzeige_Tacho, accessibleName(texts, Described::Speedometer),
                               describeSpeed(texts, needleSpeed, rs.SpeedMean, rs.SpeedMax));
}

void Acquisition::showStoredSpeedometer() {
    DrawingSurface* box = surface(ctl::Anzeige_Tacho);
    if (box == nullptr) return;
    if (!speedometerDrawn_.holds(*box, {lookOf(*box), {rs.Speed, rs.SpeedMean, rs.SpeedMax, dialConstantsFrom(settings)}})) {
        drawSpeedometer(rs.Speed);
        return;
    }
    window().setAccessibleText(ctl::Anzeige_Tacho, accessibleName(texts, Described::Speedometer),
                               describeSpeed(texts, rs.Speed, rs.SpeedMean, rs.SpeedMax));
}

void Acquisition::drawCompass(Occasion occasion) {
    if (occasion == Occasion::Pass && !compassDue(rs)) return;
    if (DrawingSurface* box = surface(ctl::Anzeige_Kompass)) {
        // The description follows every drawing the pass asks for, also one the box already shows.
        window().setAccessibleText(ctl::Anzeige_Kompass, accessibleName(texts, Described::Compass),
                                   describeCourse(texts, rs.Course));
        CompassInputs inputs{rs.Course, compassLetterTexts(texts)};
        drawUnlessShown(compassDrawn_, *box, {lookOf(*box), inputs}, drawsAnyway(occasion), [&] {
            paintCompass(*box, inputs.course, inputs.letters);
            // Queued mouse, menu and timer events run once the needle is drawn, before the pass
            // goes on to the sky view.
            events().serveEvents();
        });
    }
}

void Acquisition::drawSignalBar(Occasion occasion) {
    double hdop = rs.Hdop;
    Colour colour = rs.ReceptionColour;
    if (occasion == Occasion::StoredState) {
        // As the redraw pass shows it: in the colour of the rating the reception label names,
        // and before any HDOP the shortest bar.
        colour = receptionRatingColour(rs.Hdop);
        if (hdop == 0) hdop = 50;
    }
    if (!(hdop > 0) || (occasion == Occasion::Pass && !signalBarDue(rs))) return;
    if (DrawingSurface* box = surface(ctl::Anzeige_Empfang)) {
        window().setAccessibleText(ctl::Anzeige_Empfang, accessibleName(texts, Described::SignalBar),
                                   describeReception(texts, hdop));
        drawUnlessShown(signalBarDrawn_, *box, {lookOf(*box), {hdop, rs.SatsInUse, colour}},
                        drawsAnyway(occasion), [&] { paintSignalBar(*box, hdop, rs.SatsInUse, colour); });
    }
}

void Acquisition::drawSkyView(Occasion occasion) {
    if (occasion == Occasion::Pass && !skyViewDue(rs)) return;
    if (DrawingSurface* box = surface(ctl::Anzeige_Sats)) {
        SkyViewInputs sky{satellitesInView(rs)};
        window().setAccessibleText(ctl::Anzeige_Sats, accessibleName(texts, Described::SkyView),
                                   describeSky(texts, sky.satellites, rs.SatsInView, rs.SatsInUse));
        // What the view shows of each satellite in view (the tables' stamps are not drawn).
        drawUnlessShown(skyViewDrawn_, *box, {lookOf(*box), sky}, drawsAnyway(occasion),
                        [&] { skyvane::drawSkyView(*box, sky.satellites); });
    }
}

void Acquisition::drawProfile(Occasion occasion) {
    const bool pass = occasion == Occasion::Pass;
    if (pass && !profileDue(rs)) return;
    if (DrawingSurface* box = surface(ctl::Anzeige_Hoehe)) {
        // A pass samples and draws every time it asks. From the stored state the step records no
        // sample, only takes the extremes from the sweeps, and a box that still shows the
        // profile's last drawing keeps it.
        const SurfaceLook look = lookOf(*box);
        if (pass || !profileDrawn_.holds(*box, look)) {
            sampleProfile(profile, box->width(), static_cast<float>(rs.AltitudeSmoothed), rs.Speed,
                          pass && rs.AcquisitionRunning, !pass || rs.RedrawRequest != Redraw::None);
            HoehenprofilDarstellen(profile, ProfileEnv{*box, window(), texts});
            GeschwindigkeitsprofilDarstellen(profile, *box);
            profileDrawn_.remember(*box, look);
        }
        const bool extremes = profile.MinAltitude < ProfileState::NoMinimum;
        window().setAccessibleText(ctl::Anzeige_Hoehe, accessibleName(texts, Described::Profile),
                                   describeAltitude(texts, rs.AltitudeSmoothed,
                                                    extremes ? std::optional<int>(profile.MinAltitude) : std::nullopt,
                                                    extremes ? std::optional<int>(profile.MaxAltitude) : std::nullopt));
    }
    if (!pass) return;
    rs.LastDrawnSpeed = rs.Speed;
    if (rs.GgaSeen) rs.ProfileSampleTime = rs.GgaTime;
}

void CommandSteps::clearProfileHistory(Acquisition& acq) {
    acq.profile.emptySweep();
    acq.profile.MinAltitude = 0;
}

void CommandSteps::resetProfileMinimum(Acquisition& acq) { acq.profile.MinAltitude = ProfileState::NoMinimum; }

void CommandSteps::EndeSpeichern(Acquisition& acq) { acq.session.EndeSpeichern(); }

void CommandSteps::NMEA_INIT(Acquisition& acq) {
    NmeaInitEnv env{LinkEnv{acq.rs, acq.comm1(), acq.window(), acq.clock(), acq.events(), acq.texts, acq.settings,
                            acq.PortScanFlags, acq.VirtualPort, acq.startupNotices()},
                    acq.tmc,
                    [&acq](const std::string& text, std::uint8_t category) { acq.Hinweis(text, category); },
                    [&acq, this] { resetProfileMinimum(acq); },
                    !acq.recordings.playing()};
    skyvane::NMEA_INIT(env);
}

void Acquisition::TMC_Auswerten(const std::string& record) {
    TmcEnv env{tmc, window(), boxes(), texts, clock()};
    skyvane::TMC_Auswerten(env, record);
}

void Acquisition::tmcStationSwitching() {
    TmcEnv env{tmc, window(), boxes(), texts, clock()};
    skyvane::tmcStationSwitching(env, comm1(),
                                 [this](const std::string& text, std::uint8_t category) { Hinweis(text, category); });
}

void Acquisition::powerEvent(int wParam) {
    PowerEnv env{rs, comm1(), window(), clock(), events()};
    // The Qt window has no handling of its own for power events to pass them on to.
    MainWindowProc(env, {WM_POWERBROADCAST, static_cast<std::uintptr_t>(wParam), 0}, nullptr);
}

void Acquisition::MInfo_Click(int index) { onlineCommands.MInfo_Click(index); }

void Acquisition::Form_KeyDown(int keyCode, int shift) {
    using cmd::Menu::StartStop, cmd::Menu::PauseContinue;
    if (keyCode == KeyF2 && window().menuEnabled(ctl::Menu, StartStop)) Menu_Click(StartStop);
    if (keyCode == KeyF3 && shift == 0 && window().menuEnabled(ctl::Menu, PauseContinue)) Menu_Click(PauseContinue);
    if (keyCode == KeyK) onlineCommands.showMap();
    // The item reads "Stop" while an acquisition runs or starts.
    if (keyCode == KeyEscape && window().menuCaption(ctl::Menu, StartStop) == texts.menuCaption(MenuCaptionRow::Stop))
        Menu_Click(StartStop);
}

void Acquisition::Form_KeyUp(int keyCode, int shift) {
    (void)keyCode, (void)shift;
    session.PlacementDone = true;
}

void Acquisition::Kilometer_DblClick() {
    // The distance driven so far stays in view next to the fresh count until the next step.
    const double before = rs.Odometer;
    rs.Odometer = 0;
    window().setCaption(ctl::Kilometer, Format0_000(0) + " / " + Format0_0(before) + " km");
}

void Acquisition::menuCommand(std::string_view array, int index) {
    if (array == ctl::Menu) Menu_Click(index);
    if (array == ctl::MExtra) {
        onlineCommands.MExtra_Click(index);
        recordings.MExtra_Click(index);
    }
    if (array == ctl::Minfo) MInfo_Click(index);
    if (array == ctl::MTMaus) editing.MTMaus_Click(index);
    if (array == ctl::MOber) editing.MOber_Click(index);
}

}  // namespace skyvane
