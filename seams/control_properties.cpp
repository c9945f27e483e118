/*
 * Keeps each control's properties in a map keyed by name and checks new values against the
 * acceptance rules before storing or passing them on. Without a view, a setter stores the value,
 * appends a "control.Property=value" line to log and runs afterChange. With a view, the setter
 * forwards to the view, and if the view accepts, takeFromView rebuilds the control from what the
 * view now reports. attachView replaces the model's controls with the view's and installs a
 * listener, so changes the view makes by itself are read back too; assignment and destruction cut
 * that link.
 */
#include "seams/control_properties.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "base/twips.h"

namespace skyvane {

namespace {

// The largest extent a window system can give a widget (2^24 - 1 pixels), in twips.
constexpr double MaxTwips = 16777215.0 * TwipsPerPixel;

const char* numberName(NumberProperty property) {
    switch (property) {
        case NumberProperty::Left: return "Left";
        case NumberProperty::Top: return "Top";
        case NumberProperty::Width: return "Width";
        case NumberProperty::Height: return "Height";
        case NumberProperty::FontSize: return "FontSize";
        case NumberProperty::ScaleWidth: return "ScaleWidth";
        case NumberProperty::ScaleHeight: return "ScaleHeight";
    }
    return "?";
}

const char* flagName(FlagProperty property) {
    switch (property) {
        case FlagProperty::FontBold: return "FontBold";
        case FlagProperty::FontItalic: return "FontItalic";
        case FlagProperty::FontStrikethru: return "FontStrikethru";
        case FlagProperty::FontUnderline: return "FontUnderline";
        case FlagProperty::AutoSize: return "AutoSize";
        case FlagProperty::Visible: return "Visible";
        case FlagProperty::WordWrap: return "WordWrap";
    }
    return "?";
}

// %g gives the short form used in log entries: 9.75 stays "9.75" and 1200.0 becomes "1200", but
// values with more than six significant digits are rounded, so 16777215 is logged as
// "1.67772e+07".
std::string numberText(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", value);
    return buf;
}

}  // namespace

// Left and Top may be negative, but no farther than MaxTwips either way. Width and Height may be
// zero, and FontSize must be above zero. ScaleWidth and ScaleHeight are always refused, since they
// come from the outer size. NaN and infinities fail for every property.
bool acceptedNumber(NumberProperty property, double value) {
    if (!std::isfinite(value)) return false;
    switch (property) {
        case NumberProperty::Left:
        case NumberProperty::Top:
            return std::fabs(value) <= MaxTwips;
        case NumberProperty::Width:
        case NumberProperty::Height:
            return value >= 0 && value <= MaxTwips;
        case NumberProperty::FontSize:
            return value > 0 && value <= MaxFontPoints;
        case NumberProperty::ScaleWidth:
        case NumberProperty::ScaleHeight:
            return false;
    }
    return false;
}

// A colour passes either as a plain 24-bit value or as a system colour index from 0 to 0x18 with
// the high bit set: 0x80000005 passes, while 0x01000000 and 0x80000019 are refused.
bool acceptedColour(std::uint32_t value) {
    return value <= 0xFFFFFFu || (value >= 0x80000000u && value <= 0x80000018u);
}

bool acceptedBackStyle(int value) { return value == BackStyleTransparent || value == BackStyleOpaque; }

// Control characters below 0x20 are refused; bytes from 0x80 up pass, so a UTF-8 font name is
// accepted.
bool acceptedFontName(std::string_view name) {
    if (name.empty()) return false;
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 0x20) return false;
    }
    return true;
}

bool acceptedMousePointer(int value) { return value >= 0 && value <= 15; }

// operator[] reuses any entry of the same name, and the assignment from Control{} then wipes every
// property it had. The defaults that follow are Arial at 9.75 points, the four font flags off,
// Visible on, and black text (0) on white (0xFFFFFF).
ControlModel::Control& ControlModel::add(const std::string& name, ControlKind kind) {
    Control& c = controls_[name];
    c = Control{};
    c.kind = kind;
    c.fontName = "Arial";
    c.numbers[NumberProperty::FontSize] = 9.75;
    for (FlagProperty f : {FlagProperty::FontBold, FlagProperty::FontItalic, FlagProperty::FontStrikethru,
                           FlagProperty::FontUnderline})
        c.flags[f] = false;
    c.flags[FlagProperty::Visible] = true;
    c.colours[ColourProperty::ForeColor] = 0;
    c.colours[ColourProperty::BackColor] = 0xFFFFFF;
    return c;
}

