// The recording double is what every instrument test reads, so its rules must hold.
#include "instruments/recording_surface.h"

#include <gtest/gtest.h>

#include <limits>

using namespace skyvane;

namespace {

// A width below 1 returns false and leaves the pen as it was.
TEST(RecordingSurface, LineWidthBelowOneIsRefused) {
    RecordingSurface box(1000, 1000);
    EXPECT_TRUE(box.setLineWidth(3));
    for (int width : {0, -1, -32768}) {
        EXPECT_FALSE(box.setLineWidth(width)) << width;
        EXPECT_EQ(box.lineWidth(), 3) << width;
    }
    // The line drawn afterwards still records the last accepted width of 3.
    box.line(0, 0, 10, 10, 0);
    EXPECT_EQ(box.lines().back().lineWidth, 3);
}

// Each refused call records nothing and adds one to refused. Five drawing calls, one position and
// three font sizes make 9.
TEST(RecordingSurface, UndrawableNumbersAreRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    RecordingSurface box(1000, 1000);
    box.line(nan, 0, 1, 1, 0);
    box.line(0, 0, 1e8, 1, 0);
    box.filledRectangle(0, inf, 1, 1, 0);
    box.circle(0, 0, -5, 0);
    box.circle(0, 0, nan, 0);
    box.setCurrentX(nan);
    EXPECT_FALSE(box.setFontSize(0));
    EXPECT_FALSE(box.setFontSize(nan));
    EXPECT_FALSE(box.setFontSize(1e6));
    EXPECT_TRUE(box.ops.empty());
    // Also proves that the setCurrentX and font-size calls did not slip through as operations.
    EXPECT_EQ(box.refused, 9);
    EXPECT_EQ(box.currentX(), 0);
    // A box built without a size in points starts at 8.25.
    EXPECT_EQ(box.fontSize(), 8.25);
}

// At 10 points a character is 75 twips wide (90 when bold) and a line is 180 twips high.
TEST(RecordingSurface, TextModelAndCurrentPosition) {
    RecordingSurface box(3000, 3000, 10);
    EXPECT_EQ(box.textWidth("abc"), 3 * 75);
    EXPECT_EQ(box.textHeight("abc"), 180);
    box.setFontBold(true);
    EXPECT_EQ(box.textWidth("abc"), 3 * 90);
    box.setCurrentX(100);
    box.setCurrentY(200);
    box.print("x");
    EXPECT_EQ(box.texts().back().x1, 100);
    EXPECT_EQ(box.texts().back().y1, 200);
    EXPECT_EQ(box.currentX(), 0) << "the next line starts at the left edge";
    // print moves to the start of the next line: 200 + 180 = 380. clear returns the position to
    // the top.
    EXPECT_EQ(box.currentY(), 380);
    box.clear();
    EXPECT_EQ(box.currentY(), 0);
}

// Here a pixel is 3000 / 200 = 15 twips, so the 180-twip line height reads as 12.
TEST(RecordingSurface, PixelScaleMeasuresInPixels) {
    RecordingSurface box(3000, 1500, 10);
    box.setScaleMode(SurfaceScale::Pixels);
    EXPECT_EQ(box.scaleWidth(), 200);
    EXPECT_EQ(box.scaleHeight(), 100);
    EXPECT_EQ(box.width(), 3000) << "the outer size stays in the window's twips";
    EXPECT_EQ(box.textHeight("x"), 12);
}

// drawBackgroundImage records nothing until an image is set on the box.
TEST(RecordingSurface, BackgroundImageOnlyWhenThereIsOne) {
    RecordingSurface box(1000, 1000);
    box.drawBackgroundImage(0, 0, 1000, 1000);
    EXPECT_TRUE(box.ops.empty());
    box.setBackgroundImage(true);
    box.drawBackgroundImage(0, 0, 1000, 1000);
    EXPECT_EQ(box.ops.size(), 1u);
}

}  // namespace
