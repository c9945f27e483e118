/*
 * Decodes ten-byte RDS records from the FM receiver into per-slot station state and the RDS_Info
 * caption. TMC_Auswerten is the entry point. The two status texts only redraw the caption, and a
 * frequency report is checked against the slot. Otherwise bytes 4–5 and 6–7 become blocks B and C
 * as bit strings, from which the group type and programme type are cut. Group 3 with the CD46
 * identification sets the TMC mode and location table, group 2 goes to radiotext and group 0 to
 * serviceName. Each of the last two may rebuild the caption, and all state lives in env.tmc,
 * indexed by TmcStation.
 */
#include "tmc/rds_decoder.h"

#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>

#include "i18n/text_helpers.h"
#include "base/values.h"
#include "tmc/bit_strings.h"
#include "seams/control_names.h"

namespace skyvane {

namespace {

constexpr std::size_t kRecordLength = 10;
constexpr unsigned char kFrequencyMark = 0x46;  // "F" in byte 4
constexpr unsigned char kTmcAidHigh = 0xCD;     // RDS-TMC application identification CD46
constexpr unsigned char kTmcAidLow = 0x46;

// Two uppercase hex digits. The buffer of three leaves room for snprintf's terminator.
std::string hexByte(unsigned char b) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned>(b));
    return std::string(digits, 2);
}

// Counters only grow while a text stays incomplete; they stop at the top instead of wrapping.
void bump(int& counter) {
    if (counter < INT_MAX) ++counter;
}

std::string trimLeft(std::string_view s) {
    const auto start = s.find_first_not_of(' ');
    return start == std::string_view::npos ? std::string() : std::string(s.substr(start));
}

std::string trimBoth(std::string_view s) {
    const std::string left = trimLeft(s);
    const auto end = left.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : left.substr(0, end + 1);
}

// Refills the text with spaces, so every segment reads as not yet received. Counters and the
// highest segment go back to zero, the change marker included.
void clearText(TmcState& tmc, int s) {
    tmc.TextBuffer[s] = std::string(TmcState::TextLength, ' ');
    tmc.SegmentCount[s].fill(0);
    tmc.TextMaxSegment[s] = 0;
}

enum class Heading { Waiting, Receiving, ScannersOwn };

// The heading (unless the scanner wrote one) and the list of the slots that have a station.
void showStations(TmcEnv& env, Heading heading) {
    TmcState& tmc = env.tmc;
    // TMC_Auswerten has already checked that s lies within the slot range.
    const int s = tmc.TmcStation;
    std::string caption;
    if (heading == Heading::ScannersOwn) {
        caption = env.window.caption(ctl::RDS_Info);
    } else {
        const MessageRow row =
            heading == Heading::Waiting ? MessageRow::RdsHeadingWaiting : MessageRow::RdsHeadingReceiving;
        caption = FillPlaceholders(env.texts.message(row), tmc.PsName[s], mhzText(tmc.Frequency[s]), "A",
                                   PlainText(s));
    }
    if (tmc.TmcMode == 1) caption += " (TMC)";
    // Slot 0 is never listed, and slots without a positive frequency are skipped.
    for (int j = 1; j < TmcState::Slots; ++j) {
        if (tmc.Frequency[j] <= 0) continue;
        std::string name = trimLeft(tmc.PsName[j]);
        // Pads or cuts the left-trimmed name to exactly eight characters so the " : " columns line
        // up.
        name.resize(8, ' ');
        caption += "\r\n" + name + " : " + trimBoth(tmc.RadioText[j]);
    }
    env.window.setCaption(ctl::RDS_Info, caption);
}

struct Record {
    // Index 0 is unused, so the bytes keep their 1-based numbers.
    std::array<unsigned char, kRecordLength + 1> b{};  // b[1] .. b[10]
    std::string hex(int i) const { return hexByte(b[static_cast<std::size_t>(i)]); }
    // The low nibble of byte 5 is the segment address for group 2 and the name address for group
    // 0.
    int lowNibbleOfB() const { return b[5] & 0x0F; }
};

