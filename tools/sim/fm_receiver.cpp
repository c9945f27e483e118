/*
 * Models the FM receiver on the serial line. It pulls five-byte commands out of the program's byte
 * stream, retunes and answers with a frequency report, and turns the tuned station into a
 * repeating cycle of RDS group records. Retuning resets the cycle and the radiotext segment, so
 * the groups start again from the first name group. nextGroup() skips the text slots for a station
 * without radiotext and the TMC slot for one without a table.
 */
#include "tools/sim/fm_receiver.h"

#include <array>
#include <cstdint>

#include "tmc/fm_records.h"
#include "tmc/rds_record.h"
#include "tmc/station_scanner.h"

namespace skyvane::sim {

namespace {

constexpr std::size_t CommandLength = 5;
constexpr char CommandStart = '\xFF';

// 0A's low five bits: traffic announcement off, music, one decoder-identification bit, and the
// segment. The identification bits say "stereo" (set in segment 3) and nothing else.
constexpr std::array<int, 4> NameSegmentBits = {0x08, 0x09, 0x0A, 0x0F};
// 0A's block C: no alternative frequencies (224 + filler 205).
constexpr std::uint16_t NoAlternativeFrequencies = 0xE0CD;
// 3A's low five bits name the group type that carries the TMC messages: 8A.
constexpr int TmcMessageGroup = 0x10;
constexpr std::uint16_t TmcApplicationId = 0xCD46;
// 3A's block C besides the table number (bits 11-6): variant 0, national and regional messages.
constexpr std::uint16_t TmcScopeBits = 0x0006;

enum class Group { Name0, Name1, Text, Name2, Name3, Tmc };
constexpr std::array<Group, 7> Cycle = {Group::Name0, Group::Name1, Group::Text, Group::Name2,
                                        Group::Name3, Group::Text,  Group::Tmc};

std::uint16_t twoBytes(char high, char low) {
    // The casts to unsigned char keep a byte of 0x80 or above from sign-extending into the high
    // bits; high 'A' and low 'B' give 0x4142.
    return static_cast<std::uint16_t>((static_cast<unsigned char>(high) << 8) | static_cast<unsigned char>(low));
}

std::string nameGroup(const FmStation& s, int segment) {
    // Segment k carries name characters 2k and 2k+1, so segment 2 sends characters 4 and 5.
    const auto at = static_cast<std::size_t>(2 * segment);
    return rdsRecord(s.pi, rdsBlockB(0, s.tmcTable.has_value(), s.pty, NameSegmentBits[static_cast<std::size_t>(segment)]),
                     NoAlternativeFrequencies, twoBytes(s.name[at], s.name[at + 1]));
}

std::string textGroup(const FmStation& s, std::size_t segment) {
    // substr may return fewer than four characters for the last segment, and resize pads them with
    // blanks: a 10-character text gives segments 0-2, the last holding characters 8-9 and two
    // blanks.
    std::string four = s.radiotext.substr(4 * segment, 4);
    four.resize(4, ' ');
    return rdsRecord(s.pi, rdsBlockB(2, s.tmcTable.has_value(), s.pty, static_cast<int>(segment)),
                     twoBytes(four[0], four[1]), twoBytes(four[2], four[3]));
}

std::string tmcGroup(const FmStation& s) {
    // The table number is kept to six bits and moved into bits 11-6: table 1 gives 0x0040, or
    // 0x0046 with the scope bits.
    const auto table = static_cast<std::uint16_t>((s.tmcTable.value_or(0) & 0x3F) << 6);
    return rdsRecord(s.pi, rdsBlockB(3, true, s.pty, TmcMessageGroup), table | TmcScopeBits, TmcApplicationId);
}

}  // namespace

const std::string FmReceiver::ErrorRecord{"Err\0\0?", 6};

FmReceiver::FmReceiver(StationList stations) : stations_(std::move(stations)) { tune(0); }

void FmReceiver::tune(int channel) {
    channel_ = channel;
    // stations_.size() marks no station; the loop keeps the last match, so with duplicate channels
    // the later entry wins.
    station_ = stations_.size();
    for (std::size_t i = 0; i < stations_.size(); ++i)
        if (stations_[i].channel == channel) station_ = i;
    step_ = 0;
    segment_ = 0;
}

void FmReceiver::lineOpened() {
    tune(0);
    sending_ = true;
    command_.clear();
}

std::string FmReceiver::receive(std::string_view bytes, std::vector<std::string>* heard) {
    std::string reports;
    for (const char byte : bytes) {
        // Anything between commands (a modem probe, noise) is not for this receiver.
        if (command_.empty() && byte != CommandStart) continue;
        command_ += byte;
        // Bytes gather in command_ until five have come, so a command split across calls completes
        // on a later call.
        if (command_.size() < CommandLength) continue;

        // The channel comes from the third byte, and the whole buffer must equal the tune command
        // built for that channel, so any other differing byte rejects it.
        const auto channel = static_cast<std::uint8_t>(command_[2]);
        if (command_ == tmcTuneCommand(channel)) {
            tune(channel);
            sending_ = true;
            reports += rdsFrequencyReport(channel);
            if (heard) {
                heard->push_back(channel <= LastFmChannel ? "tuned to " + channelMhz(channel) + " MHz"
                                                          : "tuned to channel " + std::to_string(channel) +
                                                                ", outside the band");
            }
            command_.clear();
        } else if (command_ == kTmcStopCommand) {
            sending_ = false;
            if (heard) heard->push_back("stopped");
            command_.clear();
        } else {
            // Not a command from here: one may still begin at a later 0xFF.
            const auto next = command_.find(CommandStart, 1);
            // When FF 01 FF 02 03 matches neither command, FF 02 03 is kept and two more bytes are
            // awaited; with no later FF the buffer empties.
            command_ = next == std::string::npos ? std::string() : command_.substr(next);
        }
    }
    return reports;
}

std::optional<std::string> FmReceiver::nextGroup() {
    if (!sending_) return std::nullopt;
    const FmStation* station = this->station();
    if (station == nullptr) return rdsRecord(0, 0, 0, 0);

    const FmStation& s = *station;
    const std::size_t segments = (s.radiotext.size() + 3) / 4;
    // Each pass returns except at a skipped text or TMC slot, and a name slot follows at most two
    // of those, so the loop ends.
    for (;;) {
        const Group group = Cycle[step_];
        step_ = (step_ + 1) % Cycle.size();
        switch (group) {
            case Group::Name0: return nameGroup(s, 0);
            case Group::Name1: return nameGroup(s, 1);
            case Group::Name2: return nameGroup(s, 2);
            case Group::Name3: return nameGroup(s, 3);
            case Group::Text:
                if (segments == 0) break;
                segment_ %= segments;
                return textGroup(s, segment_++);
            case Group::Tmc:
                if (!s.tmcTable) break;
                return tmcGroup(s);
        }
    }
}

}  // namespace skyvane::sim
