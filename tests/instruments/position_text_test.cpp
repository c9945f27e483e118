/*
 * Checks that PositionDarstellen turns degree-and-minute texts into decimal degrees with
 * hemisphere names and writes them to the GPS_Bgrad and GPS_Lgrad captions of a RecordingWindow.
 * Each case sets the decimal separator for its own iteration, so formatting and the locale are
 * checked together.
 */
#include "instruments/position_text.h"

#include <gtest/gtest.h>

#include <string>

#include "support/label_texts.h"

using namespace skyvane;
using skyvane::test::DecimalSeparator;
using skyvane::test::LabelTexts;

namespace {

// 4807.038 is 48 degrees and 7.038 minutes: 48 + 7.038 / 60 = 48.11730 to five decimals, with at
// least two degree digits. Only a capital N gives North and only a capital W gives West; anything
// else, empty included, gives South or East. With both texts empty nothing is written unless a
// redraw asks for the placeholder, and a damaged or missing number reads as 0.
TEST(PositionDarstellen, DecimalDegreesAndHemisphereNames) {
    struct Case {
        const char* legend;
        std::string lat, lon, latHemisphere, lonHemisphere;
        bool redraw;
        char separator;
        std::string bgrad, lgrad;
    } cases[] = {
        {"north and east", "4807.038", "01131.000", "N", "E", false, '.', "48.11730\xB0 North", "11.51667\xB0 East"},
        {"south and west", "3352.128", "15112.000", "S", "W", false, '.', "33.86880\xB0 South", "151.20000\xB0 West"},
        {"the locale's separator", "4807.038", "01131.000", "N", "E", false, ',', "48,11730\xB0 North",
         "11,51667\xB0 East"},
        {"one-digit degrees keep two digits", "0512.000", "00130.000", "N", "E", false, '.', "05.20000\xB0 North",
         "01.50000\xB0 East"},
        {"empty letters count as south and east", "4807.038", "01131.000", "", "", false, '.', "48.11730\xB0 South",
         "11.51667\xB0 East"},
        {"only a capital N is north, only a capital W west", "4807.038", "01131.000", "n", "w", false, '.',
         "48.11730\xB0 South", "11.51667\xB0 East"},
        {"no position, during a redraw: a place holder, no hemisphere", "", "", "", "", true, '.', "dd.ddddd\xB0",
         "dd.ddddd\xB0"},
        {"no position: no hemisphere named", "", "", "", "", false, '.', "", ""},
        {"a no-fix sentence's hemisphere letters are not taken for a position", "", "", "N", "W", false, '.', "", ""},
        {"damaged texts read as 0", "ab,cd", "x", "N", "E", false, '.', "00.00000\xB0 North", "00.00000\xB0 East"},
        {"a latitude without longitude", "4807.038", "", "N", "", false, '.', "48.11730\xB0 North",
         "00.00000\xB0 East"},
    };
    for (const auto& c : cases) {
        DecimalSeparator separator(c.separator);
        RecordingWindow window;
        // The separator object lives for this iteration only, so each case formats with its own
        // separator.
        PositionDarstellen(window, LabelTexts(), c.redraw, c.lat, c.lon, c.latHemisphere, c.lonHemisphere);
        EXPECT_EQ(window.caption("GPS_Bgrad"), c.bgrad) << c.legend;
        EXPECT_EQ(window.caption("GPS_Lgrad"), c.lgrad) << c.legend;
    }
}

}  // namespace
