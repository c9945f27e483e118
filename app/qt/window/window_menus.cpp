/*
 * Builds the main window's menus from the Menus design table and then serves as their register by
 * design array and index. The constructor runs build once, which walks the table in order, makes
 * each QAction (or pop-up menu for items that hold others) and hands it to addEntry. addEntry
 * records it in menus_ and wires its click to handler_. Every later read or write goes through
 * find, which reports an unknown array name through reportUnknown_, while an unknown index in a
 * known array is quietly ignored. The format menu is built apart, since it only pops up over a
 * control.
 */
#include "app/qt/window/window_menus.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <utility>

#include "app/qt/window/display_text.h"
#include "seams/control_names.h"

namespace skyvane {
namespace {

QString nameText(std::string_view name) {
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// The parent array of a menu-bar entry.
constexpr std::string_view OnMenuBar;

struct MenuDesign {
    std::string_view array;
    int index;
    const char* caption;  // Windows-1252
    std::string_view parentArray;  // OnMenuBar, an array, or the format menu MFormat
    int parentIndex;
    bool holdsItems, visible, enabled, checkable, checked;
};

// Order matters: each item that holds others must come before its own items, because build looks
// the parent's pop-up up in menus_ when it reaches them.
constexpr MenuDesign Menus[] = {
    {ctl::Menu, 0, "Start", OnMenuBar, 0, false, true, true, false, false},
    {ctl::Menu, 1, "&Pause", OnMenuBar, 0, false, true, false, false, false},
    {ctl::Menu, 2, "&Stop", OnMenuBar, 0, false, false, true, false, false},
    {ctl::Menu, 3, "&Weiter", OnMenuBar, 0, false, false, true, false, false},
    {ctl::Menu, 6, "&Oberfl\xE4" "che", OnMenuBar, 0, true, false, true, false, false},
    {ctl::Menu, 13, "E&xtras", OnMenuBar, 0, true, true, true, false, false},
    {ctl::Menu, 15, "&Info", OnMenuBar, 0, true, true, true, false, false},
    {ctl::Menu, 16, "E&nde", OnMenuBar, 0, false, true, true, false, false},
    {ctl::MOber, 41, "Oberfl\xE4" "che gesperrt", ctl::Menu, 6, false, true, true, true, true},
    {ctl::MOber, 42, "Oberfl\xE4" "chen Reset...", ctl::Menu, 6, false, true, true, false, false},
    {ctl::MExtra, 4, "Google Earth", ctl::Menu, 13, false, true, true, false, false},
    {ctl::MExtra, 5, "Karte im Internet", ctl::Menu, 13, false, true, true, false, false},
    {ctl::MExtra, 6, "Empf\xE4nger &aufzeichnen...", ctl::Menu, 13, false, true, true, true, false},
    {ctl::MExtra, 7, "Aufzeichnung &abspielen...", ctl::Menu, 13, false, true, true, false, false},
    {ctl::MExtra, 8, "Abspiel&tempo: #1\xD7", ctl::Menu, 13, false, true, true, false, false},
    {ctl::MExtra, 9, "Spur als &GPX speichern...", ctl::Menu, 13, false, true, true, false, false},
    {ctl::Minfo, 1, "Homepage", ctl::Menu, 15, false, true, true, false, false},
    {ctl::Minfo, 4, "-", ctl::Menu, 15, false, true, true, false, false},
    {ctl::Minfo, 6, "Info", ctl::Menu, 15, false, true, true, false, false},
    {ctl::Minfo, 8, "-", ctl::Menu, 15, false, true, true, false, false},
    {ctl::Minfo, 9, "Update", ctl::Menu, 15, false, true, true, false, false},
    {ctl::MTMaus, 2, "Schriftart...", ctl::MFormat, 0, false, true, true, false, false},
    {ctl::MTMaus, 3, "Schriftfarbe...", ctl::MFormat, 0, false, true, true, false, false},
    {ctl::MTMaus, 4, "Hintergrund...", ctl::MFormat, 0, false, true, true, false, false},
    {ctl::MTMaus, 5, "Transparent", ctl::MFormat, 0, false, true, true, true, false},
};

}  // namespace

WindowMenus::WindowMenus(QMainWindow& window, std::function<void(const char*, std::string_view)> reportUnknown)
    : window_(window), reportUnknown_(std::move(reportUnknown)) {
    build();
}

void WindowMenus::build() {
    // The menu bar and its menus keep the desktop's look, not the window's yellow on black.
    QMenuBar* bar = window_.menuBar();
    // A resolve mask marking every property as set makes the bar keep this font and palette
    // instead of inheriting the window's own through the widget tree.
    QFont systemFont = QApplication::font();
    systemFont.setResolveMask(QFont::AllPropertiesResolved);
    QPalette systemPalette = QApplication::palette();
    systemPalette.setResolveMask(~QPalette::ResolveMask(0));
    bar->setFont(systemFont);
    bar->setPalette(systemPalette);

    // The format menu has no place in the menu bar; it only pops up over a control.
    formatMenu_ = new QMenu(QStringLiteral("Labelformat"), &window_);
    formatMenu_->setObjectName(nameText(ctl::MFormat));

    for (const MenuDesign& design : Menus) {
        QAction* action = nullptr;
        QMenu* holder = nullptr;
        if (design.parentArray == OnMenuBar) {
            if (design.holdsItems) {
                // The title starts empty; addEntry sets it through setCaption, so separators and
                // display conversion apply here as well.
                holder = bar->addMenu(QString());
                action = holder->menuAction();
            } else {
                action = new QAction(&window_);
                bar->addAction(action);
            }
        } else {
            // The parent is looked up among entries already added, so it must be earlier in the
            // table.
            QMenu* parentMenu = design.parentArray == ctl::MFormat
                                    ? formatMenu_
                                    : subMenu(design.parentArray, design.parentIndex);
            // Parenting the action to its menu leaves its lifetime with that menu.
            action = new QAction(parentMenu);
            parentMenu->addAction(action);
        }
        addEntry(design.array, design.index, design.caption, action, holder);
        action->setVisible(design.visible);
        // Goes through setEnabled rather than the action so that MenuEntry::enabled is recorded
        // too; it can only run after addEntry has made the entry.
        setEnabled(design.array, design.index, design.enabled);
        action->setCheckable(design.checkable);
        action->setChecked(design.checked);
    }
    // The format menu is attached to the bar, but its bar entry is hidden so it never shows there.
    bar->addMenu(formatMenu_)->setVisible(false);
}

void WindowMenus::addEntry(std::string_view array, int index, const std::string& caption, QAction* action,
                           QMenu* subMenu) {
    // operator[] creates the array and entry on first use; a second table row with the same array
    // and index would replace the first.
    MenuEntry& entry = menus_[std::string(array)][index];
    entry.action = action;
    entry.subMenu = subMenu;
    // Object names read as the array name, then the index in brackets: index 6 of an array named X
    // becomes "X(6)".
    action->setObjectName(QStringLiteral("%1(%2)").arg(nameText(array)).arg(index));
    setCaption(array, index, caption);
    // An item that holds others opens its pop-up and gets no click handler.
    if (subMenu) return;
    QObject::connect(action, &QAction::triggered, &window_, [this, name = std::string(array), index, action] {
        // A click does not tick: the tick is the command's to set, as the handler decides.
        if (action->isCheckable()) action->setChecked(!action->isChecked());
        if (handler_) handler_(name, index);
    });
}

const WindowMenus::MenuEntry* WindowMenus::find(std::string_view array, int index) const {
    auto arrayIt = menus_.find(array);
    if (arrayIt == menus_.end()) {
        reportUnknown_("menu array", array);
        return nullptr;
    }
    auto it = arrayIt->second.find(index);
    // An unknown index in a known array gives nullptr without a report.
    return it == arrayIt->second.end() ? nullptr : &it->second;
}

WindowMenus::MenuEntry* WindowMenus::find(std::string_view array, int index) {
    // The mutable lookup reuses the const one, so both report unknown arrays the same way.
    return const_cast<MenuEntry*>(std::as_const(*this).find(array, index));
}

bool WindowMenus::exists(std::string_view array, int index) const {
    return find(array, index) != nullptr;
}

std::string WindowMenus::caption(std::string_view array, int index) const {
    const MenuEntry* entry = find(array, index);
    return entry ? entry->caption : std::string();
}

void WindowMenus::setCaption(std::string_view array, int index, const std::string& text) {
    MenuEntry* entry = find(array, index);
    if (!entry) return;
    entry->caption = text;
    // An item that holds others stays a menu whatever its caption.
    const bool separator = text == "-" && !entry->subMenu;
    entry->action->setSeparator(separator);
    entry->action->setText(separator ? QString() : toDisplayText(text));
}

bool WindowMenus::enabled(std::string_view array, int index) const {
    const MenuEntry* entry = find(array, index);
    return entry && entry->enabled;
}

void WindowMenus::setEnabled(std::string_view array, int index, bool enabled) {
    MenuEntry* entry = find(array, index);
    if (!entry) return;
    entry->enabled = enabled;
    entry->action->setEnabled(enabled);
}

bool WindowMenus::checked(std::string_view array, int index) const {
    const MenuEntry* entry = find(array, index);
    return entry && entry->action->isChecked();
}

void WindowMenus::setChecked(std::string_view array, int index, bool checked) {
    MenuEntry* entry = find(array, index);
    if (!entry) return;
    // Only a tick makes the item checkable; clearing it leaves checkability as it was, so the item
    // stays checkable.
    if (checked) entry->action->setCheckable(true);
    entry->action->setChecked(checked);
}

bool WindowMenus::visible(std::string_view array, int index) const {
    const MenuEntry* entry = find(array, index);
    return entry && entry->action->isVisible();
}

void WindowMenus::setVisible(std::string_view array, int index, bool visible) {
    if (MenuEntry* entry = find(array, index)) entry->action->setVisible(visible);
}

QAction* WindowMenus::action(std::string_view array, int index) const {
    const MenuEntry* entry = find(array, index);
    return entry ? entry->action : nullptr;
}

QMenu* WindowMenus::subMenu(std::string_view array, int index) const {
    const MenuEntry* entry = find(array, index);
    return entry ? entry->subMenu : nullptr;
}

void WindowMenus::popUp(std::string_view array, int index) {
    // MFormat ignores the index; for Menu only entries with a pop-up, such as index 13, show
    // anything, and plain commands like index 0 give nullptr. Any other array pops up nothing.
    QMenu* menu = array == ctl::MFormat ? formatMenu_ : array == ctl::Menu ? subMenu(array, index) : nullptr;
    // exec returns after the chosen action's triggered signal, and so its handler, has run.
    if (menu) menu->exec(QCursor::pos());
}

void WindowMenus::setHandler(std::function<void(std::string_view, int)> handler) {
    handler_ = std::move(handler);
}

}  // namespace skyvane
