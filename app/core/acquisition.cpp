#include "app/core/acquisition.h"

#include "instruments/position_text.h"
#include "nmea/fix_timing.h"
#include "nmea/odometer.h"
#include "nmea/status_labels.h"

namespace skyvane {

namespace {
constexpr const char* kMenu = "Menu";
}

Acquisition::Acquisition(Seams seams) : seams_(seams) {}

void Acquisition::Pause(std::int32_t ms) { skyvane::Pause(clock(), events(), ms); }

PassReport Acquisition::runPass() {
    if (passRunning_) return {};
    passRunning_ = true;
    PassEnv env{rs, comm1(), window(), boxes(), clock(), events(), texts, *this};
    PassReport report = NMEA_Auswertung(env);
    passRunning_ = false;
    return report;
}

void Acquisition::Menu_Click(int index) {
    switch (index) {
        case 0:
            // Start and Stop share item 0; its caption tells which one it is now.
            if (window().menuCaption(kMenu, 0) != texts.menuCaption(0)) stop();
            else start();
            break;
        case 1:
            if (rs.Paused) {
                window().setMenuCaption(kMenu, 1, texts.menuCaption(1));
                rs.Paused = false;
                window().setTimerEnabled(true);
            } else {
                window().setMenuCaption(kMenu, 1, texts.menuCaption(3));
                rs.Paused = true;
                window().setTimerEnabled(false);
                Hinweis(texts.message(37), 2);
            }
            break;
        case 16:
            end();
            break;
        default:
            break;
    }
}

void Acquisition::stop() {
    window().setMenuCaption(kMenu, 0, texts.menuCaption(0));
    window().setMenuEnabled(kMenu, 1, false);
    const bool timerWasOn = window().timerEnabled();
    window().setTimerEnabled(false);
    window().setMenuCaption(kMenu, 1, texts.menuCaption(1));
    rs.Paused = false;
    Pause(200);
    rs.AcquisitionRunning = false;
    // The final pass closes the port. While paused the timer is off: no final pass, the
    // port stays open until the next link set-up or End.
    if (timerWasOn) runPass();
}

void Acquisition::start() {
    rs.resetForStart();
    window().setMenuCaption(kMenu, 0, texts.menuCaption(2));
    window().setMenuEnabled(kMenu, 1, true);
    clearProfileHistory();
    Ablauf();
    if (rs.AcquisitionRunning) window().setTimerEnabled(true);
}

void Acquisition::end() {
    // Every step is attempted, whatever the ones before did.
    endRunning_ = true;
    EndeSpeichern();
    if (rs.Paused || rs.AcquisitionRunning) {
        rs.AcquisitionRunning = false;
        rs.Paused = false;
        window().setTimerEnabled(false);
        Pause(200);
    }
    closeOtherWindows();
    if (innerWidthChangedSinceLayout()) Pause(100);
    closeFiles();
    closeMainWindow();
    events().serveEvents();
    endProgram();
}

void Acquisition::Ablauf() {
    if (rs.RedrawRequest != 0) {
        runPass();
        return;
    }
    rs.AcquisitionRunning = true;
    rs.FixWaitStart = WholeSecondTimeOfDay(clock());
    NMEA_INIT();
    if (rs.AcquisitionRunning) {
        Hinweis(texts.message(36), 3);
    } else {
        // Stopped during the set-up: close the port, or report a set-up that opened none.
        runPass();
        Hinweis(texts.message(9), 2);
    }
}

PassReport Acquisition::AblaufTimer_Timer() {
    if (rs.LinkPhase >= 10) {
        // A pass is running and serving events. This is also how the interval comes back to
        // 100 ms after a silence.
        window().setTimerInterval(100);
        rs.LinkPhase = 0;
        return {};
    }
    if (passRunning_) return {};
    PassReport report = runPass();
    const std::uint32_t now = clock().tickCount();
    if (!rs.PendingNotices.empty() && rs.NoticeShownAt == 0) {
        const std::string old = window().caption("GPS_Daten");
        window().setCaption("GPS_Daten", rs.PendingNotices + "\n" + old.substr(0, 650));
        rs.PendingNotices.clear();
        rs.NoticeShownAt = now == 0 ? 1 : now;  // 0 means "none shown"
    }
    if (msSince(now, rs.NoticeShownAt) > 3000) rs.NoticeShownAt = 0;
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
    const std::string old = window().caption("GPS_Daten");
    window().setCaption("GPS_Daten", shown + "\r\n" + old.substr(0, 750));
    Pause(2000);
}

bool Acquisition::Form_QueryUnload(int unloadMode) {
    if (unloadMode == 1) return false;
    // Only End closes the window; a second close request while End runs waits for it.
    if (!endRunning_) Menu_Click(16);
    return true;
}

void Acquisition::Form_Unload() { UnhookMainWindow(); }

void Acquisition::clockLabel() { WriteClockLabel(rs, window(), texts); }
void Acquisition::fixState() { UpdateFixTiming(rs, window(), texts, clock()); }
void Acquisition::odometerStep() { OdometerStep(rs, window(), texts); }
void Acquisition::refreshOdometerLabel() { WriteOdometerLabel(rs, window(), texts); }
void Acquisition::positionText() {
    PositionDarstellen(window(), texts, rs.RedrawRequest != 0, rs.LatText, rs.LonText, rs.LatHemisphere,
                       rs.LonHemisphere);
}
void Acquisition::labelBlock() { WriteLabelBlock(rs, window(), texts); }
void Acquisition::speedLabels() { WriteSpeedLabels(rs, window(), texts); }

void Acquisition::drawInstruments() {
    drawCompass();
    drawSkyView();
    drawProfile();
    drawSignalBar();
}

}  // namespace skyvane