// Group 2A: four characters per segment, a text counted complete once every segment up to
// the highest has come and more repeats than segments have followed.
void radiotext(TmcEnv& env, const Record& r, int s, std::uint32_t now) {
    TmcState& tmc = env.tmc;
    // Only slots whose StationState is -5 or positive collect text.
    if (!(tmc.StationState[s] == -5 || tmc.StationState[s] > 0)) return;

    const int a = r.lowNibbleOfB();
    // A new highest segment restarts the repeat count. Any other segment counts as a repeat.
    if (a > tmc.TextMaxSegment[s]) {
        tmc.TextMaxSegment[s] = static_cast<std::int16_t>(a);
        tmc.TextRepeats[s] = 0;
    } else {
        bump(tmc.TextRepeats[s]);
    }
    bump(tmc.SegmentCount[s][a]);

    const std::string received{static_cast<char>(r.b[6]), static_cast<char>(r.b[7]), static_cast<char>(r.b[8]),
                               static_cast<char>(r.b[9])};
    std::string& buffer = tmc.TextBuffer[s];
    // Segment a covers characters 4a to 4a+3, so a = 3 writes characters 12 to 15.
    const std::size_t place = 4 * static_cast<std::size_t>(a);
    const std::string held = place < buffer.size() ? buffer.substr(place, 4) : std::string();
    // Four spaces mean the segment has not been filled yet.
    if (held == "    ") {
        buffer.replace(place, 4, received);
    } else if (held != received) {
        // A text that changed once is marked; a second change discards what was collected.
        if (tmc.SegmentCount[s][TmcState::ChangeMarker] < 0) {
            clearText(tmc, s);
        } else {
            tmc.SegmentCount[s][TmcState::ChangeMarker] = -3;
        }
    }

    const int top = tmc.TextMaxSegment[s];
    // Example: with top 2, the text is complete once TextRepeats is at least 3 and segments 0, 1
    // and 2 have each been counted.
    bool complete = top > 0 && tmc.TextRepeats[s] > top;
    for (int k = 0; complete && k <= top; ++k) complete = tmc.SegmentCount[s][k] >= 1;
    if (complete) {
        tmc.RadioText[s] = tmc.TextBuffer[s];
        showStations(env, Heading::Receiving);
        // Cleared after the copy, so the next text is collected from scratch.
        clearText(tmc, s);
    }
    // In mode 0, each group 2 record moves TmcStayUntil to 4 s after now.
    if (tmc.TmcMode == 0) tmc.TmcStayUntil = now + 4000;
}

// Group 0A: two name characters per group, at the place the address nibble names.
// Returns false when the slot has no name to write into.
bool serviceName(TmcEnv& env, const Record& r, int s) {
    TmcState& tmc = env.tmc;
    int at = -1;
    // Address nibbles 8 and C both write the first two characters. Any other value writes nothing
    // but still goes on to the programme reference check.
    switch (r.lowNibbleOfB()) {
        case 0x8:
        case 0xC: at = 0; break;
        case 0x9: at = 2; break;
        case 0xA: at = 4; break;
        case 0xF: at = 6; break;
        default: break;
    }
    std::string& name = tmc.PsName[s];
    if (at >= 0) {
        // A name too short for the place gives false, so the caller skips the caption refresh.
        if (static_cast<std::size_t>(at) + 2 > name.size()) return false;
        name[static_cast<std::size_t>(at)] = static_cast<char>(r.b[8]);
        name[static_cast<std::size_t>(at) + 1] = static_cast<char>(r.b[9]);
    }

    const std::string progRef = r.hex(3);
    // Acts only when the name holds no '_' and the programme reference, the hex of byte 3, differs
    // from the one stored.
    if (name.find('_') == std::string::npos && progRef != tmc.ProgRef[s]) {
        if (tmc.RadioText[s].empty())
            tmc.RadioText[s] = env.texts.message(familyRow(MessageRow::ProgrammeTypes, tmc.ProgrammeType));
        if (tmc.StationState[s] != -5) tmc.StationState[s] = 1;
        tmc.ProgRef[s] = progRef;
    }
    return true;
}

}  // namespace

