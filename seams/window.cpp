#include "seams/window.h"
#include "seams/control_names.h"

namespace skyvane {

std::string RecordingWindow::caption(std::string_view control) const {
    auto it = captions_.find(control);
    return it == captions_.end() ? std::string() : it->second;
}

void RecordingWindow::setCaption(std::string_view control, const std::string& text) {
    captions_[std::string(control)] = text;
}

bool RecordingWindow::menuExists(std::string_view array, int index) const {
    return menus_.count({std::string(array), index}) != 0;
}

std::string RecordingWindow::menuCaption(std::string_view array, int index) const {
    auto it = menus_.find({std::string(array), index});
    return it == menus_.end() ? std::string() : it->second.caption;
}

void RecordingWindow::setMenuCaption(std::string_view array, int index, const std::string& text) {
    auto it = menus_.find({std::string(array), index});
    if (it != menus_.end()) it->second.caption = text;
}

bool RecordingWindow::menuEnabled(std::string_view array, int index) const {
    auto it = menus_.find({std::string(array), index});
    return it != menus_.end() && it->second.enabled;
}

void RecordingWindow::setMenuEnabled(std::string_view array, int index, bool enabled) {
    auto it = menus_.find({std::string(array), index});
    if (it != menus_.end()) it->second.enabled = enabled;
}

bool RecordingWindow::menuChecked(std::string_view array, int index) const {
    auto it = menus_.find({std::string(array), index});
    return it != menus_.end() && it->second.checked;
}

void RecordingWindow::setMenuChecked(std::string_view array, int index, bool checked) {
    auto it = menus_.find({std::string(array), index});
    if (it != menus_.end()) it->second.checked = checked;
}

void RecordingWindow::popUpMenu(std::string_view array, int index) {
    popUps.push_back(array == ctl::MFormat ? std::string(array) : std::string(array) + "(" + std::to_string(index) + ")");
    if (onPopUp) onPopUp(array, index);
}

void RecordingWindow::addMenu(std::string_view array, int index, const std::string& caption,
                              bool enabled) {
    menus_[{std::string(array), index}] = MenuItem{caption, enabled};
}

}  // namespace skyvane
