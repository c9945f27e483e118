// The control model: the core's record of the controls' properties, which a view follows and
// which follows what the view makes of each change.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "seams/control_properties.h"

namespace skyvane {
namespace {

// Status is added as a label and Dial as a picture box by design.
constexpr std::string_view Status = "GPS_Status";
constexpr std::string_view Dial = "Anzeige_Tacho";

// A window of one label and one box, its inner area 120 x 690 twips smaller than the window.
void design(ControlModel& w) {
    // The window is 9480 wide and 7710 high.
    w.addWindow(300, 200, 9480, 7710);
    // The inner size is 120 less in width and 690 less in height than the window. The model keeps
    // these gaps when the window is resized, which is why the ScaleWidth later becomes 12000 -
    // 120.
    w.setInnerSize(9360, 7020);
    // addLabel hands back the control, so its AutoSize flag can be set directly. The later change
    // test makes this label's height follow its font.
    w.addLabel(std::string(Status), 6885, 90, 2160, 285).flags[FlagProperty::AutoSize] = true;
    w.addPictureBox(std::string(Dial), 3600, 360, 2895, 2895);
}

// Every property of a control as `c` answers for it.
std::string everything(const ControlProperties& c, std::string_view control) {
    std::string all = std::to_string(static_cast<int>(c.kind(control))) + " " + std::to_string(c.tabIndexOf(control)) +
                      " " + c.tagOf(control) + " |";
    // This works for any optional-like value that std::to_string accepts.
    const auto text = [&all](auto value) {
        if (value) all += " " + std::to_string(*value);
        else all += " -";
    };
    for (NumberProperty p : {NumberProperty::Left, NumberProperty::Top, NumberProperty::Width, NumberProperty::Height,
                             NumberProperty::FontSize, NumberProperty::ScaleWidth, NumberProperty::ScaleHeight})
        text(c.number(control, p));
    for (FlagProperty p : {FlagProperty::FontBold, FlagProperty::FontItalic, FlagProperty::FontStrikethru,
                           FlagProperty::FontUnderline, FlagProperty::AutoSize, FlagProperty::Visible,
                           FlagProperty::WordWrap})
        text(c.flag(control, p));
    text(c.colour(control, ColourProperty::ForeColor));
    text(c.colour(control, ColourProperty::BackColor));
    // The font name is a string, which to_string does not take, so it is appended with value_or.
    all += " " + c.fontName(control).value_or("-");
    text(c.backStyle(control));
    const auto alignment = c.alignment(control);
    // The alignment enum is turned into an int so that text can print it.
    text(alignment ? std::optional<int>(static_cast<int>(*alignment)) : std::nullopt);
    text(c.mousePointer(control));
    // The main window state is added to every control's string, so a state change shows whichever
    // control is compared.
    return all + " | " + std::to_string(static_cast<int>(c.mainWindowState()));
}

// set makes one change through the given ControlProperties and returns whether it was accepted.
struct Change {
    const char* what;
    std::string_view control;
    std::function<bool(ControlProperties&)> set;
    // What the window logs of it; empty where the change is refused.
    const char* logged;
};

// This is a static table built on first use and shared by both change tests. Logged values are
// decimal: false logs as 0, 0xFF as 255, BackStyleOpaque as 1 and Maximized as 2. The main window
// logs under "GPSWindow".
const std::vector<Change>& changes() {
    static const std::vector<Change> table = {
        {"a label's place", Status, [](ControlProperties& c) { return c.setNumber(Status, NumberProperty::Left, 1200); },
         "GPS_Status.Left=1200"},
        {"the window's width, with its inner area", MainWindowName,
         [](ControlProperties& c) { return c.setNumber(MainWindowName, NumberProperty::Width, 6000); },
         "GPSWindow.Width=6000"},
        {"a box's height, with its inner area", Dial,
         [](ControlProperties& c) { return c.setNumber(Dial, NumberProperty::Height, 1500); }, "Anzeige_Tacho.Height=1500"},
        {"a font size", Status, [](ControlProperties& c) { return c.setNumber(Status, NumberProperty::FontSize, 18); },
         "GPS_Status.FontSize=18"},
        {"a flag", Status, [](ControlProperties& c) { return c.setFlag(Status, FlagProperty::Visible, false); },
         "GPS_Status.Visible=0"},
        {"a colour", Dial, [](ControlProperties& c) { return c.setColour(Dial, ColourProperty::ForeColor, 0xFF); },
         "Anzeige_Tacho.ForeColor=255"},
        {"a font", MainWindowName, [](ControlProperties& c) { return c.setFontName(MainWindowName, "Tahoma"); },
         "GPSWindow.FontName=Tahoma"},
        {"a back style", Status, [](ControlProperties& c) { return c.setBackStyle(Status, BackStyleOpaque); },
         "GPS_Status.BackStyle=1"},
        {"a mouse pointer", Dial, [](ControlProperties& c) { return c.setMousePointer(Dial, 15); },
         "Anzeige_Tacho.MousePointer=15"},
        {"the window's state", MainWindowName,
         [](ControlProperties& c) {
             // setMainWindowState returns nothing, so the lambda reports acceptance itself.
             c.setMainWindowState(WindowState::Maximized);
             return true;
         },
         "GPSWindow.WindowState=2"},
        {"a negative width", Status, [](ControlProperties& c) { return c.setNumber(Status, NumberProperty::Width, -15); },
         ""},
        {"the inner area", MainWindowName,
         [](ControlProperties& c) { return c.setNumber(MainWindowName, NumberProperty::ScaleWidth, 5000); }, ""},
        {"a box's back style", Dial, [](ControlProperties& c) { return c.setBackStyle(Dial, BackStyleOpaque); }, ""},
        {"a window's auto-size", MainWindowName,
         [](ControlProperties& c) { return c.setFlag(MainWindowName, FlagProperty::AutoSize, true); }, ""},
        {"an unknown control", "Nirgends", [](ControlProperties& c) { return c.setMousePointer("Nirgends", 8); }, ""},
    };
    return table;
}

// Attaching replaces the model's own controls with the view's, and copies every property and the
// window state.
TEST(ControlModel, TakesTheViewsControlsAndPropertiesWhenAttached) {
    ControlModel view;
    design(view);
    // The view's state is set away from its default, so the test shows it is taken over.
    view.setMainWindowState(WindowState::Minimized);
    ControlModel model;
    // The model holds this control before attaching, and attaching must drop it.
    model.addLabel("Vorher", 0, 0, 10, 10);
    model.attachView(view);
    EXPECT_EQ(model.controlNames(), view.controlNames());
    for (std::string_view control : {MainWindowName, Status, Dial})
        EXPECT_EQ(everything(model, control), everything(view, control)) << control;
    // An unknown name reads as kind None.
    EXPECT_EQ(model.kind("Vorher"), ControlKind::None);
}

// A change made on an attached model goes to the view, which logs it once. Reads then come back as
// the view holds the value. The model itself logs nothing.
TEST(ControlModel, EveryChangeReachesTheViewAndIsReadAsTheViewHoldsIt) {
    for (const Change& change : changes()) {
        SCOPED_TRACE(change.what);
        ControlModel view;
        design(view);
        // The log is cleared so that only the change under test remains in it.
        view.log.clear();
        ControlModel model;
        model.attachView(view);
        const std::string before = everything(model, change.control);

        const bool accepted = change.set(model);
        const std::string logged = change.logged;
        // The table's empty log text marks the changes that must be refused.
        EXPECT_EQ(accepted, !logged.empty());
        EXPECT_EQ(view.log, logged.empty() ? std::vector<std::string>{} : std::vector<std::string>{logged});
        EXPECT_EQ(everything(model, change.control), everything(view, change.control));
        if (accepted) {
            // An accepted change must show, so a change that the view dropped without a word would
            // fail here.
            EXPECT_NE(everything(model, change.control), before);
        }
        EXPECT_TRUE(model.log.empty());
    }
}

// Without a view the model acts as its own window and logs into its own log. A refused change
// leaves it equal to a freshly designed twin.
TEST(ControlModel, WithoutAViewEveryChangeIsKeptAndLogged) {
    for (const Change& change : changes()) {
        SCOPED_TRACE(change.what);
        ControlModel model;
        design(model);
        model.log.clear();
        ControlModel same;
        design(same);
        const std::string before = everything(model, change.control);

        const bool accepted = change.set(model);
        const std::string logged = change.logged;
        EXPECT_EQ(accepted, !logged.empty());
        EXPECT_EQ(model.log, logged.empty() ? std::vector<std::string>{} : std::vector<std::string>{logged});
        // A change shows exactly when it was accepted.
        EXPECT_EQ(everything(model, change.control) != before, accepted);
        if (!accepted) {
            EXPECT_EQ(everything(model, change.control), everything(same, change.control));
        }
    }
}

// The hook runs after each change on the view, and the model reads back what the hook made of it.
TEST(ControlModel, KeepsWhatTheViewMadeOfAChange) {
    ControlModel view;
    design(view);
    // Places and sizes in whole pixels; the auto-sized label grows with its font.
    view.afterChange = [](std::string_view control, ControlModel::Control& c) {
        // Values are rounded to multiples of 15: 1207 / 15 is about 80.5, which rounds to 80, and
        // 80 × 15 is 1200. The font size is left alone.
        for (auto& [property, value] : c.numbers)
            if (property != NumberProperty::FontSize) value = std::round(value / 15) * 15;
        // With font size 18 the height becomes 18 × 20 = 360.
        if (control == Status) c.numbers[NumberProperty::Height] = c.numbers[NumberProperty::FontSize] * 20;
    };
    ControlModel model;
    model.attachView(view);

    EXPECT_TRUE(model.setNumber(Status, NumberProperty::Left, 1207));
    EXPECT_EQ(model.number(Status, NumberProperty::Left), 1200);
    EXPECT_TRUE(model.setNumber(Status, NumberProperty::FontSize, 18));
    EXPECT_EQ(model.number(Status, NumberProperty::FontSize), 18);
    EXPECT_EQ(model.number(Status, NumberProperty::Height), 360);
    EXPECT_EQ(everything(model, Status), everything(view, Status));
}

// The model learns of the view's own edits only through reportChange, which copies the reported
// control's current values.
TEST(ControlModel, SeesWhatTheViewReportsAndNothingElse) {
    ControlModel view;
    design(view);
    ControlModel model;
    model.attachView(view);

    // The user drags the window larger: the view says so.
    view.control(MainWindowName).numbers[NumberProperty::Width] = 12000;
    view.control(MainWindowName).numbers[NumberProperty::Left] = 0;
    view.setMainWindowState(WindowState::Maximized);
    view.reportChange(MainWindowName);
    EXPECT_EQ(model.number(MainWindowName, NumberProperty::Width), 12000);
    // The inner width follows the new width and keeps the 120 gap set by design.
    EXPECT_EQ(model.number(MainWindowName, NumberProperty::ScaleWidth), 12000 - 120);
    EXPECT_EQ(model.number(MainWindowName, NumberProperty::Left), 0);
    // The window state travels with a report on the main window.
    EXPECT_EQ(model.mainWindowState(), WindowState::Maximized);

    // An unreported change stays the view's own until it is reported.
    view.control(Status).numbers[NumberProperty::Width] = 3000;
    // 2160 is the width design gave the label.
    EXPECT_EQ(model.number(Status, NumberProperty::Width), 2160);
    view.reportChange(Status);
    EXPECT_EQ(model.number(Status, NumberProperty::Width), 3000);
    // A name the model does not know changes nothing.
    view.reportChange("Nirgends");
    // The report of an unknown name does not add it to the model.
    EXPECT_EQ(model.kind("Nirgends"), ControlKind::None);
}

}  // namespace
}  // namespace skyvane
