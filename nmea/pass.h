#pragma once
// `NMEA_Auswertung`: one pass of the acquisition cycle. It takes the bytes waiting at the port
// into `RxBuffer`, has the FM receiver's records cut out, frames at most one NMEA sentence,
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

// The pass's steps beyond decoding: watching the link (the silence ladder, a failed link, SiRF
// binary data), the FM receiver's records, writing the labels, fix timing and the odometer.
// The program's are in app/core; a test puts its own in to watch in which order a pass takes them.
class PassSteps {
public:
    virtual ~PassSteps() = default;

    // Run when more than 5 s have passed since the previous sentence.
    virtual SilenceOutcome silenceLadder(PassEnv& env) = 0;
    // No port opened, or a port that cannot be used: ends the acquisition.
    virtual void linkFailure(PassEnv& env) = 0;
    // The receive buffer holds SiRF binary data: the receiver does not speak NMEA.
    virtual void sirfBinaryData(PassEnv& env) = 0;
    // Cuts the FM receiver's records out of `RxBuffer` and hands them on (`TMC_Auswerten`);
    // sets `TmcSeenThisPass` when there were any.
    virtual void fmRecords(PassEnv& env) = 0;
    // After the last pass: closes the port, telling the FM receiver to stop when it spoke.
    virtual void releasePort(PassEnv& env) = 0;
    virtual void clockLabel(PassEnv& env) = 0;
    virtual void fixState(PassEnv& env) = 0;
    virtual void odometerStep(PassEnv& env) = 0;
    virtual void refreshOdometerLabel(PassEnv& env) = 0;
    virtual void labelBlock(PassEnv& env) = 0;
    virtual void speedLabels(PassEnv& env) = 0;
    // The labels of a receiver gone silent: no speed, no fix, and the label block.
    virtual void silentLabels(PassEnv& env) = 0;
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
    PassSteps& steps;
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

}  // namespace skyvane
