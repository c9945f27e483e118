// The layout as the window's size changes: the Start / Stop command is held off while controls
// move, and the instruments are redrawn into the cleared boxes at once afterwards.
#include "app/core/window_session.h"

#include "app/core/acquisition.h"
#include "seams/control_names.h"
#include "seams/menu_commands.h"

namespace skyvane {

void WindowSession::setWindowProperties(ControlProperties* properties) {
    properties_ = properties;
    layout_.reset();
    if (properties_ == nullptr) return;
    layout_.emplace(*properties_, acq_.events(), proportions);
    layout_->setRedraw(layoutRedraw_);
}

void WindowSession::setLayoutRedraw(LayoutRedraw* redraw) {
    layoutRedraw_ = redraw;
    if (layout_) layout_->setRedraw(redraw);
}

void WindowSession::Form_Resize() {
    if (!layout_) return;
    if (layout_->resizeWantsLayout(PlacementDone)) acq_.shell().OrdneControls();
}

void WindowSession::layoutAndRedraw() {
    if (!layout_) return;
    layout_->LayoutPending = 0;
    // Events are served between the controls; a Start or Stop then would run into a half-laid
    // out window.
    acq_.window().setMenuEnabled(ctl::Menu, cmd::Menu::StartStop, false);
    layout_->arrange(LastScaleWidth, LastScaleHeight);
    acq_.rs.RedrawRequest = Redraw::InstrumentsOnly;
    // The boxes are cleared: they show their instruments again at once, also while running or
    // paused, when no tick may come soon to draw them.
    acq_.redrawInstruments();
    acq_.window().setMenuEnabled(ctl::Menu, cmd::Menu::StartStop, true);
}

void WindowSession::SaveSize(std::string_view control) {
    if (layout_) layout_->SaveSize(control);
}

}  // namespace skyvane
