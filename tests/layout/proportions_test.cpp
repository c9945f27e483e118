// The proportions taken at start-up, from a window held in memory.
#include "layout/proportions.h"

#include <gtest/gtest.h>

namespace skyvane {
namespace {

class Proportions : public ::testing::Test {
protected:
    Proportions() {
        // Outer size 9480 by 7605, inner 9360 by 7020; the proportions are taken from the inner
        // size.
        window.addWindow(0, 0, 9480, 7605);
        window.setInnerSize(9360, 7020);
    }
    // A cell that was never written reads as -1.
    float cell(int row, int column) const { return table.value(row, column).value_or(-1); }

    RecordingControls window;
    ProportionTable table;
};

TEST_F(Proportions, AllSevenColumnsInTheRowOfTheTabIndex) {
    // The row comes from tab index 13. Column 1 is 7020 / 240, and column 7 is 9360 / (180 + 900 /
    // 2) = 9360 / 630; row 0 stays 0.
    auto& label = window.addLabel("GPS_Satelliten", 180, 5400, 900, 240);
    label.numbers[NumberProperty::FontSize] = 9.75;
    label.tabIndex = 13;
    takeProportions(window, table);
    EXPECT_EQ(cell(0, 1), 0.0f);
    EXPECT_FLOAT_EQ(cell(13, 1), 7020.0f / 240);
    EXPECT_FLOAT_EQ(cell(13, 2), 9360.0f / 900);
    EXPECT_FLOAT_EQ(cell(13, 3), 7020.0f / 5400);
    EXPECT_FLOAT_EQ(cell(13, 4), 9360.0f / 180);
    EXPECT_FLOAT_EQ(cell(13, 5), 9360.0f / 9.75f);
    EXPECT_FLOAT_EQ(cell(13, 6), 9360.0f / (180 + 900));
    EXPECT_FLOAT_EQ(cell(13, 7), 9360.0f / (180 + 450));
}

TEST_F(Proportions, AMeasureOfZeroLeavesOnlyItsCell) {
    window.addPictureBox("Anzeige_Empfang", 0, 3555, 555, 0);  // no height, at the left edge
    table.set(0, 1, 7.0f);
    table.set(0, 4, 8.0f);
    // The box lands in row 0. Its zero height and zero left leave cells 1 and 4 at the 7 and 8 set
    // before, and column 7 uses 0 + 555 / 2 = 277.5.
    takeProportions(window, table);
    EXPECT_EQ(cell(0, 1), 7.0f) << "height 0";
    EXPECT_EQ(cell(0, 4), 8.0f) << "left 0";
    EXPECT_FLOAT_EQ(cell(0, 2), 9360.0f / 555);
    EXPECT_FLOAT_EQ(cell(0, 3), 7020.0f / 3555);
    EXPECT_FLOAT_EQ(cell(0, 7), 9360.0f / 277.5f);
}

TEST_F(Proportions, APictureBoxTaggedXKeepsItsRow) {
    window.addPictureBox("Anzeige_Sats", 6705, 2880, 2310, 2310).tag = "X";
    table.set(0, 2, 3.0f);
    takeProportions(window, table);
    EXPECT_EQ(cell(0, 1), 0.0f);
    EXPECT_EQ(cell(0, 2), 3.0f);
    EXPECT_FALSE(takesPart(window, "Anzeige_Sats"));
}

TEST_F(Proportions, ARowOutsideTheTableIsSkipped) {
    // Tab index 41 is outside the table and skipped, while 40 still gets its cells.
    window.addLabel("Buffer", 7155, 6840, 465, 210).tabIndex = 41;
    window.addLabel("Uhrzeit", 7380, 5940, 1215, 435).tabIndex = 40;
    takeProportions(window, table);
    EXPECT_FLOAT_EQ(cell(40, 2), 9360.0f / 1215) << "the next control still gets its row";
}

}  // namespace
}  // namespace skyvane
