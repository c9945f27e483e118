// The layout engine over a window held in memory: the proportions are taken from the designed
// places, the window changes its size, and every control must follow.
#include "layout/layout_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/proportions.h"

namespace skyvane {
namespace {

// Added to the inner size to get the outer Width and Height the window is given, both in the
// constructor and in resizeInner.
constexpr double Frame = 120;  // outer minus inner size, both ways
constexpr double InnerWidth = 9360;
constexpr double InnerHeight = 7020;

// Records each redraw call as one string, so a test can compare the whole order of clears, images
// and the window repaint in a single check.
class LoggingRedraw final : public LayoutRedraw {
public:
    void clearBox(std::string_view box) override { log.push_back("clear " + std::string(box)); }
    void drawBoxBackground(std::string_view box) override { log.push_back("image " + std::string(box)); }
    void redrawWindowBackground() override { log.push_back("window"); }
    std::vector<std::string> log;
};

class LayoutEngineTest : public ::testing::Test {
protected:
    // The window is designed at 9360 by 7020 inner twips, and takeProportions stores each
    // control's proportions from these places, so every later layout is measured against this
    // design. lastWidth and lastHeight start at the designed inner size because arrange scales
    // from them.
    LayoutEngineTest() {
        window.addWindow(0, 0, InnerWidth + Frame, InnerHeight + Frame);
        window.setInnerSize(InnerWidth, InnerHeight);
        window.addPictureBox("Anzeige_Sats", 4800, 300, 2400, 2400);
        window.addPictureBox("Anzeige_Tacho", 300, 300, 3000, 3000);
        // Kompass is auto-sized, so layouts keep its 1000 by 800 and only centre it in its scaled
        // rectangle.
        window.addPictureBox("Anzeige_Kompass", 300, 3600, 1000, 800).flags[FlagProperty::AutoSize] = true;
        window.addLabel("GPS_Daten", 600, 4800, 4000, 1200).numbers[NumberProperty::FontSize] = 9;
        // The alignment decides which anchor a label keeps when its width changes: the right edge
        // for Uhrzeit, the centre for GPS_Status.
        window.addLabel("Uhrzeit", 6000, 6000, 1500, 300).alignment = TextAlignment::Right;
        window.addLabel("GPS_Status", 3000, 6300, 1200, 300).alignment = TextAlignment::Centre;
        window.addLabel("GPS_FIX", 0, 6600, 600, 240).numbers[NumberProperty::FontSize] = 12;
        takeProportions(window, table);
        engine.setRedraw(&redraw);
        lastWidth = InnerWidth;
        lastHeight = static_cast<std::int32_t>(InnerHeight);
    }
    // Only the outer size is set; the tests expect the engine to see these values as the inner
    // size, Frame less.
    void resizeInner(double width, double height) {
        window.control(MainWindowName).numbers[NumberProperty::Width] = width + Frame;
        window.control(MainWindowName).numbers[NumberProperty::Height] = height + Frame;
    }
    // A property the control lacks reads as -1, which fails every check here because all expected
    // values are zero or more.
    double get(const char* control, NumberProperty property) { return window.number(control, property).value_or(-1); }
    // arrange reads the previous inner size from lastWidth and lastHeight and writes the new one
    // back, which the first test checks.
    void arrange() { engine.arrange(lastWidth, lastHeight); }

