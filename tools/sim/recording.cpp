#include "tools/sim/recording.h"

#include <optional>

namespace skyvane::sim {

namespace {

// The whole-second part of the time field of a piece that begins with a GGA or RMC sentence:
// "$GPGGA,123519.00,..." gives "123519". Nothing for other pieces or an empty field.
std::optional<std::string_view> epochTime(std::string_view piece) {
    if (piece.size() < 8 || piece[0] != '$' || piece[6] != ',') return std::nullopt;
    const std::string_view type = piece.substr(3, 3);
    if (type != "GGA" && type != "RMC") return std::nullopt;
    const std::string_view field = piece.substr(7);
    const std::string_view time = field.substr(0, field.find_first_of(".,*\r\n"));
    if (time.empty()) return std::nullopt;
    return time;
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
        if (const auto time = epochTime(piece)) {
            if (currentTime && *currentTime != *time) {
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

}  // namespace skyvane::sim