namespace {

void placeAt(ControlModel::Control& c, double left, double top, double width, double height) {
    c.numbers[NumberProperty::Left] = left;
    c.numbers[NumberProperty::Top] = top;
    c.numbers[NumberProperty::Width] = width;
    c.numbers[NumberProperty::Height] = height;
}

}  // namespace

// TabIndex is the control's position in order_ and Tag its decimal text, so the third control
// added gets 2 and "2".
void ControlModel::inControlOrder(Control& c, const std::string& name) {
    c.tabIndex = static_cast<int>(order_.size());
    c.tag = std::to_string(c.tabIndex);
    order_.push_back(name);
}

// The window is not put in control order, so controlNames leaves it out and its tabIndex stays -1.
ControlModel::Control& ControlModel::addWindow(double left, double top, double width, double height) {
    Control& c = add(std::string(MainWindowName), ControlKind::Window);
    placeAt(c, left, top, width, height);
    return c;
}

ControlModel::Control& ControlModel::addLabel(const std::string& name, double left, double top,
                                                        double width, double height) {
    Control& c = add(name, ControlKind::Label);
    inControlOrder(c, name);
    placeAt(c, left, top, width, height);
    c.flags[FlagProperty::AutoSize] = false;
    c.flags[FlagProperty::WordWrap] = false;
    c.backStyle = BackStyleTransparent;
    c.alignment = TextAlignment::Left;
    return c;
}

ControlModel::Control& ControlModel::addPictureBox(const std::string& name, double left, double top,
                                                             double width, double height) {
    Control& c = add(name, ControlKind::PictureBox);
    inControlOrder(c, name);
    placeAt(c, left, top, width, height);
    c.flags[FlagProperty::AutoSize] = false;
    return c;
}

// map::at throws std::out_of_range for an unknown name, whereas the getters give nullopt.
ControlModel::Control& ControlModel::control(std::string_view name) { return controls_.at(std::string(name)); }

// Stores the frame as outer size less inner, which number subtracts again later. Width 9000 with
// scaleWidth 8880 gives a frame of 120, so once the window is widened to 9600, ScaleWidth reads
// 9480. Throws if addWindow has not run.
void ControlModel::setInnerSize(double scaleWidth, double scaleHeight) {
    const Control& window = controls_.at(std::string(MainWindowName));
    frameWidth_ = window.numbers.at(NumberProperty::Width) - scaleWidth;
    frameHeight_ = window.numbers.at(NumberProperty::Height) - scaleHeight;
}

const ControlModel::Control* ControlModel::find(std::string_view name) const {
    auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : &it->second;
}

ControlModel::Control* ControlModel::find(std::string_view name) {
    auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : &it->second;
}

ControlKind ControlModel::kind(std::string_view control) const {
    const Control* c = find(control);
    return c ? c->kind : ControlKind::None;
}

int ControlModel::tabIndexOf(std::string_view control) const {
    const Control* c = find(control);
    return c ? c->tabIndex : -1;
}

std::string ControlModel::tagOf(std::string_view control) const {
    const Control* c = find(control);
    return c ? c->tag : std::string();
}

// A stored value wins, which is how a model with a view returns the view's ScaleWidth and
// ScaleHeight. Without a view these are never stored, so they are worked out: the window's outer
// size less the frame, or a picture box's outer size; a label gets nullopt.
std::optional<double> ControlModel::number(std::string_view control, NumberProperty property) const {
    const Control* c = find(control);
    if (!c) return std::nullopt;
    if (const auto stored = c->numbers.find(property); stored != c->numbers.end()) return stored->second;
    if (property == NumberProperty::ScaleWidth || property == NumberProperty::ScaleHeight) {
        const bool across = property == NumberProperty::ScaleWidth;
        const auto outer = c->numbers.find(across ? NumberProperty::Width : NumberProperty::Height);
        if (c->kind == ControlKind::Window) return outer->second - (across ? frameWidth_ : frameHeight_);
        if (c->kind == ControlKind::PictureBox) return outer->second;
    }
    return std::nullopt;
}

// Only a property the control already holds can be set, so a label never gains a ScaleWidth. With
// a view, the view decides and the model keeps what it reads back. Without one, setting Left to
// 1200 on Anzeige_Tacho logs "Anzeige_Tacho.Left=1200".
bool ControlModel::setNumber(std::string_view control, NumberProperty property, double value) {
    Control* c = find(control);
    if (!c || !c->numbers.count(property) || !acceptedNumber(property, value)) return false;
    if (view_ != nullptr) return shown(control, view_->setNumber(control, property, value));
    c->numbers[property] = value;
    changed(control, std::string(control) + "." + numberName(property) + "=" + numberText(value));
    return true;
}

