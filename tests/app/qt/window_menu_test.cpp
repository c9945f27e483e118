// The menus: control arrays with gaps, their design state, separators and clicks.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "app/qt/window/gps_window.h"
#include "base/cp1252.h"
#include "seams/control_names.h"
#include "seams/menu_commands.h"

namespace skyvane {
namespace {

// One row of the expected design state: the control array and index the item is looked up by, its
// caption, the menu that must hold it, and its visible, enabled and checked flags.
struct DesignedItem {
    const char* array;
    int index;
    const char* caption;  // Windows-1252
    const char* under;    // "bar", "Menu 6", "Menu 13", "Menu 15" or "MFormat"
    bool visible, enabled, checked;
};

// The indices leave gaps, such as Menu 4 and 5 or Minfo 5, which GapsAndUnknownArraysDoNotExist
// checks do not exist. A caption of "-" marks a separator.
const DesignedItem Items[] = {
    {"Menu", 0, "Start", "bar", true, true, false},
    {"Menu", 1, "&Pause", "bar", true, false, false},
    {"Menu", 2, "&Stop", "bar", false, true, false},
    {"Menu", 3, "&Weiter", "bar", false, true, false},
    {"Menu", 6, "&Oberfl\xE4" "che", "bar", false, true, false},
    {"Menu", 13, "E&xtras", "bar", true, true, false},
    {"Menu", 15, "&Info", "bar", true, true, false},
    {"Menu", 16, "E&nde", "bar", true, true, false},
    {"MOber", 41, "Oberfl\xE4" "che gesperrt", "Menu 6", true, true, true},
    {"MOber", 42, "Oberfl\xE4" "chen Reset...", "Menu 6", true, true, false},
    {"MExtra", 4, "Google Earth", "Menu 13", true, true, false},
    {"MExtra", 5, "Karte im Internet", "Menu 13", true, true, false},
    {"MExtra", 6, "Empf\xE4nger &aufzeichnen...", "Menu 13", true, true, false},
    {"MExtra", 7, "Aufzeichnung &abspielen...", "Menu 13", true, true, false},
    {"MExtra", 8, "Abspiel&tempo: #1\xD7", "Menu 13", true, true, false},
    {"MExtra", 9, "Spur als &GPX speichern...", "Menu 13", true, true, false},
    {"Minfo", 1, "Homepage", "Menu 15", true, true, false},
    {"Minfo", 4, "-", "Menu 15", true, true, false},
    {"Minfo", 6, "Info", "Menu 15", true, true, false},
    {"Minfo", 8, "-", "Menu 15", true, true, false},
    {"Minfo", 9, "Update", "Menu 15", true, true, false},
    {"MTMaus", 2, "Schriftart...", "MFormat", true, true, false},
    {"MTMaus", 3, "Schriftfarbe...", "MFormat", true, true, false},
    {"MTMaus", 4, "Hintergrund...", "MFormat", true, true, false},
    {"MTMaus", 5, "Transparent", "MFormat", true, true, false},
};

// Maps an under name to the actions it must appear among: the menu bar, the format menu, or else
// the submenu of Menu whose index follows the five-character prefix "Menu ". For example, "Menu
// 13" gives subMenu("Menu", 13). Only the forms listed for DesignedItem::under are handled.
QList<QAction*> actionsUnder(const GPSWindow& window, const std::string& under) {
    if (under == "bar") return window.menuBar()->actions();
    if (under == "MFormat") return window.formatMenu()->actions();
    return window.subMenu("Menu", std::stoi(under.substr(5)))->actions();
}

// Every designed row must exist, sit under its menu, and report the same caption, visibility,
// enablement and tick both through the window's queries and through the QAction itself.
TEST(WindowMenus, EveryItemHasItsDesignState) {
    GPSWindow window;
    for (const DesignedItem& item : Items) {
        // Labels any failure in this iteration with the array name and index.
        SCOPED_TRACE(std::string(item.array) + " " + std::to_string(item.index));
        // ASSERT returns from the whole test, so the rows after a missing item go unchecked.
        ASSERT_TRUE(window.menuExists(item.array, item.index));
        QAction* action = window.menuAction(item.array, item.index);
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(actionsUnder(window, item.under).contains(action));
        // menuCaption gives back the stored Windows-1252 bytes, while the QAction's text is UTF-8.
        // So the raw caption is compared here and its converted form below.
        EXPECT_EQ(window.menuCaption(item.array, item.index), item.caption);
        const bool separator = std::string(item.caption) == "-";
        EXPECT_EQ(action->isSeparator(), separator);
        // Separators are left out of the text comparison; only their separator flag is checked.
        if (!separator) {
            EXPECT_EQ(action->text().toStdString(), cp1252ToUtf8(item.caption));
        }
        EXPECT_EQ(window.menuVisible(item.array, item.index), item.visible);
        // Visibility must agree between the window's query and the QAction itself.
        EXPECT_EQ(action->isVisible(), item.visible);
        EXPECT_EQ(window.menuEnabled(item.array, item.index), item.enabled);
        EXPECT_EQ(window.menuChecked(item.array, item.index), item.checked);
    }
}

// The Info submenu must list the Minfo items, separators included, in exactly this order and with
// nothing else.
TEST(WindowMenus, ItemsKeepTheirIndexOrderInsideTheirMenu) {
    GPSWindow window;
    std::vector<QAction*> info;
    using namespace cmd::Minfo;
    for (int index : {Homepage, InfoSeparator, Info, UpdateSeparator, Update})
        info.push_back(window.menuAction(ctl::Minfo, index));
    const QList<QAction*> shown = window.subMenu(ctl::Menu, cmd::Menu::InfoMenu)->actions();
    EXPECT_EQ(std::vector<QAction*>(shown.begin(), shown.end()), info);
}

// Record must be checkable and tickable through setMenuChecked. The tools submenu must hold the
// MExtra items in this order.
TEST(WindowMenus, RecordingTheLineIsATickedItem) {
    GPSWindow window;
    using namespace cmd::MExtra;
    QAction* record = window.menuAction(ctl::MExtra, Record);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->isCheckable());
    window.setMenuChecked(ctl::MExtra, Record, true);
    EXPECT_TRUE(record->isChecked());
    std::vector<QAction*> tools;
    for (int index : {Kml, Map, Record, Play, PlaySpeed, SaveTrack})
        tools.push_back(window.menuAction(ctl::MExtra, index));
    const QList<QAction*> shown = window.subMenu(ctl::Menu, cmd::Menu::ToolsMenu)->actions();
    EXPECT_EQ(std::vector<QAction*>(shown.begin(), shown.end()), tools);
}

// Each pair lies in a gap of an array, just past its last index, or in MFormat, which holds no
// item array. Queries give false or an empty caption, and setters have no effect.
TEST(WindowMenus, GapsAndUnknownArraysDoNotExist) {
    GPSWindow window;
    const std::pair<const char*, int> missing[] = {
        {"Menu", 4}, {"Menu", 5}, {"Menu", 7}, {"Menu", 14}, {"Menu", 17}, {"MOber", 40},
        {"MExtra", 0}, {"Minfo", 0}, {"Minfo", 5}, {"MTMaus", 1}, {"MTMaus", 6}, {"MFormat", 0},
    };
    for (const auto& [array, index] : missing) {
        SCOPED_TRACE(std::string(array) + " " + std::to_string(index));
        EXPECT_FALSE(window.menuExists(array, index));
        EXPECT_EQ(window.menuCaption(array, index), "");
        EXPECT_FALSE(window.menuEnabled(array, index));
        // The setters on a missing item must not create it, which the second menuExists check
        // proves.
        window.setMenuCaption(array, index, "x");
        window.setMenuEnabled(array, index, true);
        EXPECT_FALSE(window.menuExists(array, index));
    }
}

// The format menu's entry is on the menu bar but hidden, so it can only open as a pop-up. The
// surface submenu, whose bar entry is also hidden by design, must still hold its two items.
TEST(WindowMenus, FormatMenuIsHiddenFromTheMenuBar) {
    GPSWindow window;
    ASSERT_NE(window.formatMenu(), nullptr);
    EXPECT_EQ(window.formatMenu()->title(), QStringLiteral("Labelformat"));
    EXPECT_TRUE(window.menuBar()->actions().contains(window.formatMenu()->menuAction()));
    EXPECT_FALSE(window.formatMenu()->menuAction()->isVisible());
    EXPECT_EQ(window.subMenu(ctl::Menu, cmd::Menu::SurfaceMenu)->actions().size(), 2)
        << "surface menu usable as pop-up";
}

TEST(WindowMenus, DashCaptionTogglesSeparator) {
    GPSWindow window;
    using cmd::Minfo::InfoSeparator;
    QAction* item = window.menuAction(ctl::Minfo, InfoSeparator);

    // Any caption other than "-" turns the separator into a normal item. The bytes are stored as
    // given, and the action shows them decoded.
    window.setMenuCaption(ctl::Minfo, InfoSeparator, "\xDC" "ber");
    EXPECT_FALSE(item->isSeparator());
    EXPECT_EQ(item->text(), QStringLiteral("Über"));
    EXPECT_EQ(window.menuCaption(ctl::Minfo, InfoSeparator), "\xDC" "ber");

    // Setting "-" again turns the same QAction back into a separator instead of replacing it.
    window.setMenuCaption(ctl::Minfo, InfoSeparator, "-");
    EXPECT_TRUE(item->isSeparator());
    EXPECT_EQ(window.menuCaption(ctl::Minfo, InfoSeparator), "-");

    // A "-" title on a submenu's own entry does not make it a separator.
    window.setMenuCaption(ctl::Menu, cmd::Menu::InfoMenu, "-");
    EXPECT_FALSE(window.menuAction(ctl::Menu, cmd::Menu::InfoMenu)->isSeparator()) << "a menu holding items stays one";
}

// One call of the menu handler as the test records it.
struct Click {
    std::string array;
    int index;
};

// The window must be shown and exposed first, so that actionGeometry gives real positions on the
// bar; each click lands at the centre of an entry.
TEST(WindowMenus, MenuBarCommandsAreClickedDirectly) {
    GPSWindow window;
    std::vector<Click> clicks;
    window.setMenuHandler([&](std::string_view array, int index) {
        clicks.push_back({std::string(array), index});
    });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto clickOnBar = [&](int index) {
        QMenuBar* bar = window.menuBar();
        const QPoint at = bar->actionGeometry(window.menuAction(ctl::Menu, index)).center();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, at);
    };

