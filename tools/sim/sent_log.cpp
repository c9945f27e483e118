/*
 * Follows the bytes sent to the port and rebuilds each NMEA sentence from its "$" to its line end,
 * giving a line with the caller's time for each whole, checksum-valid GGA or GNS sentence. The
 * unfinished sentence stays in sentence_ between calls, so a sentence spread over several writes
 * is still noted when its '\n' goes out.
 */
#include "tools/sim/sent_log.h"

#include <time.h>

#include "nmea/checksum.h"
#include "nmea/talkers.h"

namespace skyvane::sim {

namespace {

// Longer than any sentence; what grows beyond it is no sentence.
constexpr std::size_t MaxSentence = 128;

// The time field of a well-framed GGA or GNS sentence ("$GNGGA,...*hh", without its line end);
// empty for anything else.
std::string_view fixTime(std::string_view sentence) {
    while (!sentence.empty() && sentence.back() == '\r') sentence.remove_suffix(1);
    // Eleven characters is the least that holds "$", talker, type, the comma at index 6, a time
    // and "*hh": "$GPGGA,1*hh" passes, "$GPGGA,*hh" (10) does not.
    if (sentence.size() < 11 || sentence[6] != ',' || sentence[sentence.size() - 3] != '*') return {};
    if (!skyvane::isSatelliteTalker(sentence.substr(1, 2))) return {};
    const std::string_view type = sentence.substr(3, 3);
    if (type != "GGA" && type != "GNS") return {};
    // The checksummed part runs from after "$" to before "*": for "$GNGGA,1.0*hh", 13 long, it is
    // the 9 characters "GNGGA,1.0".
    const std::string_view body = sentence.substr(1, sentence.size() - 4);
    if (sentence.substr(sentence.size() - 2) != checksumDigits(nmeaChecksum(body))) return {};
    const std::string_view fields = body.substr(6);
    const std::string_view time = fields.substr(0, fields.find(','));
    // An empty time field also returns empty, so such a sentence is not noted.
    if (time.find_first_not_of("0123456789.") != std::string_view::npos) return {};
    return time;
}

}  // namespace

std::string SentLog::notes(std::string_view bytes, long long ms) {
    std::string out;
    for (const char c : bytes) {
        if (c == '$') {
            // A "$" always starts a new sentence and drops any unfinished one.
            sentence_.assign(1, c);
        } else if (c == '\n') {
            if (const std::string_view time = fixTime(sentence_); !time.empty())
                out += std::to_string(ms) + ' ' + std::string(time) + '\n';
            sentence_.clear();
        } else if (!sentence_.empty()) {
            // A sentence that reaches MaxSentence bytes is dropped, and bytes up to the next "$"
            // are ignored.
            if (sentence_.size() < MaxSentence) sentence_ += c;
            else sentence_.clear();
        }
    }
    return out;
}

long long monotonicMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

}  // namespace skyvane::sim