std::optional<bool> ControlModel::flag(std::string_view control, FlagProperty property) const {
    const Control* c = find(control);
    if (!c) return std::nullopt;
    auto it = c->flags.find(property);
    if (it == c->flags.end()) return std::nullopt;
    return it->second;
}

bool ControlModel::setFlag(std::string_view control, FlagProperty property, bool on) {
    Control* c = find(control);
    if (!c || !c->flags.count(property)) return false;
    if (view_ != nullptr) return shown(control, view_->setFlag(control, property, on));
    c->flags[property] = on;
    changed(control, std::string(control) + "." + flagName(property) + "=" + (on ? "1" : "0"));
    return true;
}

std::optional<std::uint32_t> ControlModel::colour(std::string_view control, ColourProperty property) const {
    const Control* c = find(control);
    if (!c) return std::nullopt;
    auto it = c->colours.find(property);
    if (it == c->colours.end()) return std::nullopt;
    return it->second;
}

bool ControlModel::setColour(std::string_view control, ColourProperty property, std::uint32_t value) {
    Control* c = find(control);
    if (!c || !c->colours.count(property) || !acceptedColour(value)) return false;
    if (view_ != nullptr) return shown(control, view_->setColour(control, property, value));
    c->colours[property] = value;
    // The colour is logged in decimal, so white appears as 16777215.
    changed(control, std::string(control) + (property == ColourProperty::ForeColor ? ".ForeColor=" : ".BackColor=") +
                         std::to_string(value));
    return true;
}

std::optional<std::string> ControlModel::fontName(std::string_view control) const {
    const Control* c = find(control);
    return c ? c->fontName : std::nullopt;
}

bool ControlModel::setFontName(std::string_view control, const std::string& name) {
    Control* c = find(control);
    // A control holding no font name, as a view may report for one, cannot be given one here.
    if (!c || !c->fontName || !acceptedFontName(name)) return false;
    if (view_ != nullptr) return shown(control, view_->setFontName(control, name));
    c->fontName = name;
    changed(control, std::string(control) + ".FontName=" + name);
    return true;
}

std::optional<int> ControlModel::backStyle(std::string_view control) const {
    const Control* c = find(control);
    return c ? c->backStyle : std::nullopt;
}

bool ControlModel::setBackStyle(std::string_view control, int style) {
    Control* c = find(control);
    // Only addLabel sets backStyle, so without a view only labels pass this check.
    if (!c || !c->backStyle || !acceptedBackStyle(style)) return false;
    if (view_ != nullptr) return shown(control, view_->setBackStyle(control, style));
    c->backStyle = style;
    changed(control, std::string(control) + ".BackStyle=" + std::to_string(style));
    return true;
}

std::optional<TextAlignment> ControlModel::alignment(std::string_view control) const {
    const Control* c = find(control);
    return c ? c->alignment : std::nullopt;
}

// Every control has a pointer shape, 0 unless set, so only an unknown name gives nullopt.
std::optional<int> ControlModel::mousePointer(std::string_view control) const {
    const Control* c = find(control);
    return c ? std::optional<int>(c->mousePointer) : std::nullopt;
}

// There is no check for the property: any existing control, the window included, takes a pointer
// from 0 to 15.
bool ControlModel::setMousePointer(std::string_view control, int pointer) {
    Control* c = find(control);
    if (!c || !acceptedMousePointer(pointer)) return false;
    if (view_ != nullptr) return shown(control, view_->setMousePointer(control, pointer));
    c->mousePointer = pointer;
    changed(control, std::string(control) + ".MousePointer=" + std::to_string(pointer));
    return true;
}

// With a view, the window's state and properties are read back afterwards. Without one, the state
// is logged as a number (Maximized gives "GPSWindow.WindowState=2") and afterChange does not run.
void ControlModel::setMainWindowState(WindowState state) {
    if (view_ != nullptr) {
        view_->setMainWindowState(state);
        takeFromView(MainWindowName);
        return;
    }
    state_ = state;
    log.push_back("GPSWindow.WindowState=" + std::to_string(static_cast<int>(state)));
}

