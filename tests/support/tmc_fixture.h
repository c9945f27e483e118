#pragma once
// RDS records built from their blocks, and the decoder wired to a window without a screen,
// recorded message boxes and virtual time.
#include <cstdint>
#include <string>

#include "seams/clock.h"
#include "seams/window.h"
#include "i18n/language_table.h"
#include "settings/settings_table.h"
#include "tmc/rds_decoder.h"
#include "tmc/rds_record.h"
#include "tmc/tmc_state.h"

namespace skyvane::test {

// Block B of a version A group: type in bits 15-12, PTY in bits 9-5, the low four bits.
inline std::uint16_t blockB(int groupType, int pty, int low4) { return rdsBlockB(groupType, false, pty, low4); }

// Two characters as one block.
inline std::uint16_t chars2(const char* two) {
    return static_cast<std::uint16_t>((static_cast<unsigned char>(two[0]) << 8) | static_cast<unsigned char>(two[1]));
}

// What the receiver reports after tuning to channel c.
inline std::string frequencyReport(std::uint8_t channel) { return rdsFrequencyReport(channel); }

inline constexpr std::uint16_t kPi = 0xD3C2;  // programme reference "C2"
inline constexpr std::uint16_t kTmcAid = 0xCD46;

// Programme service name group (0A) carrying two characters at the place `low4` names.
inline std::string psGroup(int low4, const char* two, int pty = 10, std::uint16_t pi = kPi) {
    return rdsRecord(pi, blockB(0, pty, low4), 0xE0CD, chars2(two));
}

// Radiotext group (2A): segment `segment`, four characters.
inline std::string rtGroup(int segment, const char* four, int pty = 10) {
    return rdsRecord(kPi, blockB(2, pty, segment), chars2(four), chars2(four + 2));
}

// TMC announcement (3A) with location table number `table`.
inline std::string tmcGroup(int table, std::uint16_t d = kTmcAid) {
    return rdsRecord(kPi, blockB(3, 10, 0x8), static_cast<std::uint16_t>(table << 6), d);
}

struct TmcFixture {
    TmcState tmc;
    RecordingWindow window;
    RecordingMessageBoxes boxes;
    LanguageTable texts;
    VirtualClock clock{100000};
    SettingsTable settings;
    TmcEnv env{tmc, window, boxes, texts, clock};

    TmcFixture() {
        texts.cells[134][MessagesColumn] = "TMC search: #1 MHz (round #2, preset A#3)";
        texts.cells[135][MessagesColumn] = "Waiting for RDS: #1 (#2 MHz, preset #3#4)";
        texts.cells[136][MessagesColumn] = "RDS: #1 (#2 MHz, preset #3#4)";
        texts.cells[138][MessagesColumn] = "No TMC station after six scans";
        for (int pty = 0; pty < 32; ++pty) texts.cells[169 + pty][MessagesColumn] = "PTY " + std::to_string(pty);
        startTmcStations(tmc, settings, clock.tickCount());
    }

    // Slot 1 after the scanner's first switch, in the given station state, with an empty
    // radiotext buffer (0 = being scanned, which collects no radiotext).
    void tunedToSlot1(int stationState = 0) {
        tmc.TmcStation = 1;
        tmc.StationState[1] = stationState;
        tmc.TextBuffer[1] = std::string(64, ' ');
    }

    void feed(const std::string& record) { TMC_Auswerten(env, record); }
    void feedName(const char* name8) {
        feed(psGroup(0x8, name8));
        feed(psGroup(0x9, name8 + 2));
        feed(psGroup(0xA, name8 + 4));
        feed(psGroup(0xF, name8 + 6));
    }
    std::string info() const { return window.caption("RDS_Info"); }
};

}  // namespace skyvane::test
