#pragma once
// The conductor of the acquisition: the commands Start/Stop, Pause/Continue and End
// (`Menu_Click`), `Ablauf`, the timer tick that runs one decoding pass, the notice log
// (`Hinweis`) and `Pause`. It owns the program's state; the window, the port, the clock and
// the message boxes are seams, so it runs the same against the Qt window and in tests.
#include <cstdint>
#include <string>

#include "app/seams/clock.h"
#include "app/seams/window.h"
#include "i18n/language_table.h"
#include "link/serial_port.h"
#include "nmea/pass.h"
#include "nmea/receiver_state.h"
#include "settings/settings_table.h"

namespace skyvane {

struct Seams {
    WindowControls& window;
    MessageBoxes& boxes;
    Clock& clock;
    EventPump& events;
    SerialPort& comm1;
};

class Acquisition : public PassHooks {
public:
    explicit Acquisition(Seams seams);
    ~Acquisition() override = default;

    // Menu bar commands: 0 Start/Stop, 1 Pause/Continue, 16 End. Other indices do nothing.
    void Menu_Click(int index) override;
    void Ablauf();
    // The timer tick; returns what its pass did (nothing when no pass ran).
    PassReport AblaufTimer_Timer();
    void Hinweis(const std::string& text, std::uint8_t category) override;
    void Pause(std::int32_t ms);

    // The labels a pass writes and the values derived for them.
    void clockLabel() override;
    void fixState() override;
    void odometerStep() override;
    void refreshOdometerLabel() override;
    void positionText() override;
    void labelBlock() override;
    void speedLabels() override;

    // Instruments: the pass asks for the compass, the sky view, the profile and the signal bar
    // in this order; each draws under its own condition.
    void drawInstruments() override;

    // One decoding pass. A pass that is already running (and serving events) is not entered
    // again: the running pass finishes the work, including the closing after a Stop.
    PassReport runPass();
    bool passRunning() const { return passRunning_; }

    // Form_QueryUnload: returns true to cancel the close. unloadMode 1 = the program closes.
    bool Form_QueryUnload(int unloadMode);
    // Form_Unload.
    void Form_Unload();

    ReceiverState rs;
    LanguageTable texts;
    SettingsTable settings;

    WindowControls& window() { return seams_.window; }
    MessageBoxes& boxes() { return seams_.boxes; }
    Clock& clock() { return seams_.clock; }
    EventPump& events() { return seams_.events; }
    SerialPort& comm1() { return seams_.comm1; }

protected:
    // Parts that other subsystems fill in; by default they do nothing.
    virtual void NMEA_INIT() {}
    virtual void EndeSpeichern() {}
    virtual void clearProfileHistory() {}
    virtual void closeOtherWindows() {}
    virtual bool innerWidthChangedSinceLayout() { return false; }
    virtual void closeFiles() {}
    virtual void closeMainWindow() {}
    virtual void endProgram() {}
    virtual void UnhookMainWindow() {}
    virtual void drawCompass() {}
    virtual void drawSkyView() {}
    virtual void drawProfile() {}
    virtual void drawSignalBar() {}

private:
    void start();
    void stop();
    void end();
    bool endRunning_ = false;
    bool passRunning_ = false;
    Seams seams_;
};

}  // namespace skyvane
