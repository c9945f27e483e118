/*
 * Maps NMEA talkers, satellite numbers and NMEA system IDs to the Gnss enum and back, and finds
 * sentence starts in received text. Positions passed in and returned are 1-based, and 0 means
 * none.
 */
#include "nmea/talkers.h"

#include <algorithm>

namespace skyvane {

bool isSatelliteTalker(std::string_view talker) {
    return std::find(kSatelliteTalkers.begin(), kSatelliteTalkers.end(), talker) != kSatelliteTalkers.end();
}

// A p below 1 is never a start. The "+ 3" bound needs the "$" and both talker letters inside the
// text.
bool sentenceStartsAt(std::string_view text, int p) {
    if (p < 1) return false;
    const auto at = static_cast<std::size_t>(p - 1);
    return at + 3 <= text.size() && text[at] == '$' && isSatelliteTalker(text.substr(at + 1, 2));
}

int findSentenceStart(std::string_view text, int from) {
    // A from of 0 or less searches from the beginning.
    std::size_t at = from < 1 ? 0 : static_cast<std::size_t>(from - 1);
    while ((at = text.find('$', at)) != std::string_view::npos) {
        // A "$" followed by anything but a listed talker is skipped, and the search goes on from
        // the next character.
        if (at + 3 <= text.size() && isSatelliteTalker(text.substr(at + 1, 2))) return static_cast<int>(at) + 1;
        ++at;
    }
    // The found index is returned plus one, so a "$" at index 0 is position 1. This leaves 0 free
    // to mean not found.
    return 0;
}

std::optional<Gnss> systemOfTalker(std::string_view talker) {
    if (talker == "GP") return Gnss::Gps;
    if (talker == "GL") return Gnss::Glonass;
    if (talker == "GA") return Gnss::Galileo;
    // BeiDou and QZSS each answer to two talkers. GN and unlisted talkers fall through to nullopt.
    if (talker == "GB" || talker == "BD") return Gnss::BeiDou;
    if (talker == "GQ" || talker == "QZ") return Gnss::Qzss;
    if (talker == "GI") return Gnss::NavIC;
    return std::nullopt;
}

std::optional<Gnss> systemOfNumber(long long n) {
    if (n >= 1 && n <= 32) return Gnss::Gps;
    // SBAS has two ranges. Numbers 97-119, 159-192 and above 202 get no system.
    if ((n >= 33 && n <= 64) || (n >= 120 && n <= 158)) return Gnss::Sbas;
    if (n >= 65 && n <= 96) return Gnss::Glonass;
    if (n >= 193 && n <= 202) return Gnss::Qzss;
    return std::nullopt;
}

std::optional<Gnss> systemOfId(long long id) {
    switch (id) {
        case 1: return Gnss::Gps;
        case 2: return Gnss::Glonass;
        case 3: return Gnss::Galileo;
        case 4: return Gnss::BeiDou;
        case 5: return Gnss::Qzss;
        case 6: return Gnss::NavIC;
        default: return std::nullopt;
    }
}

std::string_view talkerOf(Gnss system) {
    switch (system) {
        case Gnss::Glonass: return "GL";
        case Gnss::Galileo: return "GA";
        case Gnss::BeiDou: return "GB";
        case Gnss::Qzss: return "GQ";
        case Gnss::NavIC: return "GI";
        // GPS and SBAS both fall through to "GP".
        case Gnss::Gps:
        case Gnss::Sbas: break;
    }
    return "GP";
}

char letterOf(Gnss system) {
    switch (system) {
        case Gnss::Gps: return 'G';
        case Gnss::Glonass: return 'R';
        case Gnss::Galileo: return 'E';
        case Gnss::BeiDou: return 'C';
        case Gnss::Qzss: return 'J';
        case Gnss::NavIC: return 'I';
        case Gnss::Sbas: return 'S';
    }
    // Reached only for a value outside the enum's listed members.
    return '?';
}

}  // namespace skyvane
