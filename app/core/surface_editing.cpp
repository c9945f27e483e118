// Moving and resizing the instruments, the labels and the window with the mouse, the format
// menu of a control and the surface menu (lock and layout reset).
#include "app/core/surface_editing.h"

#include "app/core/acquisition.h"

#include <algorithm>

#include "seams/control_names.h"
#include "seams/menu_commands.h"

namespace skyvane {

namespace {

constexpr int PointerNone = 0;
constexpr int PointerResize = 8;
constexpr int PointerMove = 15;

// The signal bar moves from anywhere and is not cleared while it is resized: its drawing
// covers the whole box anyway.
constexpr std::string_view SignalBox = ctl::Anzeige_Empfang;

// A text block's corner stops following the mouse here: a block dragged down to nothing could
// never be grabbed again.
constexpr double MinTextBlockTwips = 120;

// So much of the window stays on the desktop when it is dragged off an edge.
constexpr double WindowKeptOnDesktopTwips = 100;

bool isTextBlock(std::string_view label) { return label == ctl::GPS_Daten || label == ctl::RDS_Info; }

bool onlyShift(int shift) { return shift == ShiftMask; }

// Which of the box's measures a resize starts from, and how its height follows the drag.
enum class HeightRule {
    SquareUnlessShift,  // dials: the height equals the width unless Shift is held
    Free,               // the height follows the mouse
};

HeightRule heightRule(std::string_view box) {
    if (box == ctl::Anzeige_Hoehe || box == SignalBox) return HeightRule::Free;
    return HeightRule::SquareUnlessShift;
}

}  // namespace

int SurfaceEditing::pointerOf(std::string_view control) const {
    if (!acq_.session.windowProperties() || control.empty()) return PointerNone;
    return acq_.session.windowProperties()->mousePointer(control).value_or(PointerNone);
}

void SurfaceEditing::setPointer(std::string_view control, int pointer) {
    if (acq_.session.windowProperties() && !control.empty()) acq_.session.windowProperties()->setMousePointer(control, pointer);
}

void SurfaceEditing::controlMouse(std::string_view control, const MouseEvent& e) {
    if (!acq_.session.windowProperties()) return;
    switch (acq_.session.windowProperties()->kind(control)) {
        case ControlKind::Window:
            if (e.action == MouseAction::Down) Form_MouseDown(e.button, e.shift, e.x, e.y);
            if (e.action == MouseAction::Move) Form_MouseMove(e.button, e.shift, e.x, e.y);
            if (e.action == MouseAction::Up) Form_MouseUp(e.button, e.shift, e.x, e.y);
            break;
        case ControlKind::PictureBox:
            if (e.action == MouseAction::Down) Anzeige_MouseDown(control, e.button, e.shift, e.x, e.y);
            if (e.action == MouseAction::Move) Anzeige_MouseMove(control, e.button, e.shift, e.x, e.y);
            if (e.action == MouseAction::Up) Anzeige_MouseUp(control, e.button, e.shift, e.x, e.y);
            break;
        case ControlKind::Label:
            if (e.action == MouseAction::Down) Label_MouseDown(control, e.button, e.shift, e.x, e.y);
            if (e.action == MouseAction::Move) Label_MouseMove(control, e.button, e.shift, e.x, e.y);
            if (e.action == MouseAction::Up) Label_MouseUp(control, e.button, e.shift, e.x, e.y);
            break;
        case ControlKind::None:
            break;
    }
}

int SurfaceEditing::pressPointer(std::string_view control, float x, float y) const {
    if (!acq_.session.windowProperties()) return PointerNone;
    switch (acq_.session.windowProperties()->kind(control)) {
        case ControlKind::Window:
            return !SurfaceUnlocked && acq_.session.windowProperties()->mainWindowState() == WindowState::Normal ? PointerMove
                                                                                              : PointerNone;
        case ControlKind::Label:
            return SurfaceUnlocked ? PointerMove : PointerNone;
        case ControlKind::PictureBox: {
            if (!SurfaceUnlocked) return PointerNone;
            if (control == SignalBox) return PointerMove;
            const double width = acq_.session.windowProperties()->number(control, NumberProperty::Width).value_or(0);
            const double height = acq_.session.windowProperties()->number(control, NumberProperty::Height).value_or(0);
            return x < width / 2 && y < height / 2 ? PointerMove : PointerResize;
        }
        case ControlKind::None:
            break;
    }
    return PointerNone;
}

// --- The instrument boxes -------------------------------------------------------------------

void SurfaceEditing::Anzeige_MouseDown(std::string_view box, int button, int shift, float x, float y) {
    CurrentControl = box;
    if (!acq_.session.windowProperties()) return;
    const bool signalBar = box == SignalBox;
    if (SurfaceUnlocked) {
        // The signal bar has no quarter to grip it by: a left press anywhere moves it.
        if (button == LeftButton) setPointer(box, signalBar ? PointerMove : pressPointer(box, x, y));
        if (button == RightButton) setPointer(box, PointerResize);
    }
    if (!SurfaceUnlocked && button == RightButton) {
        // A box has no background style of its own to make transparent.
        acq_.window().setMenuEnabled(ctl::MTMaus, cmd::MTMaus::Font, true);
        acq_.window().setMenuEnabled(ctl::MTMaus, cmd::MTMaus::FontColour, true);
        acq_.window().setMenuEnabled(ctl::MTMaus, cmd::MTMaus::BackColour, true);
        acq_.window().setMenuEnabled(ctl::MTMaus, cmd::MTMaus::Transparent, false);
        acq_.window().popUpMenu(ctl::MFormat, 0);
    } else if (signalBar ? (SurfaceUnlocked && button == RightButton)
                         : (pointerOf(box) == PointerResize || (SurfaceUnlocked && button == RightButton))) {
        startBoxResize(box, shift);
    }
    DragStartX = x;
    DragStartY = y;
}

void SurfaceEditing::startBoxResize(std::string_view box, int shift) {
    ControlProperties& c = *acq_.session.windowProperties();
    const double width = c.number(box, NumberProperty::Width).value_or(0);
    const double height = c.number(box, NumberProperty::Height).value_or(0);
    StartWidth = static_cast<std::int32_t>(width);
    if (box == SignalBox) {
        StartHeight = static_cast<float>(height);
        return;
    }
    if (box == ctl::Anzeige_Sats)
        StartHeight = static_cast<float>(width);
    else if (box == ctl::Anzeige_Hoehe)
        // Shift at the press starts the profile from a square.
        StartHeight = static_cast<float>(onlyShift(shift) ? width : height);
    else
        StartHeight = static_cast<float>(onlyShift(shift) ? height : width);
    // A box that fits its image would snap back to the image's size.
    c.setFlag(box, FlagProperty::AutoSize, false);
}

void SurfaceEditing::Anzeige_MouseMove(std::string_view box, int button, int shift, float x, float y) {
    if (!acq_.session.windowProperties()) return;
    const bool signalBar = box == SignalBox;
    if (SurfaceUnlocked && button == LeftButton && (signalBar || pointerOf(box) == PointerMove))
        moveBy(box, x - DragStartX, y - DragStartY);
    const bool resizing = signalBar ? (SurfaceUnlocked && button == RightButton)
                                    : ((button == LeftButton && pointerOf(box) == PointerResize) ||
                                       (SurfaceUnlocked && button == RightButton));
    if (resizing) resizeBox(box, shift, x, y);
}

void SurfaceEditing::resizeBox(std::string_view box, int shift, float x, float y) {
    ControlProperties& c = *acq_.session.windowProperties();
    const double width = StartWidth + static_cast<double>(x - DragStartX);
    c.setNumber(box, NumberProperty::Width, width);
    const double freeHeight = static_cast<double>(StartHeight) + static_cast<double>(y - DragStartY);
    if (heightRule(box) == HeightRule::Free || onlyShift(shift))
        c.setNumber(box, NumberProperty::Height, freeHeight);
    else
        c.setNumber(box, NumberProperty::Height, width);
    if (box != SignalBox && acq_.session.layoutRedraw()) {
        acq_.session.layoutRedraw()->clearBox(box);
        acq_.session.layoutRedraw()->drawBoxBackground(box);
    }
    // The instrument comes back at its new size at once: a later pass may not come soon (none
    // while paused) nor find it due (the compass at a standstill).
    acq_.redrawInstruments();
}

void SurfaceEditing::Anzeige_MouseUp(std::string_view, int, int, float, float) {
    endDrag(true);
}

void SurfaceEditing::endDrag(bool layOut) {
    if (pointerOf(CurrentControl) == PointerNone) return;
    acq_.session.SaveSize(CurrentControl);
    // While acquisition runs the dropped box stays where it is and the next pass draws it.
    if (layOut && !acq_.rs.AcquisitionRunning) acq_.shell().OrdneControls();
    setPointer(CurrentControl, PointerNone);
}

void SurfaceEditing::moveBy(std::string_view control, float dx, float dy) {
    ControlProperties& c = *acq_.session.windowProperties();
    if (const auto left = c.number(control, NumberProperty::Left))
        c.setNumber(control, NumberProperty::Left, *left + static_cast<double>(dx));
    if (const auto top = c.number(control, NumberProperty::Top))
        c.setNumber(control, NumberProperty::Top, *top + static_cast<double>(dy));
}

// --- The window's background ----------------------------------------------------------------

void SurfaceEditing::Form_MouseDown(int button, int, float x, float y) {
    if (button == RightButton) acq_.window().popUpMenu(ctl::Menu, cmd::Menu::SurfaceMenu);
    if (button == LeftButton) {
        CurrentControl = MainWindowName;
        setPointer(MainWindowName, PointerMove);
        DragStartX = x;
        DragStartY = y;
    }
}

void SurfaceEditing::Form_MouseMove(int button, int, float x, float y) {
    if (!acq_.session.windowProperties()) return;
    ControlProperties& c = *acq_.session.windowProperties();
    if (pointerOf(MainWindowName) != PointerMove || c.mainWindowState() != WindowState::Normal ||
        SurfaceUnlocked || button != LeftButton)
        return;
    // At least a strip of the window stays on the desktop to grab it by. A desktop not measured
    // yet has no edges to keep to.
    const MonitorArea& desktop = acq_.session.monitors.DesktopArea;
    const auto keepOnDesktop = [](double place, double extent, double desktopExtent) {
        if (desktopExtent <= 0) return place;
        if (place + extent < 0) place = WindowKeptOnDesktopTwips - extent;
        if (place > desktopExtent) place = desktopExtent - WindowKeptOnDesktopTwips;
        return place;
    };
    const auto left = c.number(MainWindowName, NumberProperty::Left);
    const auto width = c.number(MainWindowName, NumberProperty::Width);
    if (left && width)
        c.setNumber(MainWindowName, NumberProperty::Left,
                    keepOnDesktop(*left + static_cast<double>(x - DragStartX), *width, desktop.Width));
    const auto top = c.number(MainWindowName, NumberProperty::Top);
    const auto height = c.number(MainWindowName, NumberProperty::Height);
    if (top && height)
        c.setNumber(MainWindowName, NumberProperty::Top,
                    keepOnDesktop(*top + static_cast<double>(y - DragStartY), *height, desktop.Height));
}

void SurfaceEditing::Form_MouseUp(int, int, float, float) {
    // The window's place is stored when the program ends.
    if (pointerOf(CurrentControl) != PointerNone) setPointer(CurrentControl, PointerNone);
}

// --- The labels -----------------------------------------------------------------------------

void SurfaceEditing::Label_MouseDown(std::string_view label, int button, int, float x, float y) {
    CurrentControl = label;
    if (!isTextBlock(label)) {
        LabelMouseDown(button, x, y);
        return;
    }
    if (button == LeftButton && SurfaceUnlocked)
        setPointer(label, PointerMove);
    else if (button == RightButton && SurfaceUnlocked)
        setPointer(label, PointerResize);
    if (button == RightButton && !SurfaceUnlocked) {
        PopFormat();
    } else if (button == RightButton && SurfaceUnlocked && acq_.session.windowProperties()) {
        StartWidth = static_cast<std::int32_t>(acq_.session.windowProperties()->number(label, NumberProperty::Width).value_or(0));
        StartHeight = static_cast<float>(acq_.session.windowProperties()->number(label, NumberProperty::Height).value_or(0));
    }
    DragStartX = x;
    DragStartY = y;
}

void SurfaceEditing::LabelMouseDown(int button, float x, float y) {
    if (button == LeftButton && SurfaceUnlocked) setPointer(CurrentControl, PointerMove);
    // The right button opens the format menu whether the surface is locked or not.
    if (button == RightButton) {
        PopFormat();
        return;
    }
    DragStartX = x;
    DragStartY = y;
}

void SurfaceEditing::Label_MouseMove(std::string_view label, int button, int, float x, float y) {
    if (!acq_.session.windowProperties() || !SurfaceUnlocked) return;
    if (button == LeftButton) moveBy(label, x - DragStartX, y - DragStartY);
    if (button == RightButton && isTextBlock(label)) {
        // The top-left corner stays; the bottom-right corner follows the mouse.
        const double width = StartWidth - static_cast<double>(DragStartX - x);
        const double height = static_cast<double>(StartHeight) - static_cast<double>(DragStartY - y);
        acq_.session.windowProperties()->setNumber(label, NumberProperty::Width, std::max(width, MinTextBlockTwips));
        acq_.session.windowProperties()->setNumber(label, NumberProperty::Height, std::max(height, MinTextBlockTwips));
    }
}

void SurfaceEditing::Label_MouseUp(std::string_view, int, int, float, float) { endDrag(false); }

// --- The format menu ------------------------------------------------------------------------

void SurfaceEditing::PopFormat() {
    acq_.window().setMenuEnabled(ctl::MTMaus, cmd::MTMaus::Font, true);
    acq_.window().setMenuEnabled(ctl::MTMaus, cmd::MTMaus::FontColour, true);
    acq_.window().setMenuEnabled(ctl::MTMaus, cmd::MTMaus::Transparent, true);
    if (const auto style = acq_.session.windowProperties() ? acq_.session.windowProperties()->backStyle(CurrentControl) : std::nullopt) {
        // A transparent label has no background colour to choose.
        const bool transparent = *style == BackStyleTransparent;
        acq_.window().setMenuChecked(ctl::MTMaus, cmd::MTMaus::Transparent, transparent);
        acq_.window().setMenuEnabled(ctl::MTMaus, cmd::MTMaus::BackColour, !transparent);
    }
    acq_.window().popUpMenu(ctl::MFormat, 0);
}

void SurfaceEditing::redrawAfterRestyle() {
    // At once also while running or paused: a pass draws only what its sentence makes due.
    if (acq_.rs.RedrawRequest != Redraw::None) acq_.redrawInstruments();
}

void SurfaceEditing::MTMaus_Click(int index) {
    if (!acq_.session.windowProperties()) return;
    ControlProperties& c = *acq_.session.windowProperties();
    const std::string control = CurrentControl;
    const bool box = c.kind(control) == ControlKind::PictureBox;
    switch (index) {
        case cmd::MTMaus::Font: {
            acq_.events().serveEvents();
            FontChoice preset;
            preset.name = c.fontName(control).value_or("");
            preset.size = c.number(control, NumberProperty::FontSize).value_or(0);
            preset.bold = c.flag(control, FlagProperty::FontBold).value_or(false);
            preset.italic = c.flag(control, FlagProperty::FontItalic).value_or(false);
            preset.strikethru = c.flag(control, FlagProperty::FontStrikethru).value_or(false);
            preset.underline = c.flag(control, FlagProperty::FontUnderline).value_or(false);
            if (const auto chosen = dialogs_ ? dialogs_->ShowFont(preset) : std::nullopt) {
                c.setFontName(control, chosen->name);
                c.setNumber(control, NumberProperty::FontSize, chosen->size);
                c.setFlag(control, FlagProperty::FontBold, chosen->bold);
                c.setFlag(control, FlagProperty::FontItalic, chosen->italic);
                c.setFlag(control, FlagProperty::FontStrikethru, chosen->strikethru);
                c.setFlag(control, FlagProperty::FontUnderline, chosen->underline);
                if (box) acq_.rs.RedrawRequest = Redraw::LabelsAndInstruments;
            }
            // Also after a cancel: the layout keeps whatever size the font has now in
            // proportion to the window.
            const auto fontSize = c.number(control, NumberProperty::FontSize);
            const auto innerWidth = c.number(MainWindowName, NumberProperty::ScaleWidth);
            if (fontSize && *fontSize > 0 && innerWidth)
                acq_.session.proportions.set(c.tabIndexOf(control), 5, static_cast<float>(*innerWidth / *fontSize));
            CurrentControl.clear();
            redrawAfterRestyle();
            break;
        }
        case cmd::MTMaus::FontColour: {
            acq_.events().serveEvents();
            const std::uint32_t preset = c.colour(control, ColourProperty::ForeColor).value_or(0);
            if (const auto chosen = dialogs_ ? dialogs_->ShowColor(preset) : std::nullopt)
                c.setColour(control, ColourProperty::ForeColor, *chosen);
            if (box) acq_.rs.RedrawRequest = Redraw::LabelsAndInstruments;
            CurrentControl.clear();
            redrawAfterRestyle();
            break;
        }
        case cmd::MTMaus::BackColour: {
            acq_.events().serveEvents();
            const std::uint32_t preset = c.colour(control, ColourProperty::BackColor).value_or(0);
            if (const auto chosen = dialogs_ ? dialogs_->ShowColor(preset) : std::nullopt) {
                c.setColour(control, ColourProperty::BackColor, *chosen);
                // A box's new background wipes its drawing; no redraw is requested, but the
                // instrument comes back on the new background at once.
                if (box) acq_.redrawInstruments();
            }
            CurrentControl.clear();
            break;
        }
        case cmd::MTMaus::Transparent:
            if (const auto style = c.backStyle(control))
                c.setBackStyle(control, *style == BackStyleTransparent ? BackStyleOpaque : BackStyleTransparent);
            break;
        default:
            break;
    }
}

// --- The surface menu -----------------------------------------------------------------------

void SurfaceEditing::MOber_Click(int index) {
    if (index == cmd::MOber::Locked) {
        // Ticked means locked: unticking it unlocks the surface.
        const bool wasTicked = acq_.window().menuChecked(ctl::MOber, cmd::MOber::Locked);
        acq_.window().setMenuChecked(ctl::MOber, cmd::MOber::Locked, !wasTicked);
        SurfaceUnlocked = wasTicked;
    } else if (index == cmd::MOber::Reset) {
        if (acq_.boxes().show(acq_.texts.message(MessageRow::ResetLayoutTitle),
                              acq_.texts.message(MessageRow::ResetLayoutQuestion), MsgIcon::Question,
                              MsgButtons::YesNo) == MsgAnswer::Yes)
            acq_.session.SaveLayoutOnExit = false;
    }
}


}  // namespace skyvane
