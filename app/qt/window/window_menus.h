#pragma once
// The main window's menus by design array and index: the menu bar as designed, the format menu
// that only pops up over a control, and each item's caption, tick, enabled and visible state.
// GPSWindow owns one and answers its menu calls through it.
#include <functional>
#include <map>
#include <string>
#include <string_view>

class QAction;
class QMainWindow;
class QMenu;

namespace skyvane {

class WindowMenus {
public:
    // Builds the designed menus into the window's menu bar. A menu array of no known name is
    // passed to reportUnknown as ("menu array", name).
    WindowMenus(QMainWindow& window, std::function<void(const char* what, std::string_view name)> reportUnknown);
    WindowMenus(const WindowMenus&) = delete;
    WindowMenus& operator=(const WindowMenus&) = delete;

    // Unknown items read as empty and ignore writes.
    bool exists(std::string_view array, int index) const;
    std::string caption(std::string_view array, int index) const;
    // A caption "-" makes the item a separator; any other caption makes it an item again.
    void setCaption(std::string_view array, int index, const std::string& text);
    bool enabled(std::string_view array, int index) const;
    void setEnabled(std::string_view array, int index, bool enabled);
    // A tick makes the item checkable; it stays so when the tick goes.
    bool checked(std::string_view array, int index) const;
    void setChecked(std::string_view array, int index, bool checked);
    bool visible(std::string_view array, int index) const;
    void setVisible(std::string_view array, int index, bool visible);
    QAction* action(std::string_view array, int index) const;
    // The pop-up of a menu item that holds others, or nullptr.
    QMenu* subMenu(std::string_view array, int index) const;
    QMenu* formatMenu() const { return formatMenu_; }
    // "MFormat" (index unused) or the items under `Menu`(index), modal at QCursor::pos().
    // Anything else pops up nothing.
    void popUp(std::string_view array, int index);
    // Runs on every click of a menu command; a click does not tick or untick an item.
    void setHandler(std::function<void(std::string_view array, int index)> handler);

private:
    struct MenuEntry {
        QAction* action = nullptr;
        QMenu* subMenu = nullptr;
        std::string caption;
        // Kept apart from the action, which reports every hidden item as disabled.
        bool enabled = true;
    };
    using MenuArray = std::map<int, MenuEntry>;

    void build();
    void addEntry(std::string_view array, int index, const std::string& caption, QAction* action, QMenu* subMenu);
    const MenuEntry* find(std::string_view array, int index) const;
    MenuEntry* find(std::string_view array, int index);

    QMainWindow& window_;
    std::function<void(const char*, std::string_view)> reportUnknown_;
    std::map<std::string, MenuArray, std::less<>> menus_;
    QMenu* formatMenu_ = nullptr;
    std::function<void(std::string_view, int)> handler_;
};

}  // namespace skyvane
