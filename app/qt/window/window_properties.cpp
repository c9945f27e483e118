/*
 * Reads and writes the main window's and its controls' properties, looked up by design name. Each
 * method first tells the window's own name apart from a control's, then finds the widget through
 * GPSWindow's label, picture box or control lookups. It converts between the widget's pixels,
 * fonts and palette and the twips, points, colour values and code-page text that callers use.
 * Getters give nullopt, and setters false, for an unknown control, an unsuited property or a value
 * the accepted* checks reject; a rejected value changes nothing.
 */
#include "app/qt/window/window_properties.h"

#include <QLayout>
#include <cmath>

#include "app/qt/window/colours.h"
#include "app/qt/window/display_text.h"
#include "app/qt/window/font_points.h"
#include "app/qt/window/gps_window.h"
#include "app/qt/window/label.h"
#include "app/qt/window/mouse_pointer.h"
#include "app/qt/window/picture_box.h"
#include "base/cp1252.h"
#include "base/twips.h"

namespace skyvane {
namespace {

// Checked before any control lookup, so the window's name never reaches the label or picture box
// searches.
bool isWindowName(std::string_view name) { return name == MainWindowName; }

std::optional<double> twips(int pixels) { return static_cast<double>(pixelsToTwips(pixels)); }

// False for the flags that are not font styles, so callers go on to Visible, AutoSize and
// WordWrap.
bool fontFlag(const QFont& font, FlagProperty property, bool& on) {
    switch (property) {
        case FlagProperty::FontBold: on = font.bold(); return true;
        case FlagProperty::FontItalic: on = font.italic(); return true;
        case FlagProperty::FontStrikethru: on = font.strikeOut(); return true;
        case FlagProperty::FontUnderline: on = font.underline(); return true;
        default: return false;
    }
}

// Works on a copy of the font and sets it back, since QWidget::font() is read-only; the widget is
// untouched when the flag is not a font style.
bool setFontFlag(QWidget* widget, FlagProperty property, bool on) {
    QFont font = widget->font();
    switch (property) {
        case FlagProperty::FontBold: font.setBold(on); break;
        case FlagProperty::FontItalic: font.setItalic(on); break;
        case FlagProperty::FontStrikethru: font.setStrikeOut(on); break;
        case FlagProperty::FontUnderline: font.setUnderline(on); break;
        default: return false;
    }
    widget->setFont(font);
    return true;
}

}  // namespace

std::vector<std::string> WindowProperties::controlNames() const {
    std::vector<std::string> names;
    // The names come in the order controlsInOrder gives, as UTF-8 straight from Qt.
    const std::vector<QWidget*> order = window_.controlsInOrder();
    names.reserve(order.size());
    for (const QWidget* widget : order) names.push_back(widget->objectName().toStdString());
    return names;
}

// Window first, then label, then picture box: the first match decides, and any other widget or
// unknown name is None.
ControlKind WindowProperties::kind(std::string_view control) const {
    if (isWindowName(control)) return ControlKind::Window;
    if (window_.label(control)) return ControlKind::Label;
    if (window_.pictureBox(control)) return ControlKind::PictureBox;
    return ControlKind::None;
}

int WindowProperties::tabIndexOf(std::string_view control) const {
    return GPSWindow::tabIndex(window_.control(control));
}

std::string WindowProperties::tagOf(std::string_view control) const {
    // The tag is held by the widget in UTF-8 and handed out in the code page; characters it lacks
    // become '?'.
    return utf8ToCp1252(GPSWindow::tag(window_.control(control)).toStdString());
}

std::optional<double> WindowProperties::number(std::string_view control, NumberProperty property) const {
    if (isWindowName(control)) {
        switch (property) {
            case NumberProperty::Left: return twips(window_.pos().x());
            case NumberProperty::Top: return twips(window_.pos().y());
            case NumberProperty::Width: return twips(window_.width());
            case NumberProperty::Height: return twips(window_.height());
            case NumberProperty::FontSize: return fontPoints(window_.font());
            case NumberProperty::ScaleWidth:
            case NumberProperty::ScaleHeight: {
                // A window not shown yet places its menu bar and inner area only when asked to.
                if (QLayout* frame = window_.layout(); frame && !window_.isVisible()) {
                    // Without the invalidate, activate can return at once as already done and
                    // leave the inner area at its first size.
                    frame->invalidate();
                    frame->activate();
                }
                const QWidget* inner = window_.surface();
                return twips(property == NumberProperty::ScaleWidth ? inner->width() : inner->height());
            }
        }
        return std::nullopt;
    }
    const QWidget* widget = window_.control(control);
    if (!widget) return std::nullopt;
    switch (property) {
        case NumberProperty::Left: return twips(widget->x());
        case NumberProperty::Top: return twips(widget->y());
        case NumberProperty::Width: return twips(widget->width());
        case NumberProperty::Height: return twips(widget->height());
        case NumberProperty::FontSize: return fontPoints(widget->font());
        case NumberProperty::ScaleWidth:
            // Only a picture box has a scale, equal to its own size; a label has none.
            return window_.pictureBox(control) ? twips(widget->width()) : std::nullopt;
        case NumberProperty::ScaleHeight:
            return window_.pictureBox(control) ? twips(widget->height()) : std::nullopt;
    }
    return std::nullopt;
}

bool WindowProperties::setNumber(std::string_view control, NumberProperty property, double value) {
    // For the window, move places its frame's corner and resize sets the size inside the frame,
    // matching what number() reads.
    QWidget* widget = isWindowName(control) ? &window_ : window_.control(control);
    if (!widget || !acceptedNumber(property, value)) return false;
    // Converted for every property but used only by the four geometry cases; FontSize takes value
    // as points directly, so 10.5 gives a 10.5-point font.
    const int pixels = twipsToPixels(value);
    switch (property) {
        case NumberProperty::Left: widget->move(pixels, widget->pos().y()); return true;
        case NumberProperty::Top: widget->move(widget->pos().x(), pixels); return true;
        case NumberProperty::Width: widget->resize(pixels, widget->height()); return true;
        case NumberProperty::Height: widget->resize(widget->width(), pixels); return true;
        case NumberProperty::FontSize: {
            QFont font = widget->font();
            font.setPointSizeF(value);
            widget->setFont(font);
            return true;
        }
        case NumberProperty::ScaleWidth:
        case NumberProperty::ScaleHeight:
            return false;
    }
    return false;
}

std::optional<bool> WindowProperties::flag(std::string_view control, FlagProperty property) const {
    const QWidget* widget = isWindowName(control) ? &window_ : window_.control(control);
    if (!widget) return std::nullopt;
    bool on = false;
    if (fontFlag(widget->font(), property, on)) return on;
    // A control counts as visible when it is not hidden itself, even while the window is not shown
    // yet; isVisible would say false for every control until then. The window reports whether it
    // is actually shown.
    if (property == FlagProperty::Visible) return widget == &window_ ? window_.isVisible() : !widget->isHidden();
    // Labels answer AutoSize and WordWrap, picture boxes only AutoSize; any other flag on any
    // control is nullopt.
    if (const Label* found = window_.label(control)) {
        if (property == FlagProperty::AutoSize) return found->autoSize();
        if (property == FlagProperty::WordWrap) return found->wordWrap();
    }
    if (const PictureBox* box = window_.pictureBox(control)) {
        if (property == FlagProperty::AutoSize) return box->autoSize();
    }
    return std::nullopt;
}

bool WindowProperties::setFlag(std::string_view control, FlagProperty property, bool on) {
    QWidget* widget = isWindowName(control) ? &window_ : window_.control(control);
    if (!widget) return false;
    if (setFontFlag(widget, property, on)) return true;
    if (property == FlagProperty::Visible) {
        widget->setVisible(on);
        return true;
    }
    // A label claims the call even for a flag it lacks, returning false without trying the picture
    // box lookup.
    if (Label* found = window_.label(control)) {
        if (property == FlagProperty::AutoSize) found->setAutoSize(on);
        if (property == FlagProperty::WordWrap) found->setWordWrap(on);
        return property == FlagProperty::AutoSize || property == FlagProperty::WordWrap;
    }
    if (PictureBox* box = window_.pictureBox(control)) {
        if (property != FlagProperty::AutoSize) return false;
        box->setAutoSize(on);
        return true;
    }
    return false;
}

// For the window the colours are its palette's text and background roles; controls keep their own.
std::optional<std::uint32_t> WindowProperties::colour(std::string_view control, ColourProperty property) const {
    const bool fore = property == ColourProperty::ForeColor;
    if (isWindowName(control))
        return colourValue(window_.palette().color(fore ? QPalette::WindowText : QPalette::Window));
    if (const Label* found = window_.label(control))
        return colourValue(fore ? found->foreColor() : found->backColor());
    if (const PictureBox* box = window_.pictureBox(control))
        return colourValue(fore ? box->foreColor() : box->backColor());
    return std::nullopt;
}

bool WindowProperties::setColour(std::string_view control, ColourProperty property, std::uint32_t value) {
    // Checked before the control lookup, so a rejected value returns false and changes nothing.
    if (!acceptedColour(value)) return false;
    const QColor wanted = colourFromValue(value);
    const bool fore = property == ColourProperty::ForeColor;
    if (isWindowName(control)) {
        // The palette is copied, changed and set back, as QWidget::palette() is read-only.
        QPalette pal = window_.palette();
        pal.setColor(fore ? QPalette::WindowText : QPalette::Window, wanted);
        window_.setPalette(pal);
        return true;
    }
    if (Label* found = window_.label(control)) {
        if (fore) found->setForeColor(wanted);
        else found->setBackColor(wanted);
        return true;
    }
    if (PictureBox* box = window_.pictureBox(control)) {
        if (fore) box->setForeColor(wanted);
        else box->setBackColor(wanted);
        return true;
    }
    return false;
}

std::optional<std::string> WindowProperties::fontName(std::string_view control) const {
    const QWidget* widget = isWindowName(control) ? &window_ : window_.control(control);
    if (!widget) return std::nullopt;
    // The family comes out of Qt as UTF-8 and is converted to the code page, with '?' for
    // characters it lacks.
    return utf8ToCp1252(widget->font().family().toStdString());
}

bool WindowProperties::setFontName(std::string_view control, const std::string& name) {
    QWidget* widget = isWindowName(control) ? &window_ : window_.control(control);
    if (!widget || !acceptedFontName(name)) return false;
    QFont font = widget->font();
    // The code-page name is turned back into display text before Qt sees it.
    font.setFamily(toDisplayText(name));
    widget->setFont(font);
    return true;
}

// Only labels have a back style; the window and picture boxes give nullopt.
std::optional<int> WindowProperties::backStyle(std::string_view control) const {
    const Label* found = window_.label(control);
    return found ? std::optional<int>(found->backStyle()) : std::nullopt;
}

bool WindowProperties::setBackStyle(std::string_view control, int style) {
    Label* found = window_.label(control);
    if (!found || !acceptedBackStyle(style)) return false;
    // Any accepted style other than BackStyleOpaque becomes transparent.
    found->setBackStyle(style == BackStyleOpaque ? BackOpaque : BackTransparent);
    return true;
}

std::optional<TextAlignment> WindowProperties::alignment(std::string_view control) const {
    const Label* found = window_.label(control);
    if (!found) return std::nullopt;
    // Only the horizontal bits count. Right is tested before centre, and anything else, justified
    // included, reads as Left.
    const Qt::Alignment horizontal = found->alignment() & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignRight) return TextAlignment::Right;
    if (horizontal & Qt::AlignHCenter) return TextAlignment::Centre;
    return TextAlignment::Left;
}

