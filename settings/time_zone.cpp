#include "settings/time_zone.h"

#include <time.h>

namespace skyvane {

namespace {

struct Probe {
    bool ok = false;
    bool daylight = false;
    int minutes = 0;
};

Probe probe(std::time_t at) {
    std::tm local{};
    if (localtime_r(&at, &local) == nullptr) return {};
    return {true, local.tm_isdst > 0, static_cast<int>(local.tm_gmtoff / 60)};
}

// The offset of the nearest instant within a year around `at` whose daylight flag is the one
// asked for; the zone's rules may have changed, so the nearest one counts.
std::optional<int> nearestOffset(std::time_t at, bool daylight) {
    constexpr std::time_t Month = 30L * 24 * 3600;
    for (int k = 1; k <= 12; ++k) {
        for (const std::time_t t : {at - k * Month, at + k * Month}) {
            const Probe p = probe(t);
            if (p.ok && p.daylight == daylight) return p.minutes;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<ZoneOffsets> systemZoneOffsets(std::time_t at) {
    tzset();
    const Probe now = probe(at);
    if (!now.ok) return std::nullopt;
    ZoneOffsets zone;
    zone.daylightActive = now.daylight;
    if (now.daylight) {
        zone.daylightMinutes = now.minutes;
        zone.standardMinutes = nearestOffset(at, false).value_or(now.minutes);
    } else {
        zone.standardMinutes = now.minutes;
        zone.daylightMinutes = nearestOffset(at, true).value_or(now.minutes);
    }
    return zone;
}

std::int16_t UtcOffsetMinutes(const TimeZone& zone, bool ignoreDaylight) {
    const auto offsets = zone.offsets();
    if (!offsets) return 60;
    const int minutes = offsets->daylightActive && !ignoreDaylight ? offsets->daylightMinutes : offsets->standardMinutes;
    return static_cast<std::int16_t>(minutes);
}

}  // namespace skyvane
