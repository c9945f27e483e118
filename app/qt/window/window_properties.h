#pragma once
// The main window's and its controls' properties by design name, in twips, points and colour
// values. The window's Width and Height are its size without the desktop's frame, menu bar
// included; Left and Top its frame's corner. GPSWindow owns one and answers ControlProperties
// through it.
#include "seams/control_properties.h"

namespace skyvane {

class GPSWindow;

class WindowProperties final : public ControlProperties {
public:
    explicit WindowProperties(GPSWindow& window) : window_(window) {}
    WindowProperties(const WindowProperties&) = delete;
    WindowProperties& operator=(const WindowProperties&) = delete;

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

private:
    GPSWindow& window_;
    int windowMousePointer_ = 0;
};

}  // namespace skyvane
