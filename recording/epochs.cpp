#include "recording/epochs.h"

#include <optional>

#include "nmea/talkers.h"

namespace skyvane {

namespace {

using namespace std::chrono_literals;

constexpr long long MsPerDay = 24LL * 3600 * 1000;
// Times are told to the hundredth ("hhmmss.ss"); a receiver's odd milliseconds (a fix at .809
// after one at .810) make no step of their own.
constexpr long long StepResolutionMs = 10;

// The time field of a piece that begins with a position sentence: "$GNGGA,123519.20,..." gives
// "123519.20". Nothing for other pieces or an empty field.
std::optional<std::string_view> timeField(std::string_view piece) {
    if (piece.size() < 8 || piece[0] != '$' || piece[6] != ',') return std::nullopt;
    if (!isSatelliteTalker(piece.substr(1, 2))) return std::nullopt;
    const std::string_view type = piece.substr(3, 3);
    if (type != "GGA" && type != "RMC" && type != "GNS") return std::nullopt;
    const std::string_view field = piece.substr(7);
    const std::string_view time = field.substr(0, field.find_first_of(",*\r\n"));
    if (time.empty()) return std::nullopt;
    return time;
}

// Milliseconds into the day of "hhmmss" with or without a fraction; nothing for other text.
std::optional<long long> msOfDay(std::string_view time) {
    if (time.size() < 6 || time.substr(0, 6).find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    const auto two = [&](std::size_t at) { return (time[at] - '0') * 10 + (time[at + 1] - '0'); };
    const int hours = two(0), minutes = two(2), seconds = two(4);
    if (hours > 23 || minutes > 59 || seconds > 60) return std::nullopt;
    long long ms = ((hours * 60LL + minutes) * 60 + seconds) * 1000;
    if (time.size() > 6) {
        const std::string_view fraction = time.substr(7);
        if (time[6] != '.' || fraction.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
        long long scale = 100;
        for (std::size_t i = 0; i < fraction.size() && i < 3; ++i, scale /= 10) ms += (fraction[i] - '0') * scale;
    }
    return ms;
}

// Two time fields of one epoch: the same time of day when both can be read, else the same
// whole seconds as written.
bool sameTime(std::string_view a, std::string_view b) {
    const auto msA = msOfDay(a), msB = msOfDay(b);
    if (msA && msB) return *msA == *msB;
    return a.substr(0, a.find('.')) == b.substr(0, b.find('.'));
}

// The time of day an epoch begins with: that of its first position sentence with a time.
std::optional<long long> epochStart(std::string_view epoch) {
    for (std::size_t at = epoch.find('$'); at != std::string_view::npos; at = epoch.find('$', at + 1))
        if (const auto time = timeField(epoch.substr(at))) return msOfDay(*time);
    return std::nullopt;
}

}  // namespace

std::vector<std::string> splitNmeaEpochs(std::string_view recording) {
    std::vector<std::string> epochs;
    std::string current;
    std::optional<std::string_view> currentTime;
    std::size_t pos = 0;
    // Pieces run from one "$" to the next, so glued sentences and odd line endings split alike.
    while (pos < recording.size()) {
        const std::size_t next = recording.find('$', pos + 1);
        const std::string_view piece =
            recording.substr(pos, next == std::string_view::npos ? std::string_view::npos : next - pos);
        if (const auto time = timeField(piece)) {
            if (currentTime && !sameTime(*currentTime, *time)) {
                epochs.push_back(std::move(current));
                current.clear();
            }
            currentTime = time;
        }
        current += piece;
        pos += piece.size();
    }
    if (!current.empty()) epochs.push_back(std::move(current));
    return epochs;
}

std::vector<std::chrono::microseconds> epochSteps(const std::vector<std::string>& epochs) {
    std::vector<std::chrono::microseconds> steps;
    std::optional<long long> start = epochs.empty() ? std::nullopt : epochStart(epochs.front());
    for (std::size_t i = 0; i + 1 < epochs.size(); ++i) {
        const std::optional<long long> next = epochStart(epochs[i + 1]);
        std::chrono::microseconds step = 1s;
        if (start && next) {
            // Across midnight the time of day starts again from 0.
            const long long ms = ((*next - *start) % MsPerDay + MsPerDay) % MsPerDay;
            const long long rounded = (ms + StepResolutionMs / 2) / StepResolutionMs * StepResolutionMs;
            if (rounded > 0 && rounded < 1000) step = std::chrono::milliseconds{rounded};
        }
        steps.push_back(step);
        start = next;
    }
    if (!epochs.empty()) steps.push_back(steps.empty() ? std::chrono::microseconds{1s} : steps.back());
    return steps;
}

}  // namespace skyvane
