#include "seams/control_properties.h"

#include <cmath>
#include <cstdio>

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

std::string numberText(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", value);
    return buf;
}

}  // namespace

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

bool acceptedColour(std::uint32_t value) {
    return value <= 0xFFFFFFu || (value >= 0x80000000u && value <= 0x80000018u);
}

bool acceptedBackStyle(int value) { return value == BackStyleTransparent || value == BackStyleOpaque; }

bool acceptedFontName(std::string_view name) {
    if (name.empty()) return false;
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 0x20) return false;
    }
    return true;
}

bool acceptedMousePointer(int value) { return value >= 0 && value <= 15; }

RecordingControls::Control& RecordingControls::add(const std::string& name, ControlKind kind) {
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

void placeAt(RecordingControls::Control& c, double left, double top, double width, double height) {
    c.numbers[NumberProperty::Left] = left;
    c.numbers[NumberProperty::Top] = top;
    c.numbers[NumberProperty::Width] = width;
    c.numbers[NumberProperty::Height] = height;
}

}  // namespace

void RecordingControls::inControlOrder(Control& c, const std::string& name) {
    c.tabIndex = static_cast<int>(order_.size());
    c.tag = std::to_string(c.tabIndex);
    order_.push_back(name);
}

RecordingControls::Control& RecordingControls::addWindow(double left, double top, double width, double height) {
    Control& c = add(std::string(MainWindowName), ControlKind::Window);
    placeAt(c, left, top, width, height);
    return c;
}

RecordingControls::Control& RecordingControls::addLabel(const std::string& name, double left, double top,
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

RecordingControls::Control& RecordingControls::addPictureBox(const std::string& name, double left, double top,
                                                             double width, double height) {
    Control& c = add(name, ControlKind::PictureBox);
    inControlOrder(c, name);
    placeAt(c, left, top, width, height);
    c.flags[FlagProperty::AutoSize] = false;
    return c;
}

RecordingControls::Control& RecordingControls::control(std::string_view name) { return controls_.at(std::string(name)); }

void RecordingControls::setInnerSize(double scaleWidth, double scaleHeight) {
    const Control& window = controls_.at(std::string(MainWindowName));
    frameWidth_ = window.numbers.at(NumberProperty::Width) - scaleWidth;
    frameHeight_ = window.numbers.at(NumberProperty::Height) - scaleHeight;
}

const RecordingControls::Control* RecordingControls::find(std::string_view name) const {
    auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : &it->second;
}

RecordingControls::Control* RecordingControls::find(std::string_view name) {
    auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : &it->second;
}

ControlKind RecordingControls::kind(std::string_view control) const {
    const Control* c = find(control);
    return c ? c->kind : ControlKind::None;
}

int RecordingControls::tabIndexOf(std::string_view control) const {
    const Control* c = find(control);
    return c ? c->tabIndex : -1;
}

std::string RecordingControls::tagOf(std::string_view control) const {
    const Control* c = find(control);
    return c ? c->tag : std::string();
}

std::optional<double> RecordingControls::number(std::string_view control, NumberProperty property) const {
    const Control* c = find(control);
    if (!c) return std::nullopt;
    if (property == NumberProperty::ScaleWidth || property == NumberProperty::ScaleHeight) {
        const bool across = property == NumberProperty::ScaleWidth;
        const auto outer = c->numbers.find(across ? NumberProperty::Width : NumberProperty::Height);
        if (c->kind == ControlKind::Window) return outer->second - (across ? frameWidth_ : frameHeight_);
        if (c->kind == ControlKind::PictureBox) return outer->second;
        return std::nullopt;
    }
    auto it = c->numbers.find(property);
    if (it == c->numbers.end()) return std::nullopt;
    return it->second;
}

bool RecordingControls::setNumber(std::string_view control, NumberProperty property, double value) {
    Control* c = find(control);
    if (!c || !c->numbers.count(property) || !acceptedNumber(property, value)) return false;
    c->numbers[property] = value;
    log.push_back(std::string(control) + "." + numberName(property) + "=" + numberText(value));
    return true;
}

std::optional<bool> RecordingControls::flag(std::string_view control, FlagProperty property) const {
    const Control* c = find(control);
    if (!c) return std::nullopt;
    auto it = c->flags.find(property);
    if (it == c->flags.end()) return std::nullopt;
    return it->second;
}

bool RecordingControls::setFlag(std::string_view control, FlagProperty property, bool on) {
    Control* c = find(control);
    if (!c || !c->flags.count(property)) return false;
    c->flags[property] = on;
    log.push_back(std::string(control) + "." + flagName(property) + "=" + (on ? "1" : "0"));
    return true;
}

std::optional<std::uint32_t> RecordingControls::colour(std::string_view control, ColourProperty property) const {
    const Control* c = find(control);
    if (!c) return std::nullopt;
    auto it = c->colours.find(property);
    if (it == c->colours.end()) return std::nullopt;
    return it->second;
}

bool RecordingControls::setColour(std::string_view control, ColourProperty property, std::uint32_t value) {
    Control* c = find(control);
    if (!c || !c->colours.count(property) || !acceptedColour(value)) return false;
    c->colours[property] = value;
    log.push_back(std::string(control) + (property == ColourProperty::ForeColor ? ".ForeColor=" : ".BackColor=") +
                  std::to_string(value));
    return true;
}

std::optional<std::string> RecordingControls::fontName(std::string_view control) const {
    const Control* c = find(control);
    return c ? c->fontName : std::nullopt;
}

bool RecordingControls::setFontName(std::string_view control, const std::string& name) {
    Control* c = find(control);
    if (!c || !c->fontName || !acceptedFontName(name)) return false;
    c->fontName = name;
    log.push_back(std::string(control) + ".FontName=" + name);
    return true;
}

std::optional<int> RecordingControls::backStyle(std::string_view control) const {
    const Control* c = find(control);
    return c ? c->backStyle : std::nullopt;
}

bool RecordingControls::setBackStyle(std::string_view control, int style) {
    Control* c = find(control);
    if (!c || !c->backStyle || !acceptedBackStyle(style)) return false;
    c->backStyle = style;
    log.push_back(std::string(control) + ".BackStyle=" + std::to_string(style));
    return true;
}

std::optional<TextAlignment> RecordingControls::alignment(std::string_view control) const {
    const Control* c = find(control);
    return c ? c->alignment : std::nullopt;
}

std::optional<int> RecordingControls::mousePointer(std::string_view control) const {
    const Control* c = find(control);
    return c ? std::optional<int>(c->mousePointer) : std::nullopt;
}

bool RecordingControls::setMousePointer(std::string_view control, int pointer) {
    Control* c = find(control);
    if (!c || !acceptedMousePointer(pointer)) return false;
    c->mousePointer = pointer;
    log.push_back(std::string(control) + ".MousePointer=" + std::to_string(pointer));
    return true;
}

void RecordingControls::setMainWindowState(WindowState state) {
    state_ = state;
    log.push_back("GPSWindow.WindowState=" + std::to_string(static_cast<int>(state)));
}

}  // namespace skyvane
