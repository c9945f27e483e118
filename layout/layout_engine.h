#pragma once
// `OrdneControls`, `Form_Resize` and `SaveSize`: every label and instrument box of the main
// window keeps its place, size and font size in proportion to the window's inner size (the
// `ProportionTable`). The engine works over the window's properties; the clearing and
// background drawing of the boxes and the window go through LayoutRedraw, and the acquisition
// side adds the Start / Stop lock and the instruments' redraw (Acquisition::layoutAndRedraw).
#include <cstdint>
#include <string_view>

#include "seams/clock.h"
#include "seams/control_properties.h"
#include "layout/proportion_table.h"

namespace skyvane {

// What a layout does to the boxes and the window beyond their properties; the Qt window
// implements it.
class LayoutRedraw {
public:
    virtual ~LayoutRedraw() = default;
    // Fills the box with its background colour.
    virtual void clearBox(std::string_view box) = 0;
    // The box's background image stretched over the whole box; nothing without an image.
    virtual void drawBoxBackground(std::string_view box) = 0;
    // The window's background image stretched over its inner area, behind all controls.
    virtual void redrawWindowBackground() = 0;
};

// The outer width the window takes before it has been placed: four thirds of the inner
// height plus 120 twips.
double fourThirdsWidth(double scaleHeight);

// Moves within this many twips of the right or bottom edge a control that lies beyond it.
inline constexpr double PullBackTwips = 150;

class LayoutEngine {
public:
    LayoutEngine(ControlProperties& controls, EventPump& events, ProportionTable& proportions)
        : controls_(controls), events_(events), proportions_(proportions) {}

    void setRedraw(LayoutRedraw* redraw) { redraw_ = redraw; }

    // `Form_Resize` up to the layout: serves pending events, applies the four-thirds rule while
    // the window is unplaced (which resizes it again) and decides whether a layout is due.
    // True when `OrdneControls` should run.
    bool resizeWantsLayout(bool placementDone);

    // The layout itself, steps in between the disabling and enabling of `Menu`(0): every
    // control from its row, then the boxes and the window cleared and their backgrounds
    // drawn, and the inner size taken as the size of this layout.
    void arrange(double& lastScaleWidth, std::int32_t& lastScaleHeight);

    // `SaveSize`: the proportions of control's place and size to the present inner size in its
    // row; a column whose divisor is 0 keeps its old value.
    void SaveSize(std::string_view control);

    std::int16_t LayoutPending = 0;

private:
    void arrangeControl(const std::string& name, double sw, double sh, double fx, double fy);
    // The stored value of column for row; 0 when none or outside the table.
    double stored(int row, int column) const;
    void redrawBackgrounds();

    ControlProperties& controls_;
    EventPump& events_;
    ProportionTable& proportions_;
    LayoutRedraw* redraw_ = nullptr;
};

}  // namespace skyvane
