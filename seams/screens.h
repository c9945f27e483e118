#pragma once
// The screens of the desktop, for the monitor table: where each lies on the virtual desktop,
// in pixels. The Qt program asks QGuiApplication; tests use FixedScreens.
#include <utility>
#include <vector>

namespace skyvane {

struct ScreenGeometry {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // Shows the same area as a screen before it in the list (a clone), and so is not counted.
    bool mirror = false;
};

class Screens {
public:
    virtual ~Screens() = default;
    // The screens in the system's order, the primary screen first. Empty when the platform
    // cannot list its monitors; then only the primary screen is known.
    virtual std::vector<ScreenGeometry> screens() const = 0;
    // The primary screen (all zeros when there is no screen at all).
    virtual ScreenGeometry primaryScreen() const = 0;
};

class FixedScreens final : public Screens {
public:
    FixedScreens() = default;
    FixedScreens(ScreenGeometry primary, std::vector<ScreenGeometry> list)
        : primary_(primary), list_(std::move(list)) {}
    std::vector<ScreenGeometry> screens() const override { return list_; }
    ScreenGeometry primaryScreen() const override { return primary_; }

private:
    ScreenGeometry primary_;
    std::vector<ScreenGeometry> list_;
};

}  // namespace skyvane
