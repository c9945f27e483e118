#pragma once
// `NMEA_Auswertung`: one pass of the acquisition cycle. It takes the bytes waiting at the port
// into `RxBuffer`, cuts out the FM receiver's records, frames at most one NMEA sentence,
// dispatches it to its decoder and lets labels and instruments follow.
#include <cstdint>
#include <string>
#include <vector>

#include "seams/clock.h"
#include "seams/window.h"
#include "i18n/language_table.h"
#include "seams/serial_port.h"
#include "nmea/receiver_state.h"

namespace skyvane {

// Where the silence ladder leaves the pass.
enum class SilenceOutcome {
    Continue,        // go on with the intake check
    DisplaysReset,   // the speedometer was drawn with needle 0; continue with the instruments
    PassEnds,        // a link failure ended the pass
};

// What a pass calls outside the decoding subsystem: the acquisition commands, and the pieces
// of the program that follow the decoders. Unset calls do nothing.
class PassHooks {
public:
    virtual ~PassHooks() = default;

    // Acquisition commands; the menu commands by index (cmd::Menu, cmd::Minfo).
    virtual void Hinweis(const std::string& text, std::uint8_t category) { (void)text, (void)category; }
    virtual void Menu_Click(int index) { (void)index; }
    virtual void MInfo_Click(int index) { (void)index; }

    // FM receiver.
    virtual void TMC_Auswerten(const std::string& record) { (void)record; }
    virtual void tmcStationSwitching() {}

    // The position text.
    virtual void positionText() {}

    // A pass that decodes a backlog calls this after each of its sentences but the last, with
    // the receiver state as that sentence left it (the labels follow once, after the last).
    virtual void sentenceDecoded(const std::string& sentence) { (void)sentence; }

    // The odometer counted a step: the fix moved (the track keeps it).
    virtual void fixMoved() {}
    // No sentence has come for more than five seconds (the track ends its segment).
    virtual void lineSilent() {}

    // Instruments.
    virtual void drawSpeedometer(int needleSpeed) { (void)needleSpeed; }
    // The speedometer in a redraw from the stored state: the same dial, but the needle speed is
    // no new sample for the statistics.
    virtual void redrawSpeedometer(int needleSpeed) { drawSpeedometer(needleSpeed); }
    virtual void drawInstruments() {}
};

struct PassEnv;

// The pass's own steps in this subsystem: the silence ladder and the link failures, the status
// labels, fix timing and the odometer. They do the real work; a test replaces them to watch in
// which order a pass takes them.
class PassSteps {
public:
    virtual ~PassSteps() = default;

    virtual SilenceOutcome silenceLadder(PassEnv& env);
    virtual void linkFailure(PassEnv& env);
    virtual void clockLabel(PassEnv& env);
    virtual void fixState(PassEnv& env);
    virtual void odometerStep(PassEnv& env);
    virtual void refreshOdometerLabel(PassEnv& env);
    virtual void labelBlock(PassEnv& env);
    virtual void speedLabels(PassEnv& env);
};

// Everything a pass works with.
struct PassEnv {
    ReceiverState& rs;
    SerialPort& comm1;
    WindowControls& window;
    MessageBoxes& boxes;
    Clock& clock;
    EventPump& events;
    const LanguageTable& texts;
    PassHooks& hooks;
    // The real steps when unset.
    PassSteps* steps = nullptr;
};

// What one pass did, for the tools and tests that watch it.
struct PassReport {
    std::string sentence;  // the framed sentence, empty when none
    int consumedLength = 0;
    bool decoded = false;  // it got as far as the decoding steps
    bool damaged = false;  // the framed sentence was cut short or its checksum was wrong: not decoded
    // Further sentences framed and decoded in the same pass because a backlog waited.
    std::vector<std::string> backlog;
};

PassReport NMEA_Auswertung(PassEnv& env);

// Stop from inside a pass (no fix for too long, a failed link): `Menu_Click`(StartStop) while
// that item shows the Stop caption; otherwise the acquisition only stops running.
void StopFromPass(PassEnv& env);

// The five bytes that tell the FM receiver to stop, sent when a pass closes the port.
inline const std::string kTmcStopCommand = "\xFF\x53\x78\x78\x53";

}  // namespace skyvane
