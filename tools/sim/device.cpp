#include "tools/sim/device.h"

namespace skyvane::sim {

SimDevice::SimDevice(long baud, std::unique_ptr<EpochSource> source, bool modem)
    : source_(std::move(source)), pacer_(baud, source_.get()) {
    if (modem) {
        modem_.emplace();
        // A modem finds the rate from the command it is sent, so its answers always fit.
        anyRate_ = true;
    }
}

SimDevice::SimDevice(long baud, std::unique_ptr<EpochSource> source) : SimDevice(baud, std::move(source), false) {}

SimDevice SimDevice::modem(long baud) { return SimDevice(baud, nullptr, true); }

void SimDevice::receive(std::string_view bytes, Micros now) {
    if (modem_) pacer_.push(modem_->receive(bytes), now);
}

std::string SimDevice::transmit(Micros now, std::optional<long> lineBaud) {
    std::string bytes = pacer_.take(now);
    if (bytes.empty() || anyRate_ || lineBaud == pacer_.baud()) return bytes;
    return noise_.garble(bytes.size());
}

}  // namespace skyvane::sim
