#pragma once
// One simulated device at the far end of the line: what it sends and when, what it answers, and
// what of it the program receives at the rate the program set on its port.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tools/sim/epoch_source.h"
#include "tools/sim/line_noise.h"
#include "tools/sim/line_pacer.h"
#include "tools/sim/modem.h"

namespace skyvane::sim {

class SimDevice {
public:
    // A device that talks by itself (a receiver), or a silent one when source is null.
    SimDevice(long baud, std::unique_ptr<EpochSource> source);
    // A modem: silent until a command line arrives.
    static SimDevice modem(long baud);

    // A virtual port's data arrives intact whatever rate the program set.
    void setAnyRate(bool anyRate) { anyRate_ = anyRate; }
    void setQuiet(Micros from, Micros until) { pacer_.setQuiet(from, until); }

    // Bytes the program wrote to the port.
    void receive(std::string_view bytes, Micros now);

    // Bytes of a second device on the same line, fitted in between the sentences (see
    // LinePacer::interject).
    std::optional<Micros> interject(std::string_view bytes, Micros now) { return pacer_.interject(bytes, now); }

    // What the program's port receives from the device between the previous call and `now`:
    // the device's own bytes when the port's rate is the device's (lineBaud, nullopt when it is
    // not known), otherwise as much noise.
    std::string transmit(Micros now, std::optional<long> lineBaud);

private:
    SimDevice(long baud, std::unique_ptr<EpochSource> source, bool modem);

    std::unique_ptr<EpochSource> source_;
    LinePacer pacer_;
    std::optional<ModemLine> modem_;
    LineNoise noise_;
    bool anyRate_ = false;
};

}  // namespace skyvane::sim
