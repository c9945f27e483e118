// The coordinate texts and the map address, under both decimal separators of the locale.
#include <gtest/gtest.h>

#include "base/values.h"
#include "online/coordinates.h"
#include "online/map_url.h"

using namespace skyvane;

namespace {

// Each test runs once per separator. TearDown restores the point so other suites see the usual
// state.
class SeparatorTest : public ::testing::TestWithParam<char> {
protected:
    void SetUp() override { setDecimalSeparator(GetParam()); }
    void TearDown() override { setDecimalSeparator('.'); }
};

// The lambda gives the two instances readable names, "Point" and "Comma".
INSTANTIATE_TEST_SUITE_P(Locale, SeparatorTest, ::testing::Values('.', ','),
                         [](const auto& info) { return info.param == ',' ? "Comma" : "Point"; });

// Coordinates keep at most 15 significant digits, drop trailing zeros, never use an exponent or
// thousands separator, and always use a point. For example, 11.123456789012345678 becomes
// "11.1234567890123".
TEST_P(SeparatorTest, CoordinateTextAlwaysHasAPoint) {
    const struct {
        const char* legend;
        double degrees;
        const char* text;
    } cases[] = {
        {"fifteen significant digits", 48.1234566666667, "48.1234566666667"},
        {"more digits are rounded away", 11.123456789012345678, "11.1234567890123"},
        {"no trailing zeros", 48.5, "48.5"},
        {"whole degrees", 11, "11"},
        {"leading zero before the point", -0.5, "-0.5"},
        {"south and west are negative", -33.9, "-33.9"},
        {"small magnitudes stay decimal", 0.00001, "0.00001"},
        {"small and negative", -0.000012345, "-0.000012345"},
        {"no thousands separator", 1234.25, "1234.25"},
    };
    for (const auto& c : cases) EXPECT_EQ(CoordinateText(c.degrees), c.text) << c.legend;
}

// The locale separator is set in SetUp; for 48.5, this gives "48.5" or "48,5".
TEST_P(SeparatorTest, LocaleNumberTextUsesTheLocaleSeparator) {
    const std::string expected = std::string("48") + GetParam() + "5";
    EXPECT_EQ(LocaleNumberText(48.5), expected);
}

// Latitude and longitude go into both the query and the fragment, at zoom 8. An empty address
// means no map: this happens when either coordinate is exactly 0.
TEST_P(SeparatorTest, MapUrl) {
    const struct {
        const char* legend;
        double lat, lon;
        const char* address;
    } cases[] = {
        {"north east", 48.1234566666667, 11.5,
         "https://www.openstreetmap.org/?mlat=48.1234566666667&mlon=11.5#map=8/48.1234566666667/11.5"},
        {"south west", -33.9, -18.4, "https://www.openstreetmap.org/?mlat=-33.9&mlon=-18.4#map=8/-33.9/-18.4"},
        {"latitude 0: on the equator counts as no position", 0, 11.5, ""},
        {"longitude 0", 48.5, 0, ""},
        {"no position at all", 0, 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(MapUrl(c.lat, c.lon), c.address) << c.legend;
}

}  // namespace
