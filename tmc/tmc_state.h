#pragma once
// The TMC state and the station table: what the FM receiver's records have told about the
// station it is tuned to, and where the station scanner stands.
#include <array>
#include <cstdint>
#include <string>

#include "settings/settings_table.h"

namespace skyvane {

// A programme service name that is not known yet.
inline const std::string kUnknownPsName = "________";

// `LocationTable` of a station that announced TMC with table number 0.
inline constexpr int kTableZeroMark = 50;

struct TmcState {
    // Station slots 0..4; only slot 1 is ever tuned, slot 0 takes what arrives before the
    // scanner's first switch. Frequencies have one slot more.
    static constexpr int Slots = 5;
    static constexpr int Segments = 16;           // radiotext segments 0..15
    static constexpr int ChangeMarker = Segments;  // SegmentCount element 16
    static constexpr int TextLength = 64;

    int TmcStation = 0;     // slot the receiver is tuned to: 0 until the first switch, then 1
    int TmcMode = 0;        // 0 no TMC here, 1 TMC found here, 5 left a TMC station
    int ProgrammeType = 0;  // PTY of the last group
    int TmcScanRound = 0;   // band-scan round 1..6
    std::uint32_t TmcStayUntil = 0;   // the scanner stays until this plus the round's dwell
    std::uint32_t TmcTunedAt = 0;     // the slot was last confirmed or switched to
    std::uint32_t TmcLastStepAt = 0;  // the scanner last stepped (20 s ahead after leaving TMC)

    // Station table by slot. Frequencies in units of 100 kHz (875 is 87.5 MHz); 0 = no station.
    std::array<int, Slots + 1> Frequency{};
    std::array<int, Slots> StationState{};   // -5 not scanned yet, 0 being scanned, 1 identified
    std::array<int, Slots> LocationTable{};  // TMC location table; 50 = announced with table 0
    std::array<std::string, Slots> PsName;   // eight characters, "_" where unknown
    std::array<std::string, Slots> ProgRef;  // two hexadecimal digits once identified
    std::array<std::string, Slots> TextBuffer;  // radiotext being assembled
    std::array<std::string, Slots> RadioText;   // last complete radiotext or the PTY name
    std::array<std::array<int, Segments + 1>, Slots> SegmentCount{};
    std::array<int, Slots> TextRepeats{};
    std::array<std::int16_t, Slots> TextMaxSegment{};
};

// The start state each opening of the link puts the table into: slot 1 at 87.5 MHz, not yet
// scanned and without a name; the first switch comes about 2 s after `now`.
void startTmcStations(TmcState& tmc, SettingsTable& settings, std::uint32_t now);

}  // namespace skyvane
