/*
 * Builds the main window's inner surface, named controls, menus and timer, and routes the window's
 * Qt events to the handlers the core sets. Controls are registered by name in a map and in build
 * order; that order gives each its TabIndex and Tag, and a lookup of an unknown name misses with
 * at most one warning per name. Changes to the window's geometry or state, and a label or box that
 * resized or restyled itself, reach the change listener as a control name. Keys are caught by an
 * application-wide event filter before their target sees them. Closing funnels through closeEvent
 * and unload, so the timer stops and the unload handler runs at most once.
 */
#include "app/qt/window/gps_window.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QTimer>

#include "app/qt/art/background_images.h"
#include "app/qt/window/display_text.h"
#include "app/qt/window/key_codes.h"
#include "app/qt/window/label.h"
#include "app/qt/window/picture_box.h"
#include "app/qt/window/window_menus.h"
#include "app/qt/window/window_mouse.h"
#include "app/qt/window/window_properties.h"
#include "app/qt/window/window_surface.h"
#include "base/twips.h"
#include "seams/control_names.h"

namespace skyvane {
namespace {

// The designed inner area; the constructor adds the menu bar's height to it, so the surface under
// the bar gets the full design size.
constexpr int DesignedInnerWidthTwips = 9360;
constexpr int DesignedInnerHeightTwips = 7020;
constexpr const char* TabIndexProperty = "TabIndex";
constexpr const char* TagProperty = "Tag";

// The size is passed along with the data, so the view need not be null-terminated.
QString nameText(std::string_view name) {
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

// timer_ must exist before applyTimer, which uses it without a null check; the surface is made the
// central widget before the controls are built.
GPSWindow::GPSWindow(QWidget* parent)
    : QMainWindow(parent),
      mouse_(std::make_unique<WindowMouse>(*this)),
      properties_(std::make_unique<WindowProperties>(*this)) {
    setObjectName(nameText(MainWindowName));
    // No suffix is set yet, so the title is just this caption.
    setWindowCaption("Skyvane - Orbilux Freeware Version");

    // Child widgets inherit this bold font and the yellow-on-black palette unless they set their
    // own.
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    setFont(font);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 0));
    pal.setColor(QPalette::WindowText, QColor(255, 255, 0));
    setPalette(pal);

    // Owned through Qt parenting; as the central widget it is the inner area whose size scaleWidth
    // and scaleHeight report.
    surface_ = new WindowSurface(this);
    surface_->setObjectName(QStringLiteral("GPSWindowSurface"));
    surface_->setBackgroundSource(windowBackgroundImage);
    setCentralWidget(surface_);

    // Unknown menu names go through the same once-per-name warning as unknown controls.
    menus_ = std::make_unique<WindowMenus>(
        *this, [this](const char* what, std::string_view name) { reportUnknownName(what, name); });
    buildControls();

    // Parented to the window, so Qt deletes it with the window; each tick calls whatever handler
    // is set at that moment, or nothing.
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("AblaufTimer"));
    connect(timer_, &QTimer::timeout, this, [this] {
        if (timerHandler_) timerHandler_();
    });
    // timerEnabled_ starts false, so this stops the timer and nothing ticks until the core enables
    // it.
    applyTimer();

    // Key preview: the window hears every key of its own before the control it is meant for.
    qApp->installEventFilter(this);

    // resize excludes the desktop frame; adding the menu bar's hinted height leaves the surface
    // below it at the designed inner size.
    resize(twipsToPixels(DesignedInnerWidthTwips),
           twipsToPixels(DesignedInnerHeightTwips) + menuBar()->sizeHint().height());
}

// Covers destruction without a close event: the timer still stops and the unload handler still
// runs, and unload's flag keeps it from running twice.
GPSWindow::~GPSWindow() {
    unload();
}

// Only labels have captions; a picture box or an unknown name gives an empty string.
std::string GPSWindow::caption(std::string_view control) const {
    const Label* found = label(control);
    return found ? found->caption() : std::string();
}

