#pragma once
// A decoding pass wired to doubles: a scripted port on port 1, a window without a screen,
// virtual time, and hooks that record what the pass called.
#include <string>
#include <vector>

#include "seams/clock.h"
#include "seams/control_names.h"
#include "seams/menu_commands.h"
#include "seams/window.h"
#include "i18n/language_table.h"
#include "link/scripted_serial_port.h"
#include "app/core/pass_steps.h"
#include "nmea/pass.h"

namespace skyvane::test {

// The calls outside the subsystem and the pass's steps, in one record of the order. The steps
// not recorded here (SiRF data, the FM records, releasing the port) take their real course.
struct RecordingHooks : PassHooks, ProgramPassSteps {
    std::vector<std::string> calls;
    std::vector<std::string> tmcRecords;
    std::vector<std::pair<std::string, int>> notices;
    SilenceOutcome silence = SilenceOutcome::Continue;

    void Hinweis(const std::string& text, std::uint8_t category) override {
        notices.emplace_back(text, category);
        calls.push_back("Hinweis");
    }
    void Menu_Click(int index) override { calls.push_back("Menu_Click " + std::to_string(index)); }
    void MInfo_Click(int index) override { calls.push_back("MInfo_Click " + std::to_string(index)); }
    SilenceOutcome silenceLadder(PassEnv&) override {
        calls.push_back("silenceLadder");
        return silence;
    }
    void linkFailure(PassEnv&) override { calls.push_back("linkFailure"); }
    void TMC_Auswerten(const std::string& record) override { tmcRecords.push_back(record); }
    void tmcStationSwitching() override { calls.push_back("tmcStationSwitching"); }
    void clockLabel(PassEnv&) override { calls.push_back("clockLabel"); }
    void fixState(PassEnv&) override { calls.push_back("fixState"); }
    void odometerStep(PassEnv&) override { calls.push_back("odometerStep"); }
    void refreshOdometerLabel(PassEnv&) override { calls.push_back("refreshOdometerLabel"); }
    void positionText() override { calls.push_back("positionText"); }
    void labelBlock(PassEnv&) override { calls.push_back("labelBlock"); }
    void speedLabels(PassEnv&) override { calls.push_back("speedLabels"); }
    void drawSpeedometer(int needle) override { calls.push_back("drawSpeedometer " + std::to_string(needle)); }
    void drawInstruments() override { calls.push_back("drawInstruments"); }

    bool called(const std::string& name) const {
        for (const auto& c : calls)
            if (c == name) return true;
        return false;
    }
};

struct PassFixture {
    ReceiverState rs;
    ScriptedSerialPort port;
    RecordingWindow window;
    RecordingMessageBoxes boxes;
    VirtualClock clock{100000, 0.5};
    NoEvents events;
    LanguageTable texts;
    RecordingHooks hooks;
    PassEnv env{rs, port, window, boxes, clock, events, texts, hooks, hooks};

    PassFixture() {
        port.addPort(1);
        port.setCommPort(1);
        port.open();
        window.setCaption("Uhrzeit", "Uhrzeit");
        window.setCaption("GPS_Daten", "");
        window.setTimerEnabled(true);
        window.setTimerInterval(100);
        texts.cells[9][MessagesColumn] = "data again";
        texts.cells[112][MessagesColumn] = "No fix";
        texts.cells[113][MessagesColumn] = "No fix for too long";
        // Acquisition runs: item 0 offers Stop.
        texts.cells[0][MenuCaptionColumn] = "Start";
        texts.cells[2][MenuCaptionColumn] = "Stop";
        window.addMenu(ctl::Menu, cmd::Menu::StartStop, "Stop");
        rs.AcquisitionRunning = true;
        rs.resetForLinkOpened(clock.tickCount());
    }

    // Bytes arrive, time passes by one tick, one pass runs.
    PassReport pass(const std::string& arriving = {}) {
        if (!arriving.empty()) port.arrive(1, arriving);
        clock.advance(100);
        return NMEA_Auswertung(env);
    }
};

}  // namespace skyvane::test
