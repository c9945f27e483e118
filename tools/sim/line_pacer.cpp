#include "tools/sim/line_pacer.h"

#include <algorithm>

namespace skyvane::sim {

namespace {

constexpr std::int64_t BitsPerByte = 10;
constexpr std::int64_t MicrosPerSecond = 1'000'000;
// A burst due longer ago than this is dropped rather than sent late.
constexpr Micros LateLimit{MicrosPerSecond};

}  // namespace

LinePacer::LinePacer(long baud, EpochSource* source) : baud_(baud > 0 ? baud : 1), source_(source) {}

Micros LinePacer::timeFor(std::size_t count) const {
    const std::int64_t bits = static_cast<std::int64_t>(count) * BitsPerByte * MicrosPerSecond;
    return Micros{(bits + baud_ - 1) / baud_};
}

std::size_t LinePacer::bytesWithin(Micros elapsed) const {
    if (elapsed.count() <= 0) return 0;
    return static_cast<std::size_t>(elapsed.count() * baud_ / (BitsPerByte * MicrosPerSecond));
}

void LinePacer::setQuiet(Micros from, Micros until) {
    quietFrom_ = from;
    quietUntil_ = until;
}

void LinePacer::finishRun() {
    if (run_.empty()) return;
    lineFreeAt_ = runStart_ + timeFor(run_.size());
    nextBurstAt_ = std::max(nextBurstAt_, lineFreeAt_);
    run_.clear();
    taken_ = 0;
    interjectedEnd_ = 0;
}

void LinePacer::push(std::string_view bytes, Micros now) {
    if (bytes.empty() || quietAt(now)) return;
    if (taken_ == run_.size()) {
        finishRun();
        runStart_ = std::max(now, lineFreeAt_);
    }
    run_ += bytes;
}

std::optional<Micros> LinePacer::interject(std::string_view bytes, Micros now) {
    if (bytes.empty() || quietAt(now)) return std::nullopt;
    if (taken_ == run_.size()) {
        push(bytes, now);
        interjectedEnd_ = run_.size();
        return runStart_ + timeFor(run_.size());
    }
    // Never into bytes that have already left.
    const std::size_t gone = std::max(taken_, std::min(bytesWithin(now - runStart_), run_.size()));
    std::size_t at = 0;
    if (interjectedEnd_ > 0 && interjectedEnd_ >= gone) {
        at = interjectedEnd_;
    } else if (gone > 0 && run_[gone - 1] == '\n') {
        at = gone;
    } else {
        const std::size_t lineEnd = run_.find('\n', gone);
        at = lineEnd == std::string::npos ? run_.size() : lineEnd + 1;
    }
    run_.insert(at, bytes);
    interjectedEnd_ = at + bytes.size();
    return runStart_ + timeFor(interjectedEnd_);
}

std::string LinePacer::take(Micros now) {
    std::string out;
    for (;;) {
        if (taken_ == run_.size()) {
            finishRun();
            if (source_ == nullptr || now < nextBurstAt_) break;
            runStart_ = nextBurstAt_;
            std::string burst = source_->nextEpoch();
            nextBurstAt_ = runStart_ + source_->period();
            // A burst that was due more than a second ago (the simulator itself was held up) is
            // lost like anything a device sends while nobody is listening, rather than delivered
            // in one lump faster than the line could carry it.
            if (!quietAt(runStart_) && now - runStart_ <= LateLimit) run_ = std::move(burst);
            continue;
        }
        const std::size_t due = std::min(bytesWithin(now - runStart_), run_.size());
        if (due > taken_) {
            out.append(run_, taken_, due - taken_);
            taken_ = due;
        }
        if (taken_ < run_.size()) break;
    }
    return out;
}

}  // namespace skyvane::sim
