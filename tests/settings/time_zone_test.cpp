// The time zone from the system's rules (TZ), and the offset start-up takes from it.
#include "settings/time_zone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <time.h>

namespace skyvane {
namespace {

// 2026-01-15 and 2026-07-15, 12:00 UTC.
constexpr std::time_t January = 1768478400;
constexpr std::time_t July = 1784116800;

// Saves TZ when the fixture is built and restores or removes it when it is destroyed, so each test
// can change the process's time zone rules freely without affecting later tests.
class ZoneRules : public ::testing::Test {
protected:
    ~ZoneRules() override {
        if (saved_) ::setenv("TZ", saved_->c_str(), 1);
        else ::unsetenv("TZ");
        // tzset makes the C library read TZ again; without it, time conversions would keep the
        // rules of the previous setting.
        tzset();
    }
    void use(const char* rules) {
        ::setenv("TZ", rules, 1);
        tzset();
    }

private:
    // The value is copied into a string because a later setenv may overwrite the storage that
    // getenv's pointer refers to.
    std::optional<std::string> saved_ = std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
};

struct ZoneCase {
    const char* legend;
    const char* rules;
    std::time_t at;
    int standard, daylight;
    bool active;
};

// POSIX TZ strings give the offset west of UTC, so "CET-1" yields 60 minutes east, and its
// unstated daylight offset is one hour more, giving 120. JST has no daylight rule, so both offsets
// are 540. Under AEST, daylight saving is active in January and not in July, which checks the
// southern hemisphere.
TEST_F(ZoneRules, OffsetsWithAndWithoutDaylightSaving) {
    const ZoneCase cases[] = {
        {"one hour east, winter", "CET-1CEST,M3.5.0,M10.5.0/3", January, 60, 120, false},
        {"one hour east, summer", "CET-1CEST,M3.5.0,M10.5.0/3", July, 60, 120, true},
        {"no daylight saving", "JST-9", July, 540, 540, false},
        {"west of UTC, summer", "EST5EDT,M3.2.0,M11.1.0", July, -300, -240, true},
        {"southern summer in January", "AEST-10AEDT,M10.1.0,M4.1.0/3", January, 600, 660, true},
        {"southern winter in July", "AEST-10AEDT,M10.1.0,M4.1.0/3", July, 600, 660, false},
    };
    for (const ZoneCase& c : cases) {
        use(c.rules);
        const auto zone = systemZoneOffsets(c.at);
        ASSERT_TRUE(zone) << c.legend;
        EXPECT_EQ(zone->standardMinutes, c.standard) << c.legend;
        EXPECT_EQ(zone->daylightMinutes, c.daylight) << c.legend;
        EXPECT_EQ(zone->daylightActive, c.active) << c.legend;
    }
}

// Hands back fixed offsets, or none, so that UtcOffsetMinutes can be tested without depending on
// TZ.
class FixedZone final : public TimeZone {
public:
    explicit FixedZone(std::optional<ZoneOffsets> offsets) : offsets_(offsets) {}
    std::optional<ZoneOffsets> offsets() const override { return offsets_; }

private:
    std::optional<ZoneOffsets> offsets_;
};

// With offsets {60, 120}, the daylight offset 120 is used only when daylight saving is active and
// not ignored. In every other case the standard offset 60 is used.
TEST(UtcOffsetMinutes, DaylightOffsetOnlyWhileActiveAndNotIgnored) {
    const FixedZone summer(ZoneOffsets{60, 120, true});
    const FixedZone winter(ZoneOffsets{60, 120, false});
    EXPECT_EQ(UtcOffsetMinutes(summer, false), 120);
    EXPECT_EQ(UtcOffsetMinutes(summer, true), 60) << "daylight saving ignored";
    EXPECT_EQ(UtcOffsetMinutes(winter, false), 60);
}

// When the query fails and there are no offsets, the expected result is 60 minutes.
TEST(UtcOffsetMinutes, AFailedQueryGivesOneHour) {
    EXPECT_EQ(UtcOffsetMinutes(FixedZone(std::nullopt), false), 60);
}

}  // namespace
}  // namespace skyvane
