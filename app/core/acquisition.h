#pragma once
// The conductor of the acquisition: the commands Start/Stop, Pause/Continue and End
// (`Menu_Click`), `Ablauf`, the timer tick that runs one decoding pass, the notice log
// (`Hinweis`) and `Pause`. It owns the program's state; the window, the port, the clock and
// the message boxes are seams, so it runs the same against the Qt window and in tests.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "seams/clock.h"
#include "seams/control_properties.h"
#include "seams/dialogs.h"
#include "seams/mouse.h"
#include "seams/screens.h"
#include "seams/window.h"
#include "i18n/language_table.h"
#include "instruments/altitude_profile.h"
#include "instruments/compass.h"
#include "instruments/drawing_surface.h"
#include "instruments/instrument_inputs.h"
#include "instruments/speedometer.h"
#include "link/com_port_auto.h"
#include "seams/serial_port.h"
#include "nmea/pass.h"
#include "nmea/receiver_state.h"
#include "nmea/sky.h"
#include "nmea/track.h"
#include "app/core/command_steps.h"
#include "app/core/pass_steps.h"
#include "app/core/online_commands.h"
#include "app/core/recording_commands.h"
#include "app/core/program_shell.h"
#include "app/core/shown_log.h"
#include "app/core/surface_editing.h"
#include "app/core/window_session.h"
#include "online/online_seams.h"
#include "settings/settings_table.h"
#include "tmc/tmc_state.h"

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

    // Menu bar commands (cmd::Menu): Start/Stop, Pause/Continue, End. Other indices do nothing.
    void Menu_Click(int index) override;
    void Ablauf();
    // The timer tick; returns what its pass did (nothing when no pass ran).
    PassReport AblaufTimer_Timer();
    void Hinweis(const std::string& text, std::uint8_t category) override;
    void Pause(std::int32_t ms);
    // A notice of the start-up (a settings or language file that could not be used): on top of
    // the data log at once, and kept there through the first link set-up, which empties the log
    // and fills it with the port search. The newest stands first.
    void startupNotice(const std::string& text);
    // Those notices while the first link set-up has yet to end; empty afterwards.
    const std::string& startupNotices() const { return startupNotices_; }

    // The FM receiver's records and the station scanner, on `tmc`.
    void TMC_Auswerten(const std::string& record) override;
    void tmcStationSwitching() override;

    // The position text the pass writes.
    void positionText() override;

    // Called for each sentence of a backlog but the last, with the state it left (the tools
    // watch it); nothing by default.
    void sentenceDecoded(const std::string& sentence) override {
        if (sentenceObserver) sentenceObserver(sentence);
    }
    std::function<void(const std::string&)> sentenceObserver;

    // The track keeps each fix that moved; a silence ends its segment.
    void fixMoved() override;
    void lineSilent() override;

    // Instruments: the pass asks for the compass, the sky view, the profile and the signal bar
    // in this order; each draws under its own condition.
    void drawInstruments() override;
    // The speedometer, with the needle speed of the pass (the pass keeps the statistics; a
    // redraw draws the same).
    void drawSpeedometer(int needleSpeed) override;
    // After a layout change (boxes cleared, resized, restyled): every instrument whose box does
    // not show its drawing of the stored state is drawn at once, whatever the acquisition does.
    // While stopped a pending redraw request goes to the redraw pass (`Ablauf`), which also
    // refreshes the labels and releases the port. A pass that is running finishes first.
    void redrawInstruments();

    // Where the instruments draw, by box name. Without a provider (nullptr) nothing is drawn.
    void setSurfaces(SurfaceProvider* provider) { surfaces_ = provider; }
    // The box of that name; nullptr without a provider or such a box.
    DrawingSurface* surface(std::string_view boxName);
    // What the speedometer, compass, sky view and signal bar were last drawn from.
    InstrumentInputs shownInstruments() const;

    // The pass's own steps; nullptr (the default) for the real ones.
    void setPassSteps(PassSteps* steps) { passSteps_ = steps; }
    // The commands' steps beyond the conductor; nullptr (the default) for the real ones.
    void setCommandSteps(CommandSteps* steps) { commandSteps_ = steps; }
    // What the program around the conductor provides; nullptr (the default) for nothing.
    void setShell(ProgramShell* shell) { shell_ = shell; }
    ProgramShell& shell();

    // A power event as the window procedure gets it: wParam 0 or 1 before the machine sleeps,
    // 7 or 8 after it woke.
    void powerEvent(int wParam);

    // One decoding pass. A pass that is already running (and serving events) is not entered
    // again: the running pass finishes the work, including the closing after a Stop.
    PassReport runPass();
    bool passRunning() const { return passRunning_; }

    // Form_QueryUnload: returns true to cancel the close. unloadMode 1 = the program closes.
    bool Form_QueryUnload(int unloadMode);
    // Form_Unload.
    void Form_Unload();

    // Info menu (`onlineCommands`); the pass opens the info window through it.
    void MInfo_Click(int index) override;
    // The Info and Extras menus, the update check, the KML file and the online map.
    OnlineCommands onlineCommands{*this};
    // Recording the line, playing a recording instead of the receiver, the track as GPX.
    RecordingCommands recordings{*this};
    // Keys of the main window (virtual key code, shift state) and the odometer's double click.
    void Form_KeyDown(int keyCode, int shift);
    void Form_KeyUp(int keyCode, int shift);
    void Kilometer_DblClick();

    ReceiverState rs;
    LanguageTable texts;
    SettingsTable settings;
    // The altitude and speed profile's sweeps and extremes, kept for the whole run.
    ProfileState profile;
    TmcState tmc;
    // The positions of the program run, for the GPX file.
    Track track;
    // What the port search keeps for the program run.
    PortScanFlagTable PortScanFlags{};
    std::uint8_t VirtualPort = 0;

    // Start-up, end and the stored layout.
    WindowSession session{*this};
    // What the online extras work with; the program fills it in at start-up.
    OnlineSeams online;

    // Moving, resizing and restyling the surface with the mouse, the format menu and the lock.
    SurfaceEditing editing{*this};
    // A menu command of the main window by array and index.
    void menuCommand(std::string_view array, int index);

    WindowControls& window() { return seams_.window; }
    MessageBoxes& boxes() { return seams_.boxes; }
    Clock& clock() { return seams_.clock; }
    EventPump& events() { return seams_.events; }
    SerialPort& comm1() { return seams_.comm1; }