std::optional<int> WindowProperties::mousePointer(std::string_view control) const {
    // The window's number is stored here, 0 until first set, since the widget keeps only the
    // cursor shape.
    if (isWindowName(control)) return windowMousePointer_;
    if (const Label* found = window_.label(control)) return found->mousePointer();
    if (const PictureBox* box = window_.pictureBox(control)) return box->mousePointer();
    return std::nullopt;
}

bool WindowProperties::setMousePointer(std::string_view control, int pointer) {
    if (!acceptedMousePointer(pointer)) return false;
    if (isWindowName(control)) {
        windowMousePointer_ = pointer;
        // Only the inner area gets the cursor; the window widget itself keeps its own.
        window_.surface()->setCursor(cursorForPointer(pointer));
        return true;
    }
    if (Label* found = window_.label(control)) {
        found->setMousePointer(pointer);
        return true;
    }
    if (PictureBox* box = window_.pictureBox(control)) {
        box->setMousePointer(pointer);
        return true;
    }
    return false;
}

WindowState WindowProperties::mainWindowState() const {
    const Qt::WindowStates state = window_.windowState();
    // Minimized is tested first because Qt can keep the maximized bit on a minimized window; full
    // screen reads as Maximized.
    if (state & Qt::WindowMinimized) return WindowState::Minimized;
    if (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) return WindowState::Maximized;
    return WindowState::Normal;
}

// Each state replaces the whole set of window state flags with one flag or none.
void WindowProperties::setMainWindowState(WindowState state) {
    switch (state) {
        case WindowState::Minimized: window_.setWindowState(Qt::WindowMinimized); break;
        case WindowState::Maximized: window_.setWindowState(Qt::WindowMaximized); break;
        case WindowState::Normal: window_.setWindowState(Qt::WindowNoState); break;
    }
}

}  // namespace skyvane
