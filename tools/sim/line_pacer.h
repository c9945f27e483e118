#pragma once
// When a device's bytes leave it on a serial line. A byte takes ten bit times (start bit, eight
// data bits, stop bit), so bytes never go out faster than the rate allows. A device with a
// source starts a burst every epoch (the source's period), or as soon as the burst before has
// gone out when that one needed longer.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "tools/sim/epoch_source.h"

namespace skyvane::sim {

class LinePacer {
public:
    // source may be null: then only what push() gives goes out. The source must outlive the pacer.
    LinePacer(long baud, EpochSource* source);

    long baud() const { return baud_; }

    // Queues bytes to go out as soon as the line is free (a modem's answer).
    void push(std::string_view bytes, Micros now);

    // Queues the bytes of a second device on the same line (an FM receiver beside the GPS) to
    // go out between sentences: at once on an idle line, else after the line end the line
    // reaches next, behind what was put in there before. Returns when their last bit will have
    // left; nullopt when they are dropped because the device keeps quiet.
    std::optional<Micros> interject(std::string_view bytes, Micros now);

    // The device keeps quiet from `from` until `until`: bursts due then are taken from the source
    // (its clock goes on) but not sent, and pushed bytes are dropped.
    void setQuiet(Micros from, Micros until);
    bool quietAt(Micros now) const { return now >= quietFrom_ && now < quietUntil_; }

    // The bytes whose last bit has left the device by `now` and were not taken before.
    std::string take(Micros now);

    // The time `count` bytes take on the line.
    Micros timeFor(std::size_t count) const;

private:
    std::size_t bytesWithin(Micros elapsed) const;
    void finishRun();

    long baud_;
    EpochSource* source_;
    std::string run_;  // what goes out back to back from runStart_
    std::size_t taken_ = 0;
    std::size_t interjectedEnd_ = 0;  // end of the bytes interject() put into run_, 0 for none
    Micros runStart_{0};
    Micros lineFreeAt_{0};
    Micros nextBurstAt_{0};
    Micros quietFrom_{Micros::max()};
    Micros quietUntil_{Micros::max()};
};

}  // namespace skyvane::sim