// A picture box's name fails the Label cast without a warning, since the control exists; an
// unknown name is looked up twice but warned about only once.
void GPSWindow::setAccessibleText(std::string_view control, const std::string& name, const std::string& description) {
    QWidget* widget = label(control);
    if (widget == nullptr) widget = pictureBox(control);
    if (widget == nullptr) return;
    // The pass describes every box many times a second; only a change is news for a reader.
    if (const QString shown = toDisplayText(name); widget->accessibleName() != shown) widget->setAccessibleName(shown);
    const QString text = toDisplayText(description);
    // An unchanged description returns here, so DescriptionChanged goes out only on a real change;
    // a changed name is set but announces nothing.
    if (widget->accessibleDescription() == text) return;
    widget->setAccessibleDescription(text);
    QAccessibleEvent changed(widget, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

void GPSWindow::setCaption(std::string_view control, const std::string& text) {
    Label* found = label(control);
    if (found == nullptr) return;
    // An auto-sized label takes the size of its new text.
    const QSize before = found->size();
    found->setCaption(text);
    // Only a size change is reported, so the listener hears of a caption change only when the
    // label grew or shrank.
    if (found->size() != before) propertiesChanged(control);
}

// The title is always caption plus suffix, so each setter rebuilds it from both stored parts;
// windowCaption() returns the caption alone.
void GPSWindow::setWindowCaption(const std::string& text) {
    windowCaption_ = text;
    setWindowTitle(toDisplayText(windowCaption_ + windowCaptionSuffix_));
}

void GPSWindow::setWindowCaptionSuffix(const std::string& text) {
    windowCaptionSuffix_ = text;
    setWindowTitle(toDisplayText(windowCaption_ + windowCaptionSuffix_));
}

bool GPSWindow::menuExists(std::string_view array, int index) const { return menus_->exists(array, index); }

std::string GPSWindow::menuCaption(std::string_view array, int index) const { return menus_->caption(array, index); }

void GPSWindow::setMenuCaption(std::string_view array, int index, const std::string& text) {
    menus_->setCaption(array, index, text);
}

bool GPSWindow::menuEnabled(std::string_view array, int index) const { return menus_->enabled(array, index); }

void GPSWindow::setMenuEnabled(std::string_view array, int index, bool enabled) {
    menus_->setEnabled(array, index, enabled);
}

bool GPSWindow::menuChecked(std::string_view array, int index) const { return menus_->checked(array, index); }

void GPSWindow::setMenuChecked(std::string_view array, int index, bool checked) {
    menus_->setChecked(array, index, checked);
}

void GPSWindow::popUpMenu(std::string_view array, int index) { menus_->popUp(array, index); }

QAction* GPSWindow::menuAction(std::string_view array, int index) const { return menus_->action(array, index); }

bool GPSWindow::menuVisible(std::string_view array, int index) const { return menus_->visible(array, index); }

void GPSWindow::setMenuVisible(std::string_view array, int index, bool visible) {
    menus_->setVisible(array, index, visible);
}

QMenu* GPSWindow::subMenu(std::string_view array, int index) const { return menus_->subMenu(array, index); }

QMenu* GPSWindow::formatMenu() const { return menus_->formatMenu(); }

void GPSWindow::setMenuHandler(std::function<void(std::string_view, int)> handler) {
    menus_->setHandler(std::move(handler));
}

// Both setters store the value and reapply, so enabling and the interval may be set in either
// order.
void GPSWindow::setTimerEnabled(bool enabled) {
    timerEnabled_ = enabled;
    applyTimer();
}

void GPSWindow::setTimerInterval(int ms) {
    timerInterval_ = ms;
    applyTimer();
}

void GPSWindow::applyTimer() {
    // An interval of 0 holds the timer still even while it is enabled; a new interval starts
    // the count afresh.
    if (timerEnabled_ && timerInterval_ > 0)
        timer_->start(timerInterval_);
    else
        timer_->stop();
}

// The property reads and writes below all forward to WindowProperties.
std::vector<std::string> GPSWindow::controlNames() const { return properties_->controlNames(); }

ControlKind GPSWindow::kind(std::string_view control) const { return properties_->kind(control); }

int GPSWindow::tabIndexOf(std::string_view control) const { return properties_->tabIndexOf(control); }

std::string GPSWindow::tagOf(std::string_view control) const { return properties_->tagOf(control); }

std::optional<double> GPSWindow::number(std::string_view control, NumberProperty property) const {
    return properties_->number(control, property);
}

bool GPSWindow::setNumber(std::string_view control, NumberProperty property, double value) {
    return properties_->setNumber(control, property, value);
}

std::optional<bool> GPSWindow::flag(std::string_view control, FlagProperty property) const {
    return properties_->flag(control, property);
}

bool GPSWindow::setFlag(std::string_view control, FlagProperty property, bool on) {
    return properties_->setFlag(control, property, on);
}

std::optional<std::uint32_t> GPSWindow::colour(std::string_view control, ColourProperty property) const {
    return properties_->colour(control, property);
}

bool GPSWindow::setColour(std::string_view control, ColourProperty property, std::uint32_t value) {
    return properties_->setColour(control, property, value);
}

std::optional<std::string> GPSWindow::fontName(std::string_view control) const {
    return properties_->fontName(control);
}

bool GPSWindow::setFontName(std::string_view control, const std::string& name) {
    return properties_->setFontName(control, name);
}

std::optional<int> GPSWindow::backStyle(std::string_view control) const { return properties_->backStyle(control); }

bool GPSWindow::setBackStyle(std::string_view control, int style) { return properties_->setBackStyle(control, style); }

std::optional<TextAlignment> GPSWindow::alignment(std::string_view control) const {
    return properties_->alignment(control);
}

std::optional<int> GPSWindow::mousePointer(std::string_view control) const {
    return properties_->mousePointer(control);
}

bool GPSWindow::setMousePointer(std::string_view control, int pointer) {
    return properties_->setMousePointer(control, pointer);
}

WindowState GPSWindow::mainWindowState() const { return properties_->mainWindowState(); }

void GPSWindow::setMainWindowState(WindowState state) { properties_->setMainWindowState(state); }

// Only one listener is kept; setting another replaces it.
void GPSWindow::setChangeListener(std::function<void(std::string_view control)> changed) {
    changeListener_ = std::move(changed);
}

// With no listener set, the change is dropped.
void GPSWindow::propertiesChanged(std::string_view control) const {
    if (changeListener_) changeListener_(control);
}

// The inner area's name is not in the map; for it this returns nullptr without a warning, unlike
// any other missing name.
QWidget* GPSWindow::control(std::string_view name) const {
    auto it = controls_.find(name);
    if (it != controls_.end()) return it->second;
    if (name != MainWindowName) reportUnknownName("control", name);
    return nullptr;
}

void GPSWindow::reportUnknownName(const char* what, std::string_view name) const {
    // The call goes on as a skipped step; the note says once that a name reached nothing.
    if (!reportedUnknownNames_.insert(std::string(name)).second) return;
    // The set is mutable so that const lookups can record names; it is keyed by name alone, so one
    // unknown name warns once whether it was looked up as a control or as a menu.
    qWarning().noquote() << "GPSWindow: no" << what << "named" << nameText(name);
}

// qobject_cast gives nullptr for a control of another kind, so a picture box's name yields no
// label and no warning.
Label* GPSWindow::label(std::string_view name) const {
    return qobject_cast<Label*>(control(name));
}

PictureBox* GPSWindow::pictureBox(std::string_view name) const {
    return qobject_cast<PictureBox*>(control(name));
}

std::vector<QWidget*> GPSWindow::controlsInOrder() const {
    return order_;
}

// The surface is checked first because it is not stored among the controls; the rest is a linear
// search of the map.
std::string_view GPSWindow::controlName(const QObject* object) const {
    if (object == surface_) return MainWindowName;
    for (const auto& [name, widget] : controls_)
        if (widget == object) return name;
    return {};
}

// -1 marks a widget that addControl never tagged, and also a null pointer.
int GPSWindow::tabIndex(const QWidget* control) {
    const QVariant value = control ? control->property(TabIndexProperty) : QVariant();
    return value.isValid() ? value.toInt() : -1;
}

QString GPSWindow::tag(const QWidget* control) {
    return control ? control->property(TagProperty).toString() : QString();
}

// row is read before the push, so the first control gets TabIndex 0 and Tag "0". A repeated name
// replaces the map entry but still adds a second row to order_.
void GPSWindow::addControl(QWidget* widget, std::string_view name) {
    const int row = static_cast<int>(order_.size());
    widget->setObjectName(nameText(name));
    widget->setProperty(TabIndexProperty, row);
    widget->setProperty(TagProperty, QString::number(row));
    controls_[std::string(name)] = widget;
    order_.push_back(widget);
    // The lambda copies the name, because the view may not outlive this call.
    if (auto* box = qobject_cast<PictureBox*>(widget))
        box->setChangeHandler([this, control = std::string(name)] { propertiesChanged(control); });
}

QWidget* GPSWindow::surface() const {
    return surface_;
}

// Follows the surface's current pixel size, not the design, so the scale changes as the window is
// resized.
int GPSWindow::scaleWidth() const {
    return pixelsToTwips(surface_->width());
}

int GPSWindow::scaleHeight() const {
    return pixelsToTwips(surface_->height());
}

QImage GPSWindow::backgroundImage() const {
    return surface_->backgroundImage();
}

void GPSWindow::setBackgroundImage(const QImage& image) {
    surface_->setBackgroundImage(image);
}

void GPSWindow::setMouseHandler(std::function<void(std::string_view, const MouseEvent&)> handler) {
    mouse_->setHandler(std::move(handler));
}

void GPSWindow::setPressHint(std::function<int(std::string_view, float, float)> hint) {
    mouse_->setPressHint(std::move(hint));
}

void GPSWindow::setKeyDownHandler(std::function<void(int, int)> handler) {
    keyDownHandler_ = std::move(handler);
}

void GPSWindow::setKeyUpHandler(std::function<void(int, int)> handler) {
    keyUpHandler_ = std::move(handler);
}

QObject* GPSWindow::firstKeyReceiver() const {
    // Where Qt delivers a key of this window first: a grabbing widget, else the focus.
    if (QWidget* grabber = QWidget::keyboardGrabber()) return grabber;
    if (QWidget* focus = focusWidget()) return focus;
    return const_cast<GPSWindow*>(this);
}

// Installed on the whole application, so it sees events for every object; the resize and key
// branches narrow these to this window's own objects, and the mouse branch leaves that choice to
// route.
bool GPSWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // The inner area changes with the menu bar's height too, while the window keeps its size.
    if (type == QEvent::Resize && watched == surface_) propertiesChanged(MainWindowName);
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) {
        // An event that WindowMouse takes is consumed here and never reaches its widget.
        if (mouse_->route(watched, static_cast<QMouseEvent*>(event))) return true;
    }
    // Matching only the first receiver counts each key once, even though the same key event passes
    // through this filter again as it propagates to parents.
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && watched == firstKeyReceiver()) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Keys in other top-level windows, such as dialogs, are left alone.
        if (widget && widget->window() == this) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const int code = virtualKeyCode(key->key());
            const int shift = shiftState(key->modifiers());
            // Keys without a virtual key code (code 0) reach neither handler.
            if (code != 0) {
                if (type == QEvent::KeyPress && keyDownHandler_) keyDownHandler_(code, shift);
                // Auto-repeat sends repeated presses and releases; only the real release calls
                // key-up, so a held key gives many key-downs and one key-up.
                if (type == QEvent::KeyRelease && !key->isAutoRepeat() && keyUpHandler_)
                    keyUpHandler_(code, shift);
            }
        }
    }
    // Keys are never consumed here: after the handlers run, the key still goes on to its widget.
    return QMainWindow::eventFilter(watched, event);
}

