// The display model: the core's record of what the window shows, which a view follows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "seams/control_names.h"
#include "seams/menu_commands.h"
#include "seams/window.h"

namespace skyvane {
namespace {

// A view that remembers what it was asked to show, and can be made to show something else
// behind the model's back (as a window's own widgets might).
struct View : DisplayModel {
    View() {
        addMenu(ctl::Menu, cmd::Menu::StartStop, "Start");
        addMenu(ctl::Menu, cmd::Menu::PauseContinue, "&Pause", false);
        addMenu(ctl::MOber, cmd::MOber::Locked, "Oberfl\xE4" "che gesperrt");
        addMenu(ctl::MExtra, cmd::MExtra::SaveTrack, "Spur");
        setMenuChecked(ctl::MOber, cmd::MOber::Locked, true);
        setCaption(ctl::Uhrzeit, "Uhrzeit");
        setWindowCaption("Skyvane");
        setTimerInterval(250);
    }
};

TEST(DisplayModel, TakesWhatTheViewShowsWhenItIsAttached) {
    View view;
    DisplayModel model;
    model.attachView(view, {std::string(ctl::Uhrzeit), std::string(ctl::Kilometer)});
    EXPECT_EQ(model.caption(ctl::Uhrzeit), "Uhrzeit");
    EXPECT_EQ(model.caption(ctl::Kilometer), "");
    EXPECT_EQ(model.windowCaption(), "Skyvane");
    EXPECT_TRUE(model.menuExists(ctl::Menu, cmd::Menu::StartStop));
    EXPECT_FALSE(model.menuEnabled(ctl::Menu, cmd::Menu::PauseContinue));
    EXPECT_TRUE(model.menuChecked(ctl::MOber, cmd::MOber::Locked));
    EXPECT_EQ(model.menuCaption(ctl::MExtra, cmd::MExtra::SaveTrack), "Spur");
    EXPECT_FALSE(model.menuExists(ctl::Menu, 2));
    EXPECT_FALSE(model.timerEnabled());
    EXPECT_EQ(model.timerInterval(), 250);
}

TEST(DisplayModel, ShowsEveryChangeOnTheViewAndReadsOnlyItself) {
    View view;
    DisplayModel model;
    model.attachView(view, {std::string(ctl::Uhrzeit)});

    model.setCaption(ctl::Uhrzeit, "12:00:00");
    model.setWindowCaption("Skyvane - COM3");
    model.setWindowCaptionSuffix(" - playing a.nmea (1\xD7)");
    model.setMenuCaption(ctl::Menu, cmd::Menu::StartStop, "Stop");
    model.setMenuEnabled(ctl::Menu, cmd::Menu::PauseContinue, true);
    model.setMenuChecked(ctl::MOber, cmd::MOber::Locked, false);
    model.setTimerEnabled(true);
    model.setTimerInterval(500);
    EXPECT_EQ(view.caption(ctl::Uhrzeit), "12:00:00");
    EXPECT_EQ(view.windowCaption(), "Skyvane - COM3");
    EXPECT_EQ(view.windowCaptionSuffix(), " - playing a.nmea (1\xD7)");
    EXPECT_EQ(view.menuCaption(ctl::Menu, cmd::Menu::StartStop), "Stop");
    EXPECT_TRUE(view.menuEnabled(ctl::Menu, cmd::Menu::PauseContinue));
    EXPECT_FALSE(view.menuChecked(ctl::MOber, cmd::MOber::Locked));
    EXPECT_TRUE(view.timerEnabled());
    EXPECT_EQ(view.timerInterval(), 500);

    // What the view shows on its own does not become what the core reads.
    view.setCaption(ctl::Uhrzeit, "changed by the view");
    view.setMenuCaption(ctl::Menu, cmd::Menu::StartStop, "Start");
    EXPECT_EQ(model.caption(ctl::Uhrzeit), "12:00:00");
    EXPECT_EQ(model.menuCaption(ctl::Menu, cmd::Menu::StartStop), "Stop");

    // Items that do not exist are not made by a change, on either side.
    model.setMenuCaption(ctl::Menu, 5, "x");
    EXPECT_FALSE(model.menuExists(ctl::Menu, 5));
    EXPECT_FALSE(view.menuExists(ctl::Menu, 5));
}

TEST(DisplayModel, PopUpsGoToTheViewWhenThereIsOne) {
    View view;
    std::vector<std::string> chosen;
    view.onPopUp = [&](std::string_view array, int index) { chosen.push_back(std::string(array) + std::to_string(index)); };
    DisplayModel model;
    model.popUpMenu(ctl::MFormat, 0);
    EXPECT_EQ(model.popUps, std::vector<std::string>{"MFormat"});

    model.attachView(view, {});
    model.popUpMenu(ctl::Menu, cmd::Menu::SurfaceMenu);
    EXPECT_EQ(view.popUps, std::vector<std::string>{"Menu(6)"});
    EXPECT_EQ(chosen, std::vector<std::string>{"Menu6"});
    EXPECT_EQ(model.popUps.size(), 1u);
}

}  // namespace
}  // namespace skyvane