    RecordingControls window;
    ProportionTable table;
    NoEvents events;
    LoggingRedraw redraw;
    LayoutEngine engine{window, events, table};
    double lastWidth = 0;
    std::int32_t lastHeight = 0;
};

TEST_F(LayoutEngineTest, DoublingTheWindowDoublesPlacesBoxesTextBlocksAndFonts) {
    struct Expected {
        const char* control;
        NumberProperty property;
        double value;
    };
    // Labels that size themselves to their text keep their size in memory; their place and
    // font follow the window.
    const std::vector<Expected> expected{
        {"Anzeige_Tacho", NumberProperty::Left, 600},  {"Anzeige_Tacho", NumberProperty::Top, 600},
        {"Anzeige_Tacho", NumberProperty::Width, 6000}, {"Anzeige_Tacho", NumberProperty::Height, 6000},
        {"GPS_Daten", NumberProperty::Left, 1200},     {"GPS_Daten", NumberProperty::Top, 9600},
        {"GPS_Daten", NumberProperty::Width, 8000},    {"GPS_Daten", NumberProperty::Height, 2400},
        {"GPS_Daten", NumberProperty::FontSize, 18},   {"GPS_FIX", NumberProperty::FontSize, 24},
        {"GPS_FIX", NumberProperty::Top, 13200},       {"GPS_FIX", NumberProperty::Width, 600},
        {"Uhrzeit", NumberProperty::Top, 12000},       {"Uhrzeit", NumberProperty::Width, 1500},
    };
    resizeInner(2 * InnerWidth, 2 * InnerHeight);
    arrange();
    // Each failure names its control and property number; 0.05 absorbs float rounding in the
    // stored proportions.
    for (const Expected& e : expected)
        EXPECT_NEAR(get(e.control, e.property), e.value, 0.05) << e.control << " property " << static_cast<int>(e.property);
    EXPECT_EQ(lastWidth, 2 * InnerWidth);
    EXPECT_EQ(lastHeight, 2 * InnerHeight);
}

TEST_F(LayoutEngineTest, SkyViewStaysSquareAndCentredInItsStoredWidth) {
    struct Case {
        const char* legend;
        double width, height;
    };
    const std::vector<Case> cases{{"twice as wide", 2 * InnerWidth, InnerHeight},
                                  {"twice as high", InnerWidth, 2 * InnerHeight},
                                  {"both halved", InnerWidth / 2, InnerHeight / 2}};
    // The cases run one after another in one fixture, each starting from the size the previous one
    // left. The expectations still use only the new size, because places come from the stored
    // proportions of the design.
    for (const Case& c : cases) {
        resizeInner(c.width, c.height);
        arrange();
        // Worked for twice as high: side = 2400 × 14040 / 7020 = 4800, with stored left 4800 and
        // width 2400, so Left = 4800 + (2400 − 4800) / 2 = 3600. A side wider than the stored
        // width pushes the box left of its stored place.
        const double side = 2400 * c.height / InnerHeight;
        const double storedLeft = 4800 * c.width / InnerWidth;
        const double storedWidth = 2400 * c.width / InnerWidth;
        EXPECT_NEAR(get("Anzeige_Sats", NumberProperty::Height), side, 0.05) << c.legend;
        EXPECT_NEAR(get("Anzeige_Sats", NumberProperty::Width), side, 0.05) << c.legend;
        EXPECT_NEAR(get("Anzeige_Sats", NumberProperty::Left), storedLeft + (storedWidth - side) / 2, 0.05) << c.legend;
        EXPECT_NEAR(get("Anzeige_Sats", NumberProperty::Top), 300 * c.height / InnerHeight, 0.05) << c.legend;
    }
}

TEST_F(LayoutEngineTest, AlignedLabelsKeepTheirAnchorWhenTheirTextGrows) {
    // The texts grew while the window kept its size. Uhrzeit's right edge stays at 6000 + 1500 =
    // 7500, giving Left 5400. GPS_Status's centre stays at 3000 + 600 = 3600, giving Left 2600.
    window.control("Uhrzeit").numbers[NumberProperty::Width] = 2100;
    window.control("GPS_Status").numbers[NumberProperty::Width] = 2000;
    arrange();
    EXPECT_NEAR(get("Uhrzeit", NumberProperty::Left), 7500 - 2100, 0.05) << "right edge kept";
    EXPECT_NEAR(get("GPS_Status", NumberProperty::Left), 3600 - 1000, 0.05) << "centre kept";

    // With the width doubled the right edge moves to 15000, so Left becomes 15000 − 2100 = 12900.
    resizeInner(2 * InnerWidth, InnerHeight);
    arrange();
    EXPECT_NEAR(get("Uhrzeit", NumberProperty::Left), 15000 - 2100, 0.05) << "right edge follows the width";
}

TEST_F(LayoutEngineTest, AutoSizedBoxKeepsItsSizeCentredInItsStoredRectangle) {
    // The stored rectangle doubles to 600, 7200, 2000, 1600; the box keeps 1000 by 800 and sits
    // centred in it, at Left 1100 and Top 7600.
    resizeInner(2 * InnerWidth, 2 * InnerHeight);
    arrange();
    EXPECT_EQ(get("Anzeige_Kompass", NumberProperty::Width), 1000);
    EXPECT_EQ(get("Anzeige_Kompass", NumberProperty::Height), 800);
    EXPECT_NEAR(get("Anzeige_Kompass", NumberProperty::Left), 600 + (2000 - 1000) / 2.0, 0.05);
    EXPECT_NEAR(get("Anzeige_Kompass", NumberProperty::Top), 7200 + (1600 - 800) / 2.0, 0.05);
}

TEST_F(LayoutEngineTest, ControlsBeyondTheRightOrBottomEdgeComeBackInside) {
    const int row = window.tabIndexOf("Anzeige_Tacho");
    // Each column holds an inner size divided by a measure. Column 4 is width over Left, so 0.5
    // puts Left at 9360 / 0.5 = 18720. Column 3 is height over Top, so 0.8 puts Top at 7020 / 0.8
    // = 8775.
    table.set(row, 4, 0.5f);  // Left twice the width
    table.set(row, 3, 0.8f);  // Top beyond the height
    arrange();
    // Both values are pulled back to 150 twips inside the right and bottom edges.
    EXPECT_EQ(get("Anzeige_Tacho", NumberProperty::Left), InnerWidth - 150);
    EXPECT_EQ(get("Anzeige_Tacho", NumberProperty::Top), InnerHeight - 150);
}

TEST_F(LayoutEngineTest, NoProportionMeansTheFactorFromTheLastLayout) {
    // GPS_FIX lies at Left 0: column 4 is empty, and 0 times any factor stays 0.
    resizeInner(2 * InnerWidth, 2 * InnerHeight);
    arrange();
    EXPECT_EQ(get("GPS_FIX", NumberProperty::Left), 0);

    const int row = window.tabIndexOf("Anzeige_Tacho");
    // With columns 3 and 1 zeroed, Top and Height are scaled by the new size over the last
    // layout's size, 7020 / 14040. That halves the 600 and 6000 left by the doubled layout.
    table.set(row, 3, 0);
    table.set(row, 1, 0);
    resizeInner(InnerWidth, InnerHeight);
    arrange();
    EXPECT_NEAR(get("Anzeige_Tacho", NumberProperty::Top), 300, 0.05) << "600 halved";
    EXPECT_NEAR(get("Anzeige_Tacho", NumberProperty::Height), 3000, 0.05) << "6000 halved";
}

TEST_F(LayoutEngineTest, FailedStatementsLeaveOnlyThemselvesUndone) {
    // A row outside the table: nothing read from it, the rest of the layout goes on.
    window.control("GPS_Status").tabIndex = 41;
    // Row 41 has no cells, so nothing scales GPS_Status. Its Left of 20000 lies beyond the doubled
    // width of 18720 and is only pulled back to 18570, while Top stays at 6300.
    window.control("GPS_Status").numbers[NumberProperty::Left] = 20000;
    // No stored width for the sky view: its left edge cannot be centred and stays.
    table.set(window.tabIndexOf("Anzeige_Sats"), 2, 0);
    resizeInner(2 * InnerWidth, 2 * InnerHeight);
    arrange();
    EXPECT_EQ(get("GPS_Status", NumberProperty::Left), 2 * InnerWidth - 150) << "only pulled back";
    EXPECT_EQ(get("GPS_Status", NumberProperty::Top), 6300);
    EXPECT_EQ(get("Anzeige_Sats", NumberProperty::Left), 4800);
    EXPECT_NEAR(get("Anzeige_Sats", NumberProperty::Width), 4800, 0.05);
    EXPECT_NEAR(get("GPS_FIX", NumberProperty::Top), 13200, 0.05);
}

TEST_F(LayoutEngineTest, BoxesAndWindowAreClearedToTheirBackgroundsAfterTheControls) {
    arrange();
    // Boxes are handled in this fixed order, each cleared and then, except Anzeige_Empfang,
    // repainted with its image. The window background is redrawn once, at the end.
    EXPECT_EQ(redraw.log, (std::vector<std::string>{"clear Anzeige_Empfang", "clear Anzeige_Tacho", "image Anzeige_Tacho",
                                                    "clear Anzeige_Hoehe", "image Anzeige_Hoehe", "clear Anzeige_Kompass",
                                                    "image Anzeige_Kompass", "clear Anzeige_Sats", "image Anzeige_Sats",
                                                    "window"}));
}

TEST_F(LayoutEngineTest, ResizeDecidesWhetherToLayOut) {
    struct Case {
        const char* legend;
        WindowState state;
        bool placementDone;
        double width, height;
        bool layout;
        double outerWidth;  // the window's Width afterwards
    };
    // Worked unplaced case: the outer height is 6000 + 120 = 6120, so the outer Width becomes 6120
    // × 4 / 3 = 8160. Maximised or placed windows keep their width. A minimised window, or a
    // height or width of 200 twips, gets no layout.
    const std::vector<Case> cases{
        {"placed, normal", WindowState::Normal, true, 8000, 6000, true, 8000 + Frame},
        {"placed, maximised", WindowState::Maximized, true, 8000, 6000, true, 8000 + Frame},
        {"minimised", WindowState::Minimized, true, 8000, 6000, false, 8000 + Frame},
        {"200 twips high", WindowState::Normal, true, 8000, 200, false, 8000 + Frame},
        {"200 twips wide", WindowState::Normal, true, 200, 6000, false, 200 + Frame},
        {"unplaced: four thirds", WindowState::Normal, false, 8000, 6000, true, 8160},
        {"unplaced but maximised", WindowState::Maximized, false, 8000, 6000, true, 8000 + Frame},
    };
    for (const Case& c : cases) {
        resizeInner(c.width, c.height);
        window.setMainWindowState(c.state);
        // Cleared before each case so every call starts with no layout pending from the case
        // before.
        engine.LayoutPending = 0;
        EXPECT_EQ(engine.resizeWantsLayout(c.placementDone), c.layout) << c.legend;
        EXPECT_EQ(get(MainWindowName.data(), NumberProperty::Width), c.outerWidth) << c.legend;
    }
}

TEST_F(LayoutEngineTest, SaveSizeStoresThePlaceOfOneControl) {
    // numbers is replaced outright, so the box has only these four measures and no font size.
    window.control("Anzeige_Tacho").numbers = {{NumberProperty::Left, 1170},
                                              {NumberProperty::Top, 0},
                                              {NumberProperty::Width, 3510},
                                              {NumberProperty::Height, 1404}};
    const int row = window.tabIndexOf("Anzeige_Tacho");
    const float oldTop = table.value(row, 3).value_or(-1);
    table.set(row, 5, 42);
    engine.SaveSize("Anzeige_Tacho");
    // Each column is an inner size over a measure. For example 7020 / 1404 = 5, 9360 / 1170 = 8,
    // 9360 / (1170 + 3510) = 2, and for the centre 9360 / (1170 + 1755) = 3.2.
    EXPECT_FLOAT_EQ(table.value(row, 1).value_or(-1), 5);
    EXPECT_FLOAT_EQ(table.value(row, 2).value_or(-1), 9360.0f / 3510);
    EXPECT_FLOAT_EQ(table.value(row, 3).value_or(-1), oldTop) << "a Top of 0 cannot divide";
    EXPECT_FLOAT_EQ(table.value(row, 4).value_or(-1), 8);
    EXPECT_FLOAT_EQ(table.value(row, 5).value_or(-1), 42) << "the font's column is the format menu's";
    EXPECT_FLOAT_EQ(table.value(row, 6).value_or(-1), 2);
    EXPECT_FLOAT_EQ(table.value(row, 7).value_or(-1), 9360.0f / (1170 + 1755));
}

}  // namespace
}  // namespace skyvane
