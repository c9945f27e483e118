#pragma once
// The window's controls and the window itself as their properties see them, by design name:
// what the stored settings, the proportions, the layout and the format menu read and change.
// The core works on a ControlModel, which the Qt window shows; tests use the model alone
// (RecordingControls).
//
// A getter gives nullopt when there is no control of that name or it lacks the property (a
// picture box has no BackStyle, the window no AutoSize). A setter returns false and changes
// nothing then, or when the property refuses the value (a negative width, a colour that is no
// colour, an empty font name); each caller treats that as a step that failed and goes on.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "seams/control_names.h"

namespace skyvane {

// The window's own name, under which its properties are reached like a control's.
inline constexpr std::string_view MainWindowName = ctl::GPSWindow;

enum class ControlKind { None, Window, Label, PictureBox };

// Twips. Left and Top of a control are relative to what it lies on (the window's inner area,
// or the instrument box that holds it); the window's are its place on the desktop. The
// window's Width and Height are its outer size, ScaleWidth and ScaleHeight its inner area
// under the menu bar (also a picture box's inner size). ScaleWidth and ScaleHeight cannot be
// set. FontSize is in points.
enum class NumberProperty { Left, Top, Width, Height, FontSize, ScaleWidth, ScaleHeight };

enum class FlagProperty { FontBold, FontItalic, FontStrikethru, FontUnderline, AutoSize, Visible, WordWrap };

// Colour values: red + 256 * green + 65536 * blue; with the high bit set, a system colour by
// its index (0x80000000 to 0x80000018).
enum class ColourProperty { ForeColor, BackColor };

// A label's BackStyle.
inline constexpr int BackStyleTransparent = 0;
inline constexpr int BackStyleOpaque = 1;

enum class TextAlignment { Left, Right, Centre };

enum class WindowState : int { Normal = 0, Minimized = 1, Maximized = 2 };

// What every implementation accepts.
bool acceptedNumber(NumberProperty property, double value);
bool acceptedColour(std::uint32_t value);
bool acceptedBackStyle(int value);
bool acceptedFontName(std::string_view name);
bool acceptedMousePointer(int value);

class ControlProperties {
public:
    virtual ~ControlProperties() = default;

    // The window's labels and picture boxes in the window's control order (the window itself
    // is not among them).
    virtual std::vector<std::string> controlNames() const = 0;
    virtual ControlKind kind(std::string_view control) const = 0;
    // The control's row in the layout tables (-1 for none) and its Tag.
    virtual int tabIndexOf(std::string_view control) const = 0;
    virtual std::string tagOf(std::string_view control) const = 0;

    virtual std::optional<double> number(std::string_view control, NumberProperty property) const = 0;
    virtual bool setNumber(std::string_view control, NumberProperty property, double value) = 0;
    virtual std::optional<bool> flag(std::string_view control, FlagProperty property) const = 0;
    virtual bool setFlag(std::string_view control, FlagProperty property, bool on) = 0;
    virtual std::optional<std::uint32_t> colour(std::string_view control, ColourProperty property) const = 0;
    virtual bool setColour(std::string_view control, ColourProperty property, std::uint32_t value) = 0;
    virtual std::optional<std::string> fontName(std::string_view control) const = 0;
    virtual bool setFontName(std::string_view control, const std::string& name) = 0;
    // Labels only.
    virtual std::optional<int> backStyle(std::string_view control) const = 0;
    virtual bool setBackStyle(std::string_view control, int style) = 0;
    virtual std::optional<TextAlignment> alignment(std::string_view control) const = 0;
    // The mouse pointer shape of a control or the window: 0 the arrow, 8 the diagonal sizing
    // arrow, 15 the four-way move arrow. The shape also tells a drag in progress (15 moving,
    // 8 resizing, 0 none), so it is kept exactly as set.
    virtual std::optional<int> mousePointer(std::string_view control) const = 0;
    virtual bool setMousePointer(std::string_view control, int pointer) = 0;

    // The window's state.
    virtual WindowState mainWindowState() const = 0;
    virtual void setMainWindowState(WindowState state) = 0;

