// The monitor table and the window's monitor, on screens as a test lays them out.
#include "layout/monitor_table.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace skyvane {

// Found by the failure messages next to the types.
void PrintTo(const MonitorArea& a, std::ostream* os) {
    *os << "(" << a.Left << ", " << a.Top << ", " << a.Width << ", " << a.Height << ")";
}

void PrintTo(const MonitorRow& r, std::ostream* os) {
    *os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

namespace {

// 1024 by 768 pixels at the origin; at 15 twips a pixel this is 15360 by 11520 twips, the area
// most cases expect.
constexpr ScreenGeometry Xga{0, 0, 1024, 768};

struct SearchCase {
    const char* legend;
    std::vector<ScreenGeometry> screens;
    double windowLeft, windowTop;  // twips
    MonitorArea expected;
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.legend; }

class MonitorSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(MonitorSearch, FindsTheMonitorOfTheWindowsCorner) {
    const SearchCase& c = GetParam();
    // The first screen of the list serves as the primary.
    const FixedScreens screens(c.screens.front(), c.screens);
    MonitorTable table;
    // Rows are searched in order and only their right and bottom edges are compared. So (300,
    // 12000), below the first row's bottom of 11520, falls to the second row, which reaches 34560
    // across and 15360 down.
    EXPECT_EQ(table.GetMonitorArea(screens, c.windowLeft, c.windowTop), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, MonitorSearch,
    ::testing::Values(
        SearchCase{"one monitor", {Xga}, 735, 1110, {0, 0, 15360, 11520}},
        SearchCase{"second monitor to the right, window on the first", {Xga, {1024, 0, 1280, 1024}}, 15000, 300,
                   {0, 0, 15360, 11520}},
        SearchCase{"second monitor to the right, window on it", {Xga, {1024, 0, 1280, 1024}}, 16000, 300,
                   {15360, 0, 19200, 15360}},
        SearchCase{"below the first monitor's bottom, on the taller second", {Xga, {1024, 0, 1280, 1024}}, 300,
                   12000, {15360, 0, 19200, 15360}},
        // Left and top edges are not tested: the primary's row already qualifies.
        SearchCase{"second monitor left of the primary, window on it", {Xga, {-1280, 0, 1280, 1024}}, -9000, 300,
                   {0, 0, 15360, 11520}},
        SearchCase{"window beyond every monitor", {Xga}, 20000, 300, {0, 0, 0, 0}},
        SearchCase{"a clone is not counted", {Xga, {0, 0, 1024, 768, true}, {1024, 0, 800, 600}}, 16000, 300,
                   {15360, 0, 12000, 9000}},
        SearchCase{"a screen larger than 16-bit twips", {{0, 0, 2560, 1440}}, 30000, 20000, {0, 0, 38400, 21600}}),
    [](const auto& info) {
        // Test names allow only letters, digits and underscores, so every other character of the
        // legend becomes an underscore.
        std::string name;
        for (const char ch : std::string(info.param.legend)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST(MonitorTable, BuildsRowsAndDesktopFromTheCountedScreens) {
    // The middle screen is a clone and gets no row. The third screen, at pixel 1024, therefore
    // takes row 1, spanning 15360 to 34560 across and 0 to 15360 down.
    const std::vector<ScreenGeometry> list{Xga, {0, 0, 1024, 768, true}, {1024, 0, 1280, 1024}};
    const FixedScreens screens(Xga, list);
    MonitorTable table;
    table.GetMonitorArea(screens, 0, 0);
    EXPECT_EQ(table.rows[0], (MonitorRow{0, 0, 15360, 11520}));
    EXPECT_EQ(table.rows[1], (MonitorRow{15360, 0, 34560, 15360})) << "the clone takes no row";
    EXPECT_EQ(table.rows[2], MonitorRow{});
    // The desktop reaches from 0 to the largest right edge, 34560, and the largest bottom, 15360.
    EXPECT_EQ(table.DesktopArea, (MonitorArea{0, 0, 34560, 15360}));
}

TEST(MonitorTable, AFifthScreenWidensTheDesktopButHasNoRow) {
    std::vector<ScreenGeometry> list;
    // Five 800 by 600 screens side by side, each 12000 by 9000 twips. Only four rows are filled,
    // so the fifth screen, at 48000, is never searched, yet the desktop still reaches 60000.
    for (int i = 0; i < 5; ++i) list.push_back({i * 800, 0, 800, 600});
    const FixedScreens screens(list.front(), list);
    MonitorTable table;
    EXPECT_EQ(table.GetMonitorArea(screens, 4 * 12000 + 100, 100), MonitorArea{}) << "the fifth is not searched";
    EXPECT_EQ(table.rows[3], (MonitorRow{36000, 0, 48000, 9000}));
    EXPECT_EQ(table.DesktopArea, (MonitorArea{0, 0, 60000, 9000}));
    EXPECT_EQ(table.GetMonitorArea(screens, 3 * 12000 + 100, 100), (MonitorArea{36000, 0, 12000, 9000}));
}

TEST(MonitorTable, AValueTheFieldCannotHoldIsNotStored) {
    // A screen 200 million pixels out: its edges are beyond any 32-bit number of twips.
    const std::vector<ScreenGeometry> list{Xga, {200000000, 0, 1024, 768}};
    const FixedScreens screens(Xga, list);
    MonitorTable table;
    // 200 million pixels times 15 is 3 billion twips, beyond the 2147483647 a 32-bit signed number
    // holds.
    table.GetMonitorArea(screens, 0, 0);
    EXPECT_EQ(table.rows[1], (MonitorRow{0, 0, 0, 11520})) << "left and right keep the new row's 0";
    EXPECT_EQ(table.DesktopArea, (MonitorArea{0, 0, 15360, 11520})) << "the desktop keeps the primary's width";
}

TEST(MonitorTable, IsBuiltOnceAndOnlySearchedAfterwards) {
    MonitorTable table;
    const FixedScreens first(Xga, {Xga});
    table.GetMonitorArea(first, 0, 0);
    const FixedScreens larger({0, 0, 1920, 1080}, {{0, 0, 1920, 1080}});
    // The first call built the table; the larger screens are ignored and only the stored rows are
    // searched.
    EXPECT_EQ(table.GetMonitorArea(larger, 0, 0), (MonitorArea{0, 0, 15360, 11520}));
    EXPECT_EQ(table.DesktopArea, (MonitorArea{0, 0, 15360, 11520}));
}

TEST(MonitorTable, WithoutAListThePrimaryScreenIsTheAnswerEveryTime) {
    MonitorTable table;
    const FixedScreens unlisted(Xga, {});
    // With no list there are no rows, and the primary's area is returned however far off the
    // window lies.
    EXPECT_EQ(table.GetMonitorArea(unlisted, 50000, 50000), (MonitorArea{0, 0, 15360, 11520})) << "wherever the window";
    EXPECT_EQ(table.DesktopArea, (MonitorArea{0, 0, 15360, 11520}));
    const FixedScreens changed({0, 0, 800, 600}, {});
    EXPECT_EQ(table.GetMonitorArea(changed, 0, 0), (MonitorArea{0, 0, 12000, 9000}));
    EXPECT_EQ(table.DesktopArea, (MonitorArea{0, 0, 12000, 9000})) << "set again at every call";
}

}  // namespace
}  // namespace skyvane
