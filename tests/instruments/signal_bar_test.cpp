/*
 * Tests the HDOP signal bar. signalBarTop maps an HDOP to the y of the bar's top edge.
 * paintSignalBar clears the box, fills the bar from the bottom edge up to that y in the reception
 * colour, and prints the count from satelliteCountText. signalBarDue decides whether a pass draws
 * it at all. The design box is 555 by 1785 twips at 20.25 points bold, and bad sizes must still
 * give finite coordinates.
 */
#include "instruments/signal_bar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "instruments/recording_surface.h"

using namespace skyvane;
using Kind = SurfaceOp::Kind;

namespace {

constexpr Colour Fore = rgb(255, 192, 128);
constexpr Colour Green = rgb(0, 255, 0);

RecordingSurface designBox(double width = 555, double height = 1785) {
    RecordingSurface box(width, height, 20.25);
    box.setFontBold(true);
    box.setForeColor(Fore);
    box.setBackColor(rgb(0, 0, 64));
    return box;
}

// The cases fit a top of height * (hdop - 1) / 10, rounded half to even, with the HDOP capped at
// 10 and anything below 1.5 giving 0. For example, 1.5 gives 89.25 and then 89, 3 gives 357, 6
// gives 892.5 and then 892, and 10 gives 1606.5 and then 1606.
TEST(SignalBar, TopOfTheBar) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* legend;
        double hdop;
        double top;
    } cases[] = {
        {"1.2: the full bar", 1.2, 0},
        {"just below 1.5: the full bar", 1.4999, 0},
        {"exactly 1.5: a twentieth off", 1.5, 89},
        {"3.0: 80 % filled", 3.0, 357},
        {"6.0: 892.5 rounds to the even 892", 6.0, 892},
        {"10: the limit, a tenth filled", 10, 1606},
        {"above 10 stays at the limit", 25, 1606},
        {"an HDOP beyond any integer still shows the shortest bar", 1e9, 1606},
        {"infinity likewise", inf, 1606},
        {"not a number cannot be compared: the full bar", nan, 0},
        {"negative: the full bar", -3, 0},
    };
    // NaN fails every comparison, so it falls through to the full bar, as does a negative HDOP.
    for (const auto& c : cases) EXPECT_EQ(signalBarTop(1785, c.hdop), c.top) << c.legend;
}

TEST(SignalBar, BarStandsOnTheBottomEdgeInTheReceptionColour) {
    RecordingSurface box = designBox();
    paintSignalBar(box, 3.0, "08", Green);
    ASSERT_EQ(box.ops.size(), 3u);
    EXPECT_EQ(box.ops[0].kind, Kind::Clear);
    const SurfaceOp& bar = box.ops[1];
    EXPECT_EQ(bar.kind, Kind::FilledRectangle);
    EXPECT_EQ(bar.x1, 0);
    EXPECT_EQ(bar.y1, 1785);
    EXPECT_EQ(bar.x2, 555);
    // y2 is signalBarTop(1785, 3.0), so the bar covers the lower 80 % of the box.
    EXPECT_EQ(bar.y2, 357);
    EXPECT_EQ(bar.colour, Green);
}

TEST(SignalBar, SatelliteCountCentredAboveTheFoot) {
    RecordingSurface box = designBox();
    paintSignalBar(box, 1.2, "08", 0);
    const auto texts = box.texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "8");
    EXPECT_EQ(texts[0].colour, Fore);
    const double tw = RecordingSurface::charWidth(20.25, true);
    const double th = RecordingSurface::lineHeight(20.25);
    // A single character is centred horizontally, with its lower edge at nine tenths of the
    // height.
    EXPECT_DOUBLE_EQ(texts[0].x1, 555.0 / 2 - tw / 2);
    EXPECT_DOUBLE_EQ(texts[0].y1, 1785.0 / 10 * 9 - th);
    EXPECT_EQ(box.ops[1].colour, 0u) << "a pass without a reception rating draws black";
}

// The count is shown only when the text, after leading blanks, is wholly a number, and leading
// zeros are dropped.
TEST(SignalBar, SatelliteCountText) {
    struct Case {
        const char* legend;
        const char* received;
        const char* shown;
    } cases[] = {
        {"leading zero dropped", "08", "8"},
        {"two digits", "12", "12"},
        {"zero", "00", "0"},
        {"a blank in front", " 7", "7"},
        {"empty: left out", "", ""},
        {"not a number: left out", "x8", ""},
        {"a number with garbage behind: left out", "8*", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(satelliteCountText(c.received), c.shown) << c.legend;

    RecordingSurface box = designBox();
    // "--" is not a number, so nothing is printed, but the bar still is.
    paintSignalBar(box, 2, "--", Green);
    EXPECT_EQ(box.texts().size(), 0u);
    EXPECT_EQ(box.opsOf(Kind::FilledRectangle).size(), 1u) << "the bar is drawn all the same";
}

// Only an HDOP above 0 makes the bar due; 0, negatives and NaN keep the last bar.
TEST(SignalBar, DrawnWheneverThereIsAnHdop) {
    struct Case {
        const char* legend;
        double hdop;
        bool due;
    } cases[] = {
        {"an HDOP", 0.9, true},
        {"the redraw's stand-in 50", 50, true},
        {"0 keeps the last bar", 0, false},
        {"negative", -1, false},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const auto& c : cases) {
        ReceiverState rs;
        rs.Hdop = c.hdop;
        EXPECT_EQ(signalBarDue(rs), c.due) << c.legend;
    }
}

TEST(SignalBar, BadBoxesNeverCrash) {
    // Zero, huge and NaN sizes. Only the finiteness of each recorded coordinate is checked, not
    // the number of operations.
    for (double size : {0.0, 1e12, std::numeric_limits<double>::quiet_NaN()}) {
        RecordingSurface box = designBox(size, size);
        paintSignalBar(box, 4, "05", Green);
        for (const SurfaceOp& op : box.ops)
            EXPECT_TRUE(std::isfinite(op.x1) && std::isfinite(op.y1) && std::isfinite(op.x2) && std::isfinite(op.y2))
                << size;
    }
}

}  // namespace
