// The conductor's side of the layout: the Start / Stop command is held off while controls
// move, and the instruments are redrawn into the cleared boxes afterwards.
#include "app/core/acquisition.h"
#include "seams/control_names.h"

namespace skyvane {

void Acquisition::setWindowProperties(ControlProperties* properties) {
    properties_ = properties;
    layout_.reset();
    if (properties_ == nullptr) return;
    layout_.emplace(*properties_, events(), proportions);
    layout_->setRedraw(layoutRedraw_);
}

void Acquisition::setLayoutRedraw(LayoutRedraw* redraw) {
    layoutRedraw_ = redraw;
    if (layout_) layout_->setRedraw(redraw);
}

void Acquisition::Form_Resize() {
    if (!layout_) return;
    if (layout_->resizeWantsLayout(PlacementDone)) shell().OrdneControls();
}

void Acquisition::layoutAndRedraw() {
    if (!layout_) return;
    layout_->LayoutPending = 0;
    // Events are served between the controls; a Start or Stop then would run into a half-laid
    // out window.
    window().setMenuEnabled(ctl::Menu, 0, false);
    layout_->arrange(LastScaleWidth, LastScaleHeight);
    rs.RedrawRequest = 2;
    if (!rs.AcquisitionRunning) Ablauf();
    window().setMenuEnabled(ctl::Menu, 0, true);
}

void Acquisition::SaveSize(std::string_view control) {
    if (layout_) layout_->SaveSize(control);
}

}  // namespace skyvane