private:
    void start();
    void stop();
    void end();
    CommandSteps& steps();
    // Who asks an instrument to draw: a pass, under the instrument's own condition (and with a
    // redraw request even into a box that shows the drawing already); or a layout change, from
    // the stored state whatever that condition, unless the box still shows that very drawing.
    enum class Occasion { Pass, StoredState };
    bool drawsAnyway(Occasion occasion) const;
    // The speedometer from the stored state, unless its box shows that drawing already.
    void showStoredSpeedometer();
    void drawCompass(Occasion occasion);
    void drawSkyView(Occasion occasion);
    void drawProfile(Occasion occasion);
    void drawSignalBar(Occasion occasion);
    bool endRunning_ = false;
    bool passRunning_ = false;
    bool redrawAfterPass_ = false;
    Seams seams_;
    SurfaceProvider* surfaces_ = nullptr;
    PassSteps* passSteps_ = nullptr;
    ProgramPassSteps programSteps_;
    CommandSteps* commandSteps_ = nullptr;
    LastDrawing<std::pair<SurfaceLook, SpeedometerInputs>> speedometerDrawn_;
    LastDrawing<std::pair<SurfaceLook, CompassInputs>> compassDrawn_;
    LastDrawing<std::pair<SurfaceLook, SkyViewInputs>> skyViewDrawn_;
    LastDrawing<std::pair<SurfaceLook, SignalBarInputs>> signalBarDrawn_;
    // A pass draws the profile whenever it takes a sample, so a box that still holds the last
    // drawing in the same look shows the profile as stored.
    LastDrawing<SurfaceLook> profileDrawn_;
    ProgramShell* shell_ = nullptr;
    ShownLog shownLog_;
    std::string startupNotices_;
};

}  // namespace skyvane