std::string mhzText(int frequency) {
    // Widened to long long so that negating INT_MIN cannot overflow.
    const long long magnitude = frequency < 0 ? -static_cast<long long>(frequency) : frequency;
    std::string text = frequency < 0 ? "-" : "";
    // Example: 1015 gives "101", the separator and "5", while 1000 gives just "100".
    text += PlainText(magnitude / 10);
    if (magnitude % 10 != 0) {
        text += decimalSeparator();
        text += static_cast<char>('0' + magnitude % 10);
    }
    return text;
}

void TMC_Auswerten(TmcEnv& env, std::string_view TMCtxt) {
    TmcState& tmc = env.tmc;
    const int s = tmc.TmcStation;
    // An out-of-range slot index makes every input a no-op.
    if (s < 0 || s >= TmcState::Slots) return;

    if (TMCtxt == kTmcWaiting || TMCtxt == kTmcSearch) {
        showStations(env, TMCtxt == kTmcWaiting ? Heading::Waiting : Heading::ScannersOwn);
        return;
    }
    // Anything that is not exactly ten characters is dropped.
    if (TMCtxt.size() != kRecordLength) return;

    Record r;
    for (std::size_t i = 0; i < kRecordLength; ++i) r.b[i + 1] = static_cast<unsigned char>(TMCtxt[i]);
    const std::uint32_t now = env.clock.tickCount();

    // Counts as present only when both byte 2 and byte 3 are nonzero.
    const bool piPresent = r.b[2] != 0 && r.b[3] != 0;
    if (piPresent && tmc.TmcMode != 1) tmc.TmcStayUntil = now + 6000;

    if (r.b[4] == kFrequencyMark) {
        // Example: byte 5 = 100 gives 975, which mhzText shows as 97.5.
        const int reported = 875 + r.b[5];
        const bool nameUnknown = tmc.PsName[s] == kUnknownPsName;
        if (nameUnknown || reported == tmc.Frequency[s]) {
            // The frequency is updated only when the slot already has a positive one.
            if (tmc.Frequency[s] > 0) tmc.Frequency[s] = reported;
            tmc.TmcTunedAt = now;
            return;
        }
        // Another frequency than the identified station's: not confirmed; what remains of the
        // record is read as a group.
        tmc.TmcTunedAt = now + 15000;
    }

    // Example: bytes 0x20 0x05 give "0010000000000101". Bits 0–3 hold the group type, 2, and bits
    // 6–10 hold the programme type.
    const std::string blockB = Hex2Dual(r.hex(4) + r.hex(5), env.boxes);
    const std::string blockC = Hex2Dual(r.hex(6) + r.hex(7), env.boxes);
    const int groupType = Dual2Dez(blockB.substr(0, 4), env.boxes);
    tmc.ProgrammeType = Dual2Dez(blockB.substr(6, 5), env.boxes);

    // Group 3 whose block C bit 1 is 0 and whose bytes 8–9 are CD46.
    if (groupType == 3 && blockC[1] == '0' && r.b[8] == kTmcAidHigh && r.b[9] == kTmcAidLow) {
        const int table = Dual2Dez(blockC.substr(4, 6), env.boxes);
        if (table == 0) {
            tmc.LocationTable[s] = kTableZeroMark;
            tmc.TmcMode = 0;
        } else {
            // A scan round above 3 wraps back to 1 when TMC mode is entered.
            if (tmc.TmcScanRound > 3) tmc.TmcScanRound = 1;
            tmc.TmcMode = 1;
            tmc.LocationTable[s] = table;
        }
    }

    if (groupType == 2) {
        radiotext(env, r, s, now);
    } else if (groupType == 0) {
        if (serviceName(env, r, s)) showStations(env, Heading::Receiving);
    }
}

}  // namespace skyvane
