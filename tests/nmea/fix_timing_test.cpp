/*
 * Checks how UpdateFixTiming and WriteFixLabels time and label a fix on a virtual clock. The
 * fixture marks the link as opened by setting TimeToFix to -1, and marks Start by recording
 * FixWaitStart. Each pass advances the clock, sets the fix quality and the satellites shown,
 * updates the timing and writes the GPS_FIX and GPS_Status labels. The tests cover time to fix in
 * whole seconds and a restart of the wait after a loss. They also cover which qualities count as a
 * fix, a wait across midnight, and the StaleCount of 1000 set when the wait runs too long.
 */
#include "nmea/fix_timing.h"

#include <gtest/gtest.h>

#include <string>

#include "app/core/presenter.h"
#include "support/label_texts.h"

using namespace skyvane;
using skyvane::test::LabelTexts;

namespace {

// Noon in seconds of the day: 43200.
constexpr double kNoon = 12 * 3600;

// Fix timing from the moment Start was pressed, on a virtual clock.
struct FixTiming {
    ReceiverState rs;
    RecordingWindow window;
    LanguageTable texts = LabelTexts();
    VirtualClock clock;

    // The clock's second argument is a fraction of a day, so noon gives 0.5.
    explicit FixTiming(double startSecondOfDay = kNoon) : clock(0, startSecondOfDay / 86400) {
        rs.TimeToFix = -1;                              // the link was opened
        rs.FixWaitStart = WholeSecondTimeOfDay(clock);  // Start
    }

    // A pass that framed a sentence, ms after the previous one.
    void passAfter(std::uint32_t ms, double fixQuality, const char* satsShown = "5") {
        clock.advance(ms);
        rs.FixQuality = fixQuality;
        rs.SatsShown = satsShown;
        // Timing is updated before the labels are written, so the labels show the state of this
        // pass.
        UpdateFixTiming(rs, clock);
        WriteFixLabels(rs, window, texts);
    }
    std::string fixLabel() const { return window.caption("GPS_FIX"); }
    std::string status() const { return window.caption("GPS_Status"); }
};

TEST(TimeToFix, CountsWholeSecondsFromStart) {
    struct Case {
        const char* legend;
        double startSecondOfDay;
        std::uint32_t fixAfterMs;
    } cases[] = {
        {"Start on the second", kNoon, 65000},
        {"Start late in its second", kNoon + 0.9, 65000},
        {"fix early in its second: fractions are dropped, not rounded", kNoon + 0.9, 64200},
    };
    for (const auto& c : cases) {
        FixTiming f(c.startSecondOfDay);
        f.passAfter(c.fixAfterMs, 1);
        EXPECT_EQ(f.status(), "GPS fix") << c.legend;
        EXPECT_EQ(f.fixLabel(), "fix since 00:00:00 after 1:05") << c.legend;
        // The "since" time counts from the fix: 10 s later it reads 00:00:10 while the time to fix
        // stays 1:05.
        f.passAfter(10000, 1);
        EXPECT_EQ(f.fixLabel(), "fix since 00:00:10 after 1:05") << c.legend;
    }
}

TEST(TimeToFix, ANewFixAfterALossCountsFromTheLoss) {
    FixTiming f;
    f.passAfter(65000, 1);
    // Losing the fix resets TimeToFix to -1 and restarts the wait from the loss: 20 s later the
    // label says 0:20.
    f.passAfter(30000, 0);
    EXPECT_EQ(f.status(), "no fix");
    EXPECT_EQ(f.rs.TimeToFix, -1);
    EXPECT_EQ(f.fixLabel(), "waiting 0:00");

    f.passAfter(20000, 1);
    EXPECT_EQ(f.fixLabel(), "fix since 00:00:00 after 0:20");
}

// Qualities 1 and 2 are fixes; quality 6, an estimate, is shown as no fix.
TEST(FixState, StatusAndTimeToFixLabelAgree) {
    struct Case {
        const char* legend;
        double fixQuality;
        std::string status, fixLabel;
    } cases[] = {
        {"no fix", 0, "no fix", "waiting 0:30"},
        {"GPS", 1, "GPS fix", "fix since 00:00:00 after 0:30"},
        {"DGPS", 2, "DGPS fix", "fix since 00:00:00 after 0:30"},
        {"an estimated position is no fix", 6, "no fix", "waiting 0:30"},
    };
    for (const auto& c : cases) {
        FixTiming f;
        f.passAfter(30000, c.fixQuality);
        EXPECT_EQ(f.status(), c.status) << c.legend;
        EXPECT_EQ(f.fixLabel(), c.fixLabel) << c.legend;
    }
}

TEST(FixWait, RunsOnAcrossMidnight) {
    // The wait starts at 23:58:00. At 00:00:30 it reads 2:30 rather than going negative, and with
    // no satellites the label says "searching".
    FixTiming f(23 * 3600 + 58 * 60);
    f.passAfter(90000, 0, "0");
    EXPECT_EQ(f.fixLabel(), "searching 1:30");
    f.passAfter(60000, 0, "0");  // 00:00:30
    EXPECT_EQ(f.fixLabel(), "searching 2:30");
    f.passAfter(30000, 1);
    EXPECT_EQ(f.fixLabel(), "fix since 00:00:00 after 3:00");
    f.passAfter(60000, 1);
    EXPECT_EQ(f.fixLabel(), "fix since 00:01:00 after 3:00");
}

// A wait is flagged with StaleCount 1000: after 300 s with no satellite, or 600 s with satellites
// but no fix. An empty satellite text counts as none. Qualities 1, 4, 5 and 6 are never flagged,
// including 6 with no satellite.
TEST(FixWait, TooLongAWaitFlagsTheAcquisitionToStop) {
    struct Case {
        const char* legend;
        const char* satsShown;
        double fixQuality;
        std::uint32_t waitSeconds;
        int staleCount;
    } cases[] = {
        {"no satellite for 4:59", "0", 0, 299, 0},
        {"no satellite for 5:00", "0", 0, 300, 1000},
        {"nothing received counts as no satellite", "", 0, 300, 1000},
        {"satellites but no fix for 9:59", "4", 0, 599, 0},
        {"satellites but no fix for 10:00", "4", 0, 600, 1000},
        {"a fix after 11 minutes is no wait", "4", 1, 660, 0},
        {"RTK fixed for 11 minutes is never given up on", "8", 4, 660, 0},
        {"RTK float for 11 minutes", "8", 5, 660, 0},
        {"dead reckoning for 11 minutes", "8", 6, 660, 0},
        {"an estimate without a satellite for 6 minutes", "0", 6, 360, 0},
    };
    for (const auto& c : cases) {
        FixTiming f;
        f.passAfter(c.waitSeconds * 1000, c.fixQuality, c.satsShown);
        EXPECT_EQ(f.rs.StaleCount, c.staleCount) << c.legend;
    }
}

}  // namespace
