#pragma once
// The layout's clearing of the instrument boxes and the window's background on the real
// window.
#include "app/qt/window/gps_window.h"
#include "layout/layout_engine.h"

namespace skyvane {

class WindowLayoutRedraw final : public LayoutRedraw {
public:
    explicit WindowLayoutRedraw(GPSWindow& window) : window_(window) {}

    void clearBox(std::string_view box) override;
    void drawBoxBackground(std::string_view box) override;
    void redrawWindowBackground() override;

private:
    GPSWindow& window_;
};

}  // namespace skyvane