// view_ and listener_ keep their defaults, so the copy is detached. afterChange is copied as it
// stands, with whatever its callback captured.
ControlModel::ControlModel(const ControlModel& other)
    : afterChange(other.afterChange),
      log(other.log),
      controls_(other.controls_),
      order_(other.order_),
      state_(other.state_),
      frameWidth_(other.frameWidth_),
      frameHeight_(other.frameHeight_) {}

ControlModel& ControlModel::operator=(const ControlModel& other) {
    if (this == &other) return *this;
    // The old view's listener is cleared before view_ is dropped, so the view no longer calls into
    // this model.
    if (view_ != nullptr) view_->setChangeListener(nullptr);
    view_ = nullptr;
    listener_ = nullptr;
    afterChange = other.afterChange;
    log = other.log;
    controls_ = other.controls_;
    order_ = other.order_;
    state_ = other.state_;
    frameWidth_ = other.frameWidth_;
    frameHeight_ = other.frameHeight_;
    return *this;
}

ControlModel::~ControlModel() {
    // Clears the view's listener so the view cannot call takeFromView on a destroyed model.
    if (view_ != nullptr) view_->setChangeListener(nullptr);
}

// afterChange gets the stored control by reference and may alter it, as rounding would, but those
// alterations are not logged. find cannot fail here, because every caller has already found the
// control.
void ControlModel::changed(std::string_view control, std::string entry) {
    log.push_back(std::move(entry));
    if (afterChange) afterChange(control, *find(control));
}

bool ControlModel::shown(std::string_view control, bool accepted) {
    if (accepted) takeFromView(control);
    return accepted;
}

// The old controls are dropped first. view_ is set before reading because takeFromView does
// nothing without it, and the listener goes in last, once every control has been read. The window
// is taken only if the view reports it as a Window, and it never joins order_.
void ControlModel::attachView(ControlProperties& view) {
    if (view_ != nullptr) view_->setChangeListener(nullptr);
    view_ = nullptr;
    controls_.clear();
    order_.clear();
    const auto take = [&](const std::string& name) {
        Control& c = controls_[name];
        c.kind = view.kind(name);
        c.tabIndex = view.tabIndexOf(name);
        c.tag = view.tagOf(name);
    };
    if (view.kind(MainWindowName) == ControlKind::Window) take(std::string(MainWindowName));
    for (const std::string& name : view.controlNames()) {
        take(name);
        order_.push_back(name);
    }
    view_ = &view;
    for (const auto& [name, c] : controls_) takeFromView(name);
    view.setChangeListener([this](std::string_view control) { takeFromView(control); });
}

// Properties the view no longer reports are dropped, since now starts empty; kind, TabIndex and
// Tag are kept from attach time.
void ControlModel::takeFromView(std::string_view control) {
    Control* c = view_ != nullptr ? find(control) : nullptr;
    if (c == nullptr) return;
    const ControlProperties& view = *view_;
    // Read into a copy first: reading may let the view lay itself out.
    Control now;
    now.kind = c->kind;
    now.tabIndex = c->tabIndex;
    now.tag = c->tag;
    for (NumberProperty p : {NumberProperty::Left, NumberProperty::Top, NumberProperty::Width, NumberProperty::Height,
                             NumberProperty::FontSize, NumberProperty::ScaleWidth, NumberProperty::ScaleHeight})
        if (const auto value = view.number(control, p)) now.numbers[p] = *value;
    for (FlagProperty p : {FlagProperty::FontBold, FlagProperty::FontItalic, FlagProperty::FontStrikethru,
                           FlagProperty::FontUnderline, FlagProperty::AutoSize, FlagProperty::Visible,
                           FlagProperty::WordWrap})
        if (const auto value = view.flag(control, p)) now.flags[p] = *value;
    for (ColourProperty p : {ColourProperty::ForeColor, ColourProperty::BackColor})
        if (const auto value = view.colour(control, p)) now.colours[p] = *value;
    now.fontName = view.fontName(control);
    now.backStyle = view.backStyle(control);
    now.alignment = view.alignment(control);
    now.mousePointer = view.mousePointer(control).value_or(0);
    *find(control) = std::move(now);
    if (control == MainWindowName) state_ = view.mainWindowState();
    // Passing the change on lets a model that shows this one as its view read it back as well.
    if (listener_) listener_(control);
}

void ControlModel::setChangeListener(std::function<void(std::string_view control)> changed) {
    listener_ = std::move(changed);
}

void ControlModel::reportChange(std::string_view control) {
    if (listener_) listener_(control);
}

}  // namespace skyvane