// The flag stays set while close() runs, so closeEvent skips the close handler; it is cleared
// afterwards, also when the close did not happen.
void GPSWindow::closeByProgram() {
    closingByProgram_ = true;
    // Asked from inside the close handler: the close in progress goes through.
    if (askingToClose_) return;
    close();
    closingByProgram_ = false;
}

void GPSWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The layout that follows reads the new size from the model.
    propertiesChanged(MainWindowName);
    if (resizeHandler_) resizeHandler_();
}

void GPSWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    propertiesChanged(MainWindowName);
}

void GPSWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) propertiesChanged(MainWindowName);
}

// The base class handles the event first, so the window's state is current when the listener reads
// it; its result is returned unchanged.
bool GPSWindow::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    switch (event->type()) {
        // Shown or hidden; the desktop's frame, and with it the window's Left and Top, is known
        // only once the window is shown, and may change by the time it is activated, without
        // a move event of its own.
        case QEvent::ShowToParent:
        case QEvent::Hide:
        case QEvent::WindowActivate:
            propertiesChanged(MainWindowName);
            break;
        default:
            break;
    }
    return handled;
}

void GPSWindow::closeEvent(QCloseEvent* event) {
    // What the end of the program stores is the window as it is now.
    propertiesChanged(MainWindowName);
    // A close asked for by the program, or one made with no handler set, is accepted at once.
    if (!closingByProgram_ && closeHandler_) {
        askingToClose_ = true;
        const bool cancel = closeHandler_();
        askingToClose_ = false;
        // If the handler called closeByProgram, the flag is now set and the close goes ahead even
        // though the handler asked to cancel.
        if (cancel && !closingByProgram_) {
            event->ignore();
            return;
        }
    }
    // Cleared here too, because a closeByProgram made from inside the handler returned before it
    // could clear the flag itself.
    closingByProgram_ = false;
    event->accept();
    // The destructor calls unload again later; by then the flag makes it do nothing.
    unload();
}

void GPSWindow::unload() {
    // The flag makes unload run only once across closeEvent and the destructor.
    if (unloaded_) return;
    unloaded_ = true;
    // No tick may reach a window that is gone.
    timerEnabled_ = false;
    if (timer_) timer_->stop();
    // The timer is stopped before the handler runs, so no further tick starts from here on.
    if (unloadHandler_) unloadHandler_();
}

}  // namespace skyvane
