#pragma once
// The local time zone: local time minus UTC, with and without daylight saving.
#include <cstdint>
#include <ctime>
#include <optional>

namespace skyvane {

struct ZoneOffsets {
    int standardMinutes = 0;
    int daylightMinutes = 0;
    bool daylightActive = false;
};

class TimeZone {
public:
    virtual ~TimeZone() = default;
    // nullopt when the system cannot tell.
    virtual std::optional<ZoneOffsets> offsets() const = 0;
};

// The zone of the TZ variable or /etc/localtime, at the instant given. A zone without daylight
// saving has the same offset twice.
std::optional<ZoneOffsets> systemZoneOffsets(std::time_t at);

class SystemTimeZone final : public TimeZone {
public:
    std::optional<ZoneOffsets> offsets() const override { return systemZoneOffsets(std::time(nullptr)); }
};

// `UtcOffsetMinutes`: the daylight offset while daylight saving is active and not ignored,
// else the standard offset; 60 when the zone cannot be told.
std::int16_t UtcOffsetMinutes(const TimeZone& zone, bool ignoreDaylight);

}  // namespace skyvane
