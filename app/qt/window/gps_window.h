#pragma once
// The main window: the designed labels, instrument boxes, menus and the acquisition timer,
// reachable by their design names. The acquisition core drives it through WindowControls
// and the handlers set below; the window itself holds no acquisition logic. Its menus, its
// mouse routing and its controls' properties are parts it owns and answers through
// (WindowMenus, WindowMouse, WindowProperties).
//
// Size: the designed 9360 x 7020 twips are the inner area, the surface under the menu bar
// on which the controls lie (624 x 468 pixels). The design puts labels down to 7050 twips
// from the top, which only an inner area of that height can show; the menu bar and the
// frame come on top of it.
//
// Control order (controlsInOrder, the order of the layout and of the stored settings):
// Anzeige_Sats, Anzeige_Hoehe, Anzeige_Kompass, Anzeige_Empfang, Anzeige_Tacho,
// Geschwindigkeit2, RDS_Info, Hoehenwerte, GPS_FIX, GPS_DGPS, GPS_Hoehe, GPS_Empfang, Buffer,
// GPS_Satelliten, GPS_Status, GPS_Lgrad, GPS_Bgrad, Uhrzeit, GPS_Daten, Geschwindigkeit,
// Kilometer. TabIndex is the position in this order (0..20); Tag is the same number as text.
#include <QImage>
#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "seams/control_properties.h"
#include "seams/window.h"

class QAction;
class QMenu;
class QTimer;

namespace skyvane {

struct MouseEvent;
class Label;
class PictureBox;
class WindowMenus;
class WindowMouse;
class WindowProperties;
class WindowSurface;

class GPSWindow : public QMainWindow, public WindowControls, public ControlProperties {
    Q_OBJECT
public:
    explicit GPSWindow(QWidget* parent = nullptr);
    ~GPSWindow() override;

    // WindowControls. Unknown controls and menu items read as empty and ignore writes; an
    // unknown control or menu array is noted once on stderr.
    std::string caption(std::string_view control) const override;
    void setCaption(std::string_view control, const std::string& text) override;
    // Sets the control's accessible name and description; a description that changed is
    // announced (QAccessible::DescriptionChanged).
    void setAccessibleText(std::string_view control, const std::string& name, const std::string& description) override;
    std::string windowCaption() const override { return windowCaption_; }
    void setWindowCaptionSuffix(const std::string& text) override;
    void setWindowCaption(const std::string& text) override;
    bool menuExists(std::string_view array, int index) const override;
    std::string menuCaption(std::string_view array, int index) const override;
    // A caption "-" makes the item a separator; any other caption makes it an item again.
    void setMenuCaption(std::string_view array, int index, const std::string& text) override;
    bool menuEnabled(std::string_view array, int index) const override;
    void setMenuEnabled(std::string_view array, int index, bool enabled) override;
    // A tick makes the item checkable; it stays so when the tick goes.
    bool menuChecked(std::string_view array, int index) const override;
    void setMenuChecked(std::string_view array, int index, bool checked) override;
    // "MFormat" (index unused) or the items under `Menu`(index), modal at QCursor::pos().
    // Anything else pops up nothing.
    void popUpMenu(std::string_view array, int index) override;
    bool timerEnabled() const override { return timerEnabled_; }
    void setTimerEnabled(bool enabled) override;
    int timerInterval() const override { return timerInterval_; }
    void setTimerInterval(int ms) override;

    // ControlProperties (WindowProperties). The window's Width and Height are its
    // size without the desktop's frame, menu bar included; Left and Top its frame's corner.
    std::vector<std::string> controlNames() const override;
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
    // Labels, picture boxes and the window, whose pointer is that of its inner area.
    std::optional<int> mousePointer(std::string_view control) const override;
    bool setMousePointer(std::string_view control, int pointer) override;
    WindowState mainWindowState() const override;
    void setMainWindowState(WindowState state) override;
    // Hears of the window moved, resized or its state changed by the user or the desktop, of
    // an auto-sized label that fitted itself to a new caption, and of a box whose drawing set
    // its font or fore colour.
    void setChangeListener(std::function<void(std::string_view control)> changed) override;