    // A view calls `changed` whenever a control's properties change without being set through
    // this interface (the user moves the window, a label fits itself to a new caption), so that
    // a model showing it can read them again. Only one listener; nullptr for none.
    virtual void setChangeListener(std::function<void(std::string_view control)> changed) { (void)changed; }
};

// The controls' properties kept in the core: the core reads them here, never from the window.
// With a view attached (the Qt window), every change is shown on the view and the model keeps
// what the view then holds; a change the view reports is read back. Without a view it is the
// window of the tests: controls and properties in memory, every change logged.
// A control has exactly the properties it was given; the kinds' usual sets come with
// addWindow, addLabel and addPictureBox.
class ControlModel final : public ControlProperties {
public:
    struct Control {
        ControlKind kind = ControlKind::None;
        int tabIndex = -1;
        std::string tag;
        std::map<NumberProperty, double> numbers;
        std::map<FlagProperty, bool> flags;
        std::map<ColourProperty, std::uint32_t> colours;
        std::optional<std::string> fontName;
        std::optional<int> backStyle;
        std::optional<TextAlignment> alignment;
        int mousePointer = 0;
        bool operator==(const Control&) const = default;
    };

    ControlModel() = default;
    // A copy holds the same controls and properties, without the view and the listener.
    ControlModel(const ControlModel& other);
    ControlModel& operator=(const ControlModel& other);
    ~ControlModel() override;

    // Left, Top, Width, Height as given. The window's inner area is its size less a fixed
    // frame (none until setInnerSize says how large the inner area is now); a picture box's
    // inner size is its size.
    Control& addWindow(double left, double top, double width, double height);
    Control& addLabel(const std::string& name, double left, double top, double width, double height);
    Control& addPictureBox(const std::string& name, double left, double top, double width, double height);
    Control& control(std::string_view name);
    void setInnerSize(double scaleWidth, double scaleHeight);

    // From now on every change goes to `view`, which must outlive the model. First the model
    // takes the view's controls with all their properties (ScaleWidth and ScaleHeight as the
    // view has them), and the window's state; the controls it held before are gone.
    void attachView(ControlProperties& view);

    std::vector<std::string> controlNames() const override { return order_; }
    ControlKind kind(std::string_view control) const override;
    int tabIndexOf(std::string_view control) const override;
    std::string tagOf(std::string_view control) const override;
    std::optional<double> number(std::string_view control, NumberProperty property) const override;
    bool setNumber(std::string_view control, NumberProperty property, double value) override;
    std::optional<bool> flag(std::string_view control, FlagProperty property) const override;
    bool setFlag(std::string_view control, FlagProperty property, bool on) override;
    std::optional<std::uint32_t> colour(std::string_view control, ColourProperty property) const override;
    bool setColour(std::string_view control, ColourProperty property, std::uint32_t value) override;
    std::optional<std::string> fontName(std::string_view control) const override;
    bool setFontName(std::string_view control, const std::string& name) override;
    std::optional<int> backStyle(std::string_view control) const override;
    bool setBackStyle(std::string_view control, int style) override;
    std::optional<TextAlignment> alignment(std::string_view control) const override;
    std::optional<int> mousePointer(std::string_view control) const override;
    bool setMousePointer(std::string_view control, int pointer) override;
    WindowState mainWindowState() const override { return state_; }
    void setMainWindowState(WindowState state) override;

    // As the view of another model: the listener hears of reportChange and of every change
    // this model reads back from a view of its own.
    void setChangeListener(std::function<void(std::string_view control)> changed) override;
    // Tells the listener that `control` changed by itself (after a test changed control(name)).
    void reportChange(std::string_view control);
    // Without a view: runs after each accepted change, as a window follows one up with changes
    // of its own (rounding to whole pixels, a label fitting its new font).
    std::function<void(std::string_view control, Control& changed)> afterChange;

    // Without a view, every accepted change as "control.Property=value", in order. With one,
    // the view shows the changes and nothing is logged here.
    std::vector<std::string> log;

private:
    // The next TabIndex and Tag, as the window numbers its controls.
    void inControlOrder(Control& c, const std::string& name);
    const Control* find(std::string_view name) const;
    Control* find(std::string_view name);
    Control& add(const std::string& name, ControlKind kind);
    // Without a view: the accepted change logged and followed up.
    void changed(std::string_view control, std::string entry);
    // With a view: what the view made of a change it accepted, read back.
    bool shown(std::string_view control, bool accepted);
    // The control's properties as the view has them now.
    void takeFromView(std::string_view control);

    std::map<std::string, Control, std::less<>> controls_;
    std::vector<std::string> order_;
    WindowState state_ = WindowState::Normal;
    double frameWidth_ = 0;
    double frameHeight_ = 0;
    ControlProperties* view_ = nullptr;
    std::function<void(std::string_view control)> listener_;
};

// The name the tests have long used for a model without a view.
using RecordingControls = ControlModel;

}  // namespace skyvane
