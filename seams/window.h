#pragma once
// The window as the core sees it: controls reached by their design names. The core works on a
// DisplayModel, which the Qt window shows; tests and the replay tool use the model alone.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace skyvane {

// Why the acquisition timer ticks at its pace: the 100 ms cycle; slower while the line is
// silent; once, after the machine resumed, late enough for the receiver to be back.
enum class TimerPace { Cycle, Silence, Resumed };
constexpr int intervalOf(TimerPace pace) {
    switch (pace) {
        case TimerPace::Silence: return 500;
        case TimerPace::Resumed: return 5000;
        case TimerPace::Cycle: break;
    }
    return 100;
}
constexpr TimerPace paceOf(int intervalMs) {
    if (intervalMs == intervalOf(TimerPace::Silence)) return TimerPace::Silence;
    if (intervalMs == intervalOf(TimerPace::Resumed)) return TimerPace::Resumed;
    return TimerPace::Cycle;
}

// Texts are Windows-1252 byte strings, one character per byte.
class WindowControls {
public:
    virtual ~WindowControls() = default;

    virtual std::string caption(std::string_view control) const = 0;
    virtual void setCaption(std::string_view control, const std::string& text) = 0;
    // What assistive technology reads for a control: its name and what it shows now. A window
    // that offers none ignores it.
    virtual void setAccessibleText(std::string_view control, const std::string& name, const std::string& description) {
        (void)control, (void)name, (void)description;
    }

    virtual std::string windowCaption() const = 0;
    virtual void setWindowCaption(const std::string& text) = 0;
    // What the title bar shows after the caption (a recording played or being made). Kept
    // apart, so that the caption reads back as it was set.
    virtual void setWindowCaptionSuffix(const std::string& text) = 0;

    // Menu control arrays with gaps (`Menu`, `MOber`, `MExtra`, `Minfo`, `MTMaus`).
    virtual bool menuExists(std::string_view array, int index) const = 0;
    virtual std::string menuCaption(std::string_view array, int index) const = 0;
    virtual void setMenuCaption(std::string_view array, int index, const std::string& text) = 0;
    virtual bool menuEnabled(std::string_view array, int index) const = 0;
    virtual void setMenuEnabled(std::string_view array, int index, bool enabled) = 0;
    // The tick of a menu item. A click never ticks an item by itself; its command does.
    virtual bool menuChecked(std::string_view array, int index) const = 0;
    virtual void setMenuChecked(std::string_view array, int index, bool checked) = 0;
    // Pops up a menu at the mouse pointer: the format menu "MFormat" (index unused) or the
    // items under a menu-bar entry (array "Menu", its index). Returns once the chosen
    // command's handler has run or the menu was dismissed.
    virtual void popUpMenu(std::string_view array, int index) = 0;

    // The acquisition timer `AblaufTimer`.
    virtual bool timerEnabled() const = 0;
    virtual void setTimerEnabled(bool enabled) = 0;
    virtual int timerInterval() const = 0;
    virtual void setTimerInterval(int ms) = 0;
    // The same by its reason, as the acquisition speaks of it.
    TimerPace timerPace() const { return paceOf(timerInterval()); }
    void setTimerPace(TimerPace pace) { setTimerInterval(intervalOf(pace)); }
};

// None: only the text and the buttons.
enum class MsgIcon { None, Error, Question, Warning, Information };
enum class MsgButtons { Ok, YesNo };
enum class MsgAnswer { Ok, Yes, No };

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual MsgAnswer show(const std::string& title, const std::string& text, MsgIcon icon,
                           MsgButtons buttons = MsgButtons::Ok) = 0;
};

// What the window shows, kept in the core: the labels' captions, the title, the menus' captions
// and their enabled and ticked state, and the acquisition timer. The core reads them back from
// here, never from the window; a view (the Qt window) shows every change made here. Without a
// view it is the window of the tests and the replay tool.
class DisplayModel : public WindowControls {
public:
    std::string caption(std::string_view control) const override;
    void setCaption(std::string_view control, const std::string& text) override;
    void setAccessibleText(std::string_view control, const std::string& name, const std::string& description) override;
    std::string windowCaption() const override { return windowCaption_; }
    void setWindowCaption(const std::string& text) override;
    void setWindowCaptionSuffix(const std::string& text) override;
    const std::string& windowCaptionSuffix() const { return windowCaptionSuffix_; }
    bool menuExists(std::string_view array, int index) const override;
    std::string menuCaption(std::string_view array, int index) const override;
    void setMenuCaption(std::string_view array, int index, const std::string& text) override;
    bool menuEnabled(std::string_view array, int index) const override;
    void setMenuEnabled(std::string_view array, int index, bool enabled) override;
    bool menuChecked(std::string_view array, int index) const override;
    void setMenuChecked(std::string_view array, int index, bool checked) override;
    // Pops up on the view; without one it records the pop-up, then lets onPopUp choose a
    // command as the user would.
    void popUpMenu(std::string_view array, int index) override;
    bool timerEnabled() const override { return timerEnabled_; }
    void setTimerEnabled(bool enabled) override;
    int timerInterval() const override { return timerInterval_; }
    void setTimerInterval(int ms) override;

    // Creates a menu element (only created elements exist).
    void addMenu(std::string_view array, int index, const std::string& caption, bool enabled = true);

    // From now on every change is shown on `view` as well. First the model takes what the view
    // shows: the captions of `controls`, every item of the menu arrays, the title and the timer.
    void attachView(WindowControls& view, const std::vector<std::string>& controls);

    // Every pop-up as "array" or "array(index)", in order.
    std::vector<std::string> popUps;
    std::function<void(std::string_view array, int index)> onPopUp;

private:
    struct MenuItem {
        std::string caption;
        bool enabled = true;
        bool checked = false;
    };
    MenuItem* item(std::string_view array, int index);
    const MenuItem* item(std::string_view array, int index) const;
    std::map<std::string, std::string, std::less<>> captions_;
    std::map<std::pair<std::string, int>, MenuItem> menus_;
    std::string windowCaption_;
    std::string windowCaptionSuffix_;
    bool timerEnabled_ = false;
    int timerInterval_ = 100;
    WindowControls* view_ = nullptr;
};

// The name the tests and tools have long used for a model without a view.
using RecordingWindow = DisplayModel;

// Records every box and answers with a preset answer.
class RecordingMessageBoxes : public MessageBoxes {
public:
    struct Box {
        std::string title, text;
        MsgIcon icon;
    };
    MsgAnswer show(const std::string& title, const std::string& text, MsgIcon icon,
                   MsgButtons buttons) override {
        boxes.push_back({title, text, icon});
        if (onShow) onShow(boxes.back());
        return buttons == MsgButtons::YesNo ? answer : MsgAnswer::Ok;
    }
    std::vector<Box> boxes;
    MsgAnswer answer = MsgAnswer::No;
    void (*onShow)(const Box&) = nullptr;
};

}  // namespace skyvane