    using namespace cmd::Menu;
    clickOnBar(StartStop);
    clickOnBar(PauseContinue);  // disabled until Start
    window.setMenuEnabled(ctl::Menu, PauseContinue, true);
    // Once enabled, the same item must pass its click on.
    clickOnBar(PauseContinue);
    clickOnBar(End);

    // The window hands on the bare index.
    ASSERT_EQ(clicks.size(), 3u);
    EXPECT_EQ(clicks[0].array, "Menu");
    EXPECT_EQ(clicks[0].index, 0);
    EXPECT_EQ(clicks[1].index, 1);
    EXPECT_EQ(clicks[2].index, 16);
}

// A triggered action reaches the handler, but the click does not change a checkable item's tick.
// Locked stays ticked from its design state and Transparent stays unticked until setMenuChecked
// changes them.
TEST(WindowMenus, ClickReportsArrayAndIndexButLeavesTheTickToTheHandler) {
    GPSWindow window;
    std::vector<Click> clicks;
    window.setMenuHandler([&](std::string_view array, int index) {
        clicks.push_back({std::string(array), index});
    });

    using cmd::MOber::Locked, cmd::MTMaus::Transparent;
    // trigger() fires each action directly, so the window need not be shown.
    window.menuAction(ctl::MOber, Locked)->trigger();
    window.menuAction(ctl::MTMaus, Transparent)->trigger();
    window.menuAction(ctl::Minfo, cmd::Minfo::Update)->trigger();

    // The window hands on the array's name and the bare index.
    ASSERT_EQ(clicks.size(), 3u);
    EXPECT_EQ(clicks[0].array, "MOber");
    EXPECT_EQ(clicks[0].index, 41);
    EXPECT_EQ(clicks[1].array, "MTMaus");
    EXPECT_EQ(clicks[1].index, 5);
    EXPECT_EQ(clicks[2].array, "Minfo");
    EXPECT_EQ(clicks[2].index, 9);
    EXPECT_TRUE(window.menuChecked(ctl::MOber, Locked));
    EXPECT_FALSE(window.menuChecked(ctl::MTMaus, Transparent));

    window.setMenuChecked(ctl::MOber, Locked, false);
    window.setMenuChecked(ctl::MTMaus, Transparent, true);
    EXPECT_FALSE(window.menuChecked(ctl::MOber, Locked));
    EXPECT_TRUE(window.menuChecked(ctl::MTMaus, Transparent));
}

}  // namespace
}  // namespace skyvane