    // Controls by design name; nullptr when there is none of that name (or kind).
    QWidget* control(std::string_view name) const;
    Label* label(std::string_view name) const;
    PictureBox* pictureBox(std::string_view name) const;
    std::vector<QWidget*> controlsInOrder() const;
    // The design name of a label, a picture box or the inner area (MainWindowName); empty for
    // any other object.
    std::string_view controlName(const QObject* object) const;
    // The design's TabIndex (the control's row for the layout, -1 for other widgets) and Tag.
    static int tabIndex(const QWidget* control);
    static QString tag(const QWidget* control);

    // The inner area, where the controls and the window's background image are.
    QWidget* surface() const;
    int scaleWidth() const;   // twips
    int scaleHeight() const;  // twips
    QImage backgroundImage() const;
    void setBackgroundImage(const QImage& image);

    // Menus beyond the seam.
    QAction* menuAction(std::string_view array, int index) const;
    bool menuVisible(std::string_view array, int index) const;
    void setMenuVisible(std::string_view array, int index, bool visible);
    // The pop-up of a menu item that holds others (`Menu` 6, 13, 15), or nullptr.
    QMenu* subMenu(std::string_view array, int index) const;
    // `MFormat` "Labelformat": never in the menu bar, popped up over a control.
    QMenu* formatMenu() const;
    // Runs on every click of a menu command. A click does not tick or untick an item; the
    // handler decides that with setMenuChecked.
    void setMenuHandler(std::function<void(std::string_view array, int index)> handler);

    QTimer* ablaufTimer() const { return timer_; }
    void setTimerHandler(std::function<void()> handler) { timerHandler_ = std::move(handler); }

    // Keys reach these before any control (key preview): virtual key code, shift state.
    // Held keys repeat the key-down only.
    void setKeyDownHandler(std::function<void(int keyCode, int shift)> handler);
    void setKeyUpHandler(std::function<void(int keyCode, int shift)> handler);

    // A close the program did not ask for runs the close handler first; it returns true to
    // keep the window open. The handler may itself close the window with closeByProgram.
    void setCloseHandler(std::function<bool()> handler) { closeHandler_ = std::move(handler); }
    // Runs once, when the window really closes (or is destroyed without closing).
    void setUnloadHandler(std::function<void()> handler) { unloadHandler_ = std::move(handler); }
    // Closes without asking the close handler (the End command's own close).
    void closeByProgram();

    // Runs after every change of the window's size, with the inner area already resized.
    void setResizeHandler(std::function<void()> handler) { resizeHandler_ = std::move(handler); }

    // Mouse buttons on a label, a picture box or the inner area's background (control
    // MainWindowName), each press, move with a button held and release once, at the control
    // under the mouse; the event goes no further. Qt's implicit grab keeps a drag's moves and
    // release with the control the button went down on, its position taken from where that
    // control is now. Other buttons, and moves with none of the three held, are not reported.
    // A double click gives Down, Up and Up: its second press arrives as the double click,
    // which stays with the controls' double-click handlers. (WindowMouse)
    void setMouseHandler(std::function<void(std::string_view control, const MouseEvent& event)> handler);
    // What a left press at x, y (twips) on the control would start, as a mouse pointer number.
    // While no button is held, a control whose pointer is 0 shows that shape under the mouse;
    // its kept pointer stays 0.
    void setPressHint(std::function<int(std::string_view control, float x, float y)> hint);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void addControl(QWidget* widget, std::string_view name);
    void reportUnknownName(const char* what, std::string_view name) const;
    void applyTimer();
    QObject* firstKeyReceiver() const;
    void unload();
    void propertiesChanged(std::string_view control) const;

    WindowSurface* surface_ = nullptr;
    std::vector<QWidget*> order_;
    std::map<std::string, QWidget*, std::less<>> controls_;
    std::unique_ptr<WindowMenus> menus_;
    std::unique_ptr<WindowMouse> mouse_;
    std::unique_ptr<WindowProperties> properties_;
    mutable std::set<std::string, std::less<>> reportedUnknownNames_;
    std::string windowCaption_;
    std::string windowCaptionSuffix_;

    QTimer* timer_ = nullptr;
    bool timerEnabled_ = false;
    int timerInterval_ = 100;

    std::function<void()> timerHandler_;
    std::function<void(int, int)> keyDownHandler_;
    std::function<void(int, int)> keyUpHandler_;
    std::function<bool()> closeHandler_;
    std::function<void()> unloadHandler_;
    std::function<void()> resizeHandler_;
    std::function<void(std::string_view control)> changeListener_;
    bool closingByProgram_ = false;
    bool askingToClose_ = false;
    bool unloaded_ = false;
};

}  // namespace skyvane
