// The link failures that end an acquisition at once, through the real pass and conductor.
#include "seams/menu_commands.h"
#include "support/ladder_fixture.h"

using namespace skyvane;
using skyvane::test::LadderTest;

namespace {

struct ExpectedBox {
    std::string title, text;
};

TEST(LinkFailure, MessageByPortNumber) {
    struct Case {
        const char* legend;
        std::uint8_t portNumber;
        int staleCount;
        std::vector<ExpectedBox> boxes;
    } cases[] = {
        {"no receiver found (marker 55)", 55, 0, {{"M107", "M108"}}},
        {"search ended quietly (marker 77)", 77, 0, {}},
        {"port 3 could not be opened", 3, 0, {{"M109", "M110 port 3"}}},
        {"SiRF binary receiver found by the search", 84, 0, {{"M105", "M106"}}},
        {"long without a fix as well", 12, 200, {{"M109", "M110 port 12"}, {"M112", "M113"}}},
    };
    for (const auto& c : cases) {
        skyvane::test::Ladder f;
        f.acq.failWithPortNumber = c.portNumber;
        f.start();
        f.acq.rs.StaleCount = c.staleCount;
        ASSERT_TRUE(f.window.timerEnabled()) << c.legend;
        const std::uint32_t tickAt = f.clock.tickCount() + 100;
        f.tick();

        ASSERT_EQ(f.boxes.boxes.size(), c.boxes.size()) << c.legend;
        for (std::size_t i = 0; i < c.boxes.size(); ++i) {
            EXPECT_EQ(f.boxes.boxes[i].title, c.boxes[i].title) << c.legend;
            EXPECT_EQ(f.boxes.boxes[i].text, c.boxes[i].text) << c.legend;
            EXPECT_EQ(f.boxes.boxes[i].icon, MsgIcon::Error) << c.legend;
            EXPECT_GE(f.boxes.boxes[i].at - tickAt, 2000u) << c.legend << ": after the notice's wait";
        }
        EXPECT_TRUE(f.stopped()) << c.legend;
        EXPECT_EQ(f.acq.rs.PortNumber, 0) << c.legend;
        EXPECT_EQ(f.acq.rs.StaleCount, 0) << c.legend;
        EXPECT_EQ(f.acq.setUps, 1) << c.legend;
    }
}

class SirfData : public LadderTest {};

TEST_F(SirfData, EndsTheAcquisitionWithItsMessage) {
    start();
    runFor(1000);
    // The end of one binary message and the start of the next.
    std::string binary(40, '\x11');
    binary += "\xB0\xB3\xA0\xA2";
    binary += std::string(40, '\x22');
    sentenceCycle = {binary};
    runFor(1000);

    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "M105");
    EXPECT_EQ(boxes.boxes[0].text, "M106");
    EXPECT_EQ(acq.rs.PortNumber, 0);
    EXPECT_FALSE(port.portOpen());
    EXPECT_TRUE(stopped());
}

class StopDuringTheNotice : public LadderTest {};

// The empty notice waits 2 s and serves events; a Stop pressed then has already happened
// when the failure handling goes on, which must not start the acquisition again.
TEST_F(StopDuringTheNotice, DoesNotStartAgain) {
    acq.failWithPortNumber = 3;
    start();
    bool pressed = false;
    events.onServe = [&](int) {
        if (pressed || window.timerEnabled()) return;
        pressed = true;
        acq.Menu_Click(cmd::Menu::StartStop);
    };
    tick();

    EXPECT_TRUE(pressed);
    EXPECT_TRUE(stopped());
    EXPECT_EQ(acq.setUps, 1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "M109");
}

}  // namespace
