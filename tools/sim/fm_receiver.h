#pragma once
// The FM/RDS receiver that shares the GPS receiver's serial line: it takes the tune and stop
// commands, reports the frequency it tuned to, and turns the station on its channel into RDS
// groups, one ten-byte record each. When the records go out is the line's business (fm_line.h).
//
// A station's groups, in turn (version A, music, stereo):
//   0A  name characters 1-2 | 0A 3-4 | 2A radiotext segment k | 0A 5-6 | 0A 7-8 | 2A segment k+1
//   | 3A TMC announcement (TMC stations only: application id CD46, location table number)
// The radiotext goes out in segments of four characters, the last one padded with blanks.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sim/station_list.h"

namespace skyvane::sim {

class FmReceiver {
public:
    explicit FmReceiver(StationList stations);

    // What the receiver says when the line is opened.
    static const std::string ErrorRecord;

    // The program opened its port: the receiver starts afresh on 87.5 MHz, sending records.
    // The first thing it says then is ErrorRecord.
    void lineOpened();

    // Bytes the program wrote, in pieces as they come. Returns the frequency reports for the
    // tune commands among them; *heard (when given) gets a line for each command.
    std::string receive(std::string_view bytes, std::vector<std::string>* heard = nullptr);

    // The record of the next RDS group on the channel: the station's groups in turn, all four
    // blocks zero where no station is; nullopt after the stop command until the next tune
    // command or opening of the line.
    std::optional<std::string> nextGroup();

    int channel() const { return channel_; }
    bool sending() const { return sending_; }
    // The station on the channel, null where there is none.
    const FmStation* station() const { return station_ < stations_.size() ? &stations_[station_] : nullptr; }

private:
    void tune(int channel);

    StationList stations_;
    int channel_ = 0;
    std::size_t station_ = 0;  // index in stations_; none when past its end
    bool sending_ = true;
    std::size_t step_ = 0;     // place in the station's group cycle
    std::size_t segment_ = 0;  // next radiotext segment
    std::string command_;      // the start of a command that has not come whole yet
};

}  // namespace skyvane::sim
