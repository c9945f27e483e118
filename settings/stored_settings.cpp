/*
 * Saves and restores the layout of the main window and its participating controls under
 * HKEY_CURRENT_USER, with one key for each control below Software\Skyvane. RegEinlesen reads each
 * stored property as text, using the control's present value as the default, and applies it to the
 * control. It then corrects the main window's size for frame and caption sizes that changed since
 * the save, and moves the window onto the desktop. EndeSpeichern writes the same properties inside
 * one RegistryBatch, or deletes each key when the layout is not to be kept, and then records
 * values for the whole program. Numbers travel as texts that use the locale's decimal separator,
 * converted by localeNumberText and localeNumber.
 */
#include "settings/stored_settings.h"

#include <cmath>
#include <cstdio>

#include "base/text.h"
#include "base/values.h"
#include "layout/proportions.h"
#include "settings/registry.h"

namespace skyvane {

namespace {

// Each property is FontName or BackStyle, which are handled directly, or belongs to exactly one of
// the number, flag and colour families mapped below.
enum class Stored {
    FontName, FontSize, FontBold, FontItalic, FontStrikethru, FontUnderline, ForeColor, BackColor, BackStyle,
    AutoSize, PosTop, PosLeft, WinWidth, WinHeight,
};

// Pairs a registry value name with the property stored under it.
struct StoredValue {
    std::string_view name;
    Stored property;
};

constexpr StoredValue FontNameValue{"FontName", Stored::FontName};
constexpr StoredValue FontSizeValue{"FontSize", Stored::FontSize};
constexpr StoredValue FontBoldValue{"FontBold", Stored::FontBold};
constexpr StoredValue FontItalicValue{"FontItalic", Stored::FontItalic};
constexpr StoredValue FontStrikethruValue{"FontStrikethru", Stored::FontStrikethru};
constexpr StoredValue FontUnderlineValue{"FontUnderline", Stored::FontUnderline};
constexpr StoredValue ForeColorValue{"ForeColor", Stored::ForeColor};
constexpr StoredValue BackColorValue{"BackColor", Stored::BackColor};
constexpr StoredValue BackStyleValue{"BackStyle", Stored::BackStyle};
constexpr StoredValue AutoSizeValue{"AutoSize", Stored::AutoSize};
constexpr StoredValue PosTopValue{"PosTop", Stored::PosTop};
constexpr StoredValue PosLeftValue{"PosLeft", Stored::PosLeft};
constexpr StoredValue WinWidthValue{"WinWidth", Stored::WinWidth};
constexpr StoredValue WinHeightValue{"WinHeight", Stored::WinHeight};

// The style is read before the colour, so an opaque label shows the colour read for it.
constexpr StoredValue ReadOrder[] = {
    FontNameValue, FontSizeValue, FontBoldValue, FontItalicValue, FontStrikethruValue, FontUnderlineValue,
    ForeColorValue, BackStyleValue, BackColorValue, AutoSizeValue, PosTopValue, PosLeftValue,
    WinWidthValue, WinHeightValue,
};
// The same set as ReadOrder, but with BackColor before BackStyle; values are written in this
// order.
constexpr StoredValue WriteOrder[] = {
    FontNameValue, FontSizeValue, FontBoldValue, FontItalicValue, FontStrikethruValue, FontUnderlineValue,
    ForeColorValue, BackColorValue, BackStyleValue, AutoSizeValue, PosTopValue, PosLeftValue,
    WinWidthValue, WinHeightValue,
};

// Properties kept in single precision.
constexpr int SingleDigits = 7;

// Flags are written as -1 and 0, which flagFrom reads back as true and false.
std::string flagText(bool on) { return on ? "-1" : "0"; }

// Colours are stored as 32-bit signed numbers, so a system colour reads negative.
std::string colourText(std::uint32_t value) { return std::to_string(static_cast<std::int32_t>(value)); }

// Only the five size and position properties map to a number; every other property gives nullopt,
// so presentText and applyText go on to the next family.
std::optional<NumberProperty> numberOf(Stored property) {
    switch (property) {
        case Stored::FontSize: return NumberProperty::FontSize;
        case Stored::PosTop: return NumberProperty::Top;
        case Stored::PosLeft: return NumberProperty::Left;
        case Stored::WinWidth: return NumberProperty::Width;
        case Stored::WinHeight: return NumberProperty::Height;
        default: return std::nullopt;
    }
}

std::optional<FlagProperty> flagOf(Stored property) {
    switch (property) {
        case Stored::FontBold: return FlagProperty::FontBold;
        case Stored::FontItalic: return FlagProperty::FontItalic;
        case Stored::FontStrikethru: return FlagProperty::FontStrikethru;
        case Stored::FontUnderline: return FlagProperty::FontUnderline;
        case Stored::AutoSize: return FlagProperty::AutoSize;
        default: return std::nullopt;
    }
}

std::optional<ColourProperty> colourOf(Stored property) {
    switch (property) {
        case Stored::ForeColor: return ColourProperty::ForeColor;
        case Stored::BackColor: return ColourProperty::BackColor;
        default: return std::nullopt;
    }
}

// The property's present value in its stored form; nullopt when the control lacks it.
std::optional<std::string> presentText(const ControlProperties& window, std::string_view control, Stored property) {
    // The font name is stored as it is; BackStyle is stored as its integer in decimal.
    if (property == Stored::FontName) return window.fontName(control);
    if (property == Stored::BackStyle) {
        const auto style = window.backStyle(control);
        return style ? std::optional<std::string>(std::to_string(*style)) : std::nullopt;
    }
    if (const auto number = numberOf(property)) {
        const auto value = window.number(control, *number);
        // With 7 significant digits, 1234.5678 is stored as "1234.568".
        return value ? std::optional<std::string>(localeNumberText(*value, SingleDigits)) : std::nullopt;
    }
    if (const auto flag = flagOf(property)) {
        const auto on = window.flag(control, *flag);
        return on ? std::optional<std::string>(flagText(*on)) : std::nullopt;
    }
    if (const auto colour = colourOf(property)) {
        const auto value = window.colour(control, *colour);
        return value ? std::optional<std::string>(colourText(*value)) : std::nullopt;
    }
    return std::nullopt;
}

// Compares ASCII only: just A to Z are folded, so accented Windows-1252 letters must match byte
// for byte.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}


// After trimming, "True" and "False" are accepted in any case; otherwise any locale number is
// accepted, and only zero reads as false, so "-1" and "2" both read as true.
std::optional<bool> flagFrom(std::string_view text) {
    const std::string_view t = trimmed(text);
    if (equalsIgnoringCase(t, "True")) return true;
    if (equalsIgnoringCase(t, "False")) return false;
    const auto number = localeNumber(t);
    if (!number) return std::nullopt;
    return *number != 0;
}

// Accepts both the signed form that colourText writes and unsigned values up to 4294967295. A
// negative value is wrapped by adding 2^32, so -1 gives 0xFFFFFFFF and -2147483648 gives
// 0x80000000.
std::optional<std::uint32_t> colourFrom(std::string_view text) {
    const auto number = localeNumber(text);
    if (!number) return std::nullopt;
    const double whole = std::nearbyint(*number);
    if (whole < -2147483648.0 || whole > 4294967295.0) return std::nullopt;
    const auto value = static_cast<long long>(whole);
    return static_cast<std::uint32_t>(value < 0 ? value + 0x100000000LL : value);
}

// Gives the property the stored text; false when the text does not fit it.
bool applyText(ControlProperties& window, std::string_view control, Stored property, const std::string& text) {
    if (property == Stored::FontName) return window.setFontName(control, text);
    if (property == Stored::BackStyle) {
        const auto number = localeNumber(text);
        // Only whole numbers up to 1e9 in magnitude pass, so the int cast cannot overflow; 1 is
        // applied and 1.5 is refused.
        if (!number || std::nearbyint(*number) != *number || std::fabs(*number) > 1e9) return false;
        return window.setBackStyle(control, static_cast<int>(*number));
    }
    if (const auto numberProperty = numberOf(property)) {
        const auto number = localeNumber(text);
        // A text that is not a number fails without calling the setter; otherwise the setter's own
        // result decides.
        return number && window.setNumber(control, *numberProperty, *number);
    }
    if (const auto flag = flagOf(property)) {
        const auto on = flagFrom(text);
        return on && window.setFlag(control, *flag, *on);
    }
    if (const auto colour = colourOf(property)) {
        const auto value = colourFrom(text);
        return value && window.setColour(control, *colour, *value);
    }
    return false;
}

// The stored number, or the present one when none is stored; nullopt when neither reads.
std::optional<double> storedNumber(const ControlProperties& window, std::string_view key, std::string_view valueName,
                                   NumberProperty property) {
    // Always the main window's present value: it is the default given to the read, and when the
    // window lacks the property, nothing is read at all.
    const auto present = window.number(MainWindowName, property);
    if (!present) return std::nullopt;
    return localeNumber(ReadRegString(HKEY_CURRENT_USER, key, valueName, localeNumberText(*present, SingleDigits)));
}

// Adds the frame difference on both sides and the caption difference once, to the height only. For
// example, a stored width of 9000 with frames 15 wider than when saved gives 9030. A stored size
// that is zero or negative is ignored.
void readWindowSize(ControlProperties& window, std::string_view key, double frameDifference,
                    double captionDifference) {
    const auto height = storedNumber(window, key, WinHeightValue.name, NumberProperty::Height);
    const auto width = storedNumber(window, key, WinWidthValue.name, NumberProperty::Width);
    if (width && *width > 0) window.setNumber(MainWindowName, NumberProperty::Width, *width + 2 * frameDifference);
    if (height && *height > 0)
        window.setNumber(MainWindowName, NumberProperty::Height, *height + 2 * frameDifference + captionDifference);
}

// A window whose corner is off the desktop, or that shows less than 500 twips of itself at
// its left or top edge, is moved to the desktop's right or bottom edge.
void fitOnDesktop(ControlProperties& window, const MonitorArea& desktop) {
    // With a desktop width of 19200 and a window width of 6000, a left of 18800 gives 18800 + 500
    // > 19200, so the window moves to left 13200.
    const auto left = window.number(MainWindowName, NumberProperty::Left);
    const auto width = window.number(MainWindowName, NumberProperty::Width);
    // A desktop of no size (no screen known) says nothing about where the window belongs.
    if (left && width && desktop.Width > 0 && (*left + 500 > desktop.Width || *left + *width < 500))
        window.setNumber(MainWindowName, NumberProperty::Left, desktop.Width - *width);
    const auto top = window.number(MainWindowName, NumberProperty::Top);
    const auto height = window.number(MainWindowName, NumberProperty::Height);
    if (top && height && desktop.Height > 0 && (*top + 500 > desktop.Height || *top + *height < 500))
        window.setNumber(MainWindowName, NumberProperty::Top, desktop.Height - *height);
}

}  // namespace

// A control named "Label1" gets the key Software\Skyvane\Label1.
std::string controlKey(std::string_view control) { return "Software\\Skyvane\\" + std::string(control); }

std::vector<std::string> participatingControls(const ControlProperties& window) {
    // The main window comes first, followed by each control that takesPart accepts, in
    // controlNames order.
    std::vector<std::string> names{std::string(MainWindowName)};
    for (const std::string& name : window.controlNames()) {
        if (takesPart(window, name)) names.push_back(name);
    }
    return names;
}

std::string localeNumberText(double value, int significantDigits) {
    char buf[64];
    // Negative zero is passed as 0.0 so that it prints as 0.
    std::snprintf(buf, sizeof buf, "%.*G", significantDigits, value == 0 ? 0.0 : value);
    std::string text = buf;
    for (char& c : text) {
        if (c == '.') c = decimalSeparator();
    }
    return text;
}

std::optional<double> localeNumber(std::string_view text) {
    std::string number(trimmed(text));
    const char separator = decimalSeparator();
    if (separator != '.') {
        // With a separator other than the point, any text holding a point is refused rather than
        // misread: under a comma, "1.5" fails and "1,5" gives 1.5.
        if (number.find('.') != std::string::npos) return std::nullopt;
        for (char& c : number) {
            if (c == separator) c = '.';
        }
    }
    const auto value = NumberOf(number);
    // Infinities and NaN are refused, so callers only get finite numbers.
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

void RegEinlesen(ControlProperties& window, EventPump& events, SettingsTable& settings,
                 const DesktopMetrics& metrics, const MonitorArea& desktop) {
    // The caption and frame sizes recorded with the last saved layout, defaulting to the current
    // caption height and 60. Their differences from the current metrics correct the stored window
    // size in readWindowSize.
    const double storedCaptionMenuHeight =
        LeadingNumber(ReadRegString(HKEY_CURRENT_USER, ProgramKey, "OrgCapHeight", metrics.CaptionMenuHeight));
    const double storedFrameWidth = LeadingNumber(ReadRegString(HKEY_CURRENT_USER, ProgramKey, "BorderWidth", 60));
    const double frameDifference = metrics.FrameWidth - storedFrameWidth;

    // These three rows get fixed texts on every read; the registry does not supply them.
    settings.at(12) = "50";
    settings.at(11) = "720";
    settings.at(10) = "200";

    bool first = true;
    for (const std::string& name : participatingControls(window)) {
        // Events are served between controls, but not before the first one, the main window.
        if (!first) events.serveEvents();
        first = false;
        const std::string key = controlKey(name);
        const bool isWindow = name == MainWindowName;
        for (const StoredValue& value : ReadOrder) {
            // The main window's stored size is skipped here and applied later by readWindowSize,
            // with the frame and caption corrections.
            if (isWindow && (value.property == Stored::WinWidth || value.property == Stored::WinHeight)) continue;
            const auto present = presentText(window, name, value.property);
            // A property the control lacks is neither read nor applied. Otherwise the present text
            // is the default, so a value never stored puts the present value back.
            if (!present) continue;
            applyText(window, name, value.property, ReadRegString(HKEY_CURRENT_USER, key, value.name, *present));
        }
        if (isWindow) readWindowSize(window, key, frameDifference, metrics.CaptionMenuHeight - storedCaptionMenuHeight);
    }

    // Runs after every control has been read, so the check uses the final position and size.
    fitOnDesktop(window, desktop);
}

void EndeSpeichern(ControlProperties& window, EventPump& events, const EndValues& values) {
    // Any state other than Normal becomes Minimized before the values are taken.
    if (window.mainWindowState() != WindowState::Normal) window.setMainWindowState(WindowState::Minimized);

    // One save for everything: the end of the program writes some three hundred values.
    RegistryBatch batch;
    bool first = true;
    for (const std::string& name : participatingControls(window)) {
        if (!first) events.serveEvents();
        first = false;
        const std::string key = controlKey(name);
        if (!values.SaveLayoutOnExit) {
            // When the layout is not to be kept, each key is deleted instead, and whether the
            // delete succeeded is not checked.
            DeleteRegKey(HKEY_CURRENT_USER, key);
            continue;
        }
        for (const StoredValue& value : WriteOrder) {
            // A property the control lacks is not written, so any value stored for it earlier
            // stays.
            if (const auto text = presentText(window, name, value.property))
                WriteRegString(HKEY_CURRENT_USER, key, value.name, *text);
        }
        if (name != MainWindowName) continue;
        // Without a layout since the inner size changed (a minimised window has none), the
        // size stored is the one that holds the inner area of the last layout.
        const auto inner = window.number(name, NumberProperty::ScaleHeight);
        if (inner && *inner != values.LastScaleHeight) {
            const auto width = window.number(name, NumberProperty::Width);
            const auto height = window.number(name, NumberProperty::Height);
            const auto innerWidth = window.number(name, NumberProperty::ScaleWidth);
            if (width && innerWidth)
                WriteRegString(HKEY_CURRENT_USER, key, WinWidthValue.name,
                               localeNumberText(values.LastScaleWidth + (*width - *innerWidth), SingleDigits));
            if (height)
                WriteRegString(HKEY_CURRENT_USER, key, WinHeightValue.name,
                               localeNumberText(values.LastScaleHeight + (*height - *inner), SingleDigits));
        }
    }
    // The values for the whole program are written only when the layout is kept.
    if (!values.SaveLayoutOnExit) return;

    // OrgCapHeight and BorderWidth record the metrics that RegEinlesen compares against at the
    // next start.
    WriteRegString(HKEY_CURRENT_USER, ProgramKey, "WindowState", std::to_string(static_cast<int>(window.mainWindowState())));
    WriteRegString(HKEY_CURRENT_USER, ProgramKey, "OrgCapHeight", localeNumberText(values.metrics.CaptionMenuHeight));
    WriteRegString(HKEY_CURRENT_USER, ProgramKey, "BorderWidth", std::to_string(values.metrics.FrameWidth));
    WriteRegString(HKEY_CURRENT_USER, ProgramKey, "DezBreite", localeNumberText(values.LatDeg));
    WriteRegString(HKEY_CURRENT_USER, ProgramKey, "DezLaenge", localeNumberText(values.LonDeg));
}

}  // namespace skyvane
