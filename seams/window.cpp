/*
 * Keeps the window's state: captions, menu items, title and timer. Each setter stores the value
 * first, then forwards it to the attached view, if there is one. Getters read only the model, so
 * tests without a view see the same values. attachView takes over what a view already shows and
 * only then starts forwarding to it.
 */
#include "seams/window.h"

#include "seams/control_names.h"

namespace skyvane {

namespace {

// The menu arrays whose items the program names, with the highest index each may have.
constexpr std::pair<std::string_view, int> MenuArrays[] = {
    {ctl::Menu, 20}, {ctl::MOber, 50}, {ctl::MExtra, 10}, {ctl::Minfo, 20}, {ctl::MTMaus, 10},
};

}  // namespace

// Menu items are keyed by array name and index; an item that was never created or found yields
// nullptr. The key is built as a std::string because the map's key is a pair.
DisplayModel::MenuItem* DisplayModel::item(std::string_view array, int index) {
    auto it = menus_.find({std::string(array), index});
    return it == menus_.end() ? nullptr : &it->second;
}

const DisplayModel::MenuItem* DisplayModel::item(std::string_view array, int index) const {
    auto it = menus_.find({std::string(array), index});
    return it == menus_.end() ? nullptr : &it->second;
}

// captions_ compares with std::less<>, so it is searched by string_view without a copy; an unknown
// control reads as an empty caption.
std::string DisplayModel::caption(std::string_view control) const {
    auto it = captions_.find(control);
    return it == captions_.end() ? std::string() : it->second;
}

void DisplayModel::setCaption(std::string_view control, const std::string& text) {
    captions_[std::string(control)] = text;
    if (view_ != nullptr) view_->setCaption(control, text);
}

// Not stored in the model, so it cannot be read back; without a view it has no effect.
void DisplayModel::setAccessibleText(std::string_view control, const std::string& name,
                                     const std::string& description) {
    if (view_ != nullptr) view_->setAccessibleText(control, name, description);
}

void DisplayModel::setWindowCaption(const std::string& text) {
    windowCaption_ = text;
    if (view_ != nullptr) view_->setWindowCaption(text);
}

void DisplayModel::setWindowCaptionSuffix(const std::string& text) {
    windowCaptionSuffix_ = text;
    if (view_ != nullptr) view_->setWindowCaptionSuffix(text);
}

bool DisplayModel::menuExists(std::string_view array, int index) const { return item(array, index) != nullptr; }

std::string DisplayModel::menuCaption(std::string_view array, int index) const {
    const MenuItem* found = item(array, index);
    return found == nullptr ? std::string() : found->caption;
}

// Setting a missing item changes nothing and is not forwarded, so no setter can create an item;
// only addMenu and attachView do.
void DisplayModel::setMenuCaption(std::string_view array, int index, const std::string& text) {
    MenuItem* found = item(array, index);
    if (found == nullptr) return;
    found->caption = text;
    if (view_ != nullptr) view_->setMenuCaption(array, index, text);
}

// A missing item reads as disabled, and as unticked in menuChecked.
bool DisplayModel::menuEnabled(std::string_view array, int index) const {
    const MenuItem* found = item(array, index);
    return found != nullptr && found->enabled;
}

void DisplayModel::setMenuEnabled(std::string_view array, int index, bool enabled) {
    MenuItem* found = item(array, index);
    if (found == nullptr) return;
    found->enabled = enabled;
    if (view_ != nullptr) view_->setMenuEnabled(array, index, enabled);
}

bool DisplayModel::menuChecked(std::string_view array, int index) const {
    const MenuItem* found = item(array, index);
    return found != nullptr && found->checked;
}

void DisplayModel::setMenuChecked(std::string_view array, int index, bool checked) {
    MenuItem* found = item(array, index);
    if (found == nullptr) return;
    found->checked = checked;
    if (view_ != nullptr) view_->setMenuChecked(array, index, checked);
}

// With a view, the view's own menu runs the chosen command, and nothing is recorded nor passed to
// onPopUp.
void DisplayModel::popUpMenu(std::string_view array, int index) {
    if (view_ != nullptr) {
        view_->popUpMenu(array, index);
        return;
    }
    // The format menu is recorded bare ("MFormat") since its index is unused; others read like
    // "Menu(6)".
    popUps.push_back(array == ctl::MFormat ? std::string(array) : std::string(array) + "(" + std::to_string(index) + ")");
    if (onPopUp) onPopUp(array, index);
}

void DisplayModel::setTimerEnabled(bool enabled) {
    timerEnabled_ = enabled;
    if (view_ != nullptr) view_->setTimerEnabled(enabled);
}

void DisplayModel::setTimerInterval(int ms) {
    timerInterval_ = ms;
    if (view_ != nullptr) view_->setTimerInterval(ms);
}

// Replaces any item already at that index, so its tick is reset to false.
void DisplayModel::addMenu(std::string_view array, int index, const std::string& caption, bool enabled) {
    menus_[{std::string(array), index}] = MenuItem{caption, enabled};
}

// Detaches first, then copies the view's state; only at the end does it start forwarding to the
// view.
void DisplayModel::attachView(WindowControls& view, const std::vector<std::string>& controls) {
    view_ = nullptr;
    // Only the listed controls are copied; captions set earlier for other controls stay.
    for (const std::string& control : controls) captions_[control] = view.caption(control);
    // Items made by addMenu before attaching are dropped. Each array is probed at every index up
    // to its highest, 0..50 for MOber, so the gaps in the arrays are kept.
    menus_.clear();
    for (const auto& [array, highest] : MenuArrays)
        for (int index = 0; index <= highest; ++index)
            if (view.menuExists(array, index))
                menus_[{std::string(array), index}] =
                    MenuItem{view.menuCaption(array, index), view.menuEnabled(array, index), view.menuChecked(array, index)};
    // The title suffix is not read from the view, since WindowControls has no getter for it.
    windowCaption_ = view.windowCaption();
    timerEnabled_ = view.timerEnabled();
    timerInterval_ = view.timerInterval();
    view_ = &view;
}

}  // namespace skyvane
