#pragma once
// Mouse buttons on the main window's labels, picture boxes and inner area, handed to the mouse
// handler by design name, and the shape a press would give shown while the mouse only hovers.
// GPSWindow owns one and hands it the mouse events its filter sees.
#include <functional>
#include <string_view>

class QMouseEvent;
class QObject;
class QWidget;

namespace skyvane {

class GPSWindow;
struct MouseEvent;

class WindowMouse {
public:
    explicit WindowMouse(GPSWindow& window) : window_(window) {}
    WindowMouse(const WindowMouse&) = delete;
    WindowMouse& operator=(const WindowMouse&) = delete;

    void setHandler(std::function<void(std::string_view control, const MouseEvent& event)> handler);
    void setPressHint(std::function<int(std::string_view control, float x, float y)> hint);
    // A press, a move or a release on a control or the inner area; true when it is consumed.
    bool route(QObject* watched, QMouseEvent* event);

private:
    void applyPressHint(QWidget* widget, std::string_view control, float x, float y);

    GPSWindow& window_;
    std::function<void(std::string_view, const MouseEvent&)> handler_;
    std::function<int(std::string_view, float, float)> pressHint_;
};

}  // namespace skyvane
