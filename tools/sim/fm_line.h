#pragma once
// The FM receiver on the GPS receiver's line. Its records go out only between sentences and at
// the line's pace: the error record a moment after the port was opened, a frequency report as
// soon as a tune command was heard, and an RDS group about every 88 ms (the RDS group rate)
// while the line has room: a group waits for the end of the sentence on the line, and the next
// one is not taken before it has gone. So a 4800 baud line full of GPS sentences carries fewer
// groups, and the sentences still go out within their second.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sim/device.h"
#include "tools/sim/fm_receiver.h"

namespace skyvane::sim {

class FmLine {
public:
    // 104 bits at 1187.5 bit/s.
    static constexpr Micros GroupPeriod{87'579};
    // The program empties its input right after opening the port; what the receiver says
    // first comes a moment later.
    static constexpr Micros OpeningDelay{50'000};

    // The device must outlive this.
    FmLine(FmReceiver receiver, SimDevice& device) : receiver_(std::move(receiver)), device_(device) {}

    // The program opened its port.
    void lineOpened(Micros now);
    // Bytes the program wrote. Returns a line for each command the receiver heard.
    std::vector<std::string> receive(std::string_view bytes, Micros now);
    // Puts on the line what is due by `now`. Call it after the device's transmit() for `now`.
    void tick(Micros now);

    const FmReceiver& receiver() const { return receiver_; }

private:
    FmReceiver receiver_;
    SimDevice& device_;
    bool opened_ = false;
    std::optional<Micros> errorRecordAt_;
    Micros nextGroupAt_{0};
    Micros groupGoneAt_{0};
};

}  // namespace skyvane::sim
