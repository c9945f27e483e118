#pragma once
// Moving, resizing and restyling the surface with the mouse: the instrument boxes, the labels
// and the window's background, the format menu `MFormat` of a control and the surface menu
// (lock and layout reset). A part of the conductor: it works on the conductor's window, layout
// and state, and keeps the drag state of its own.
#include <cstdint>
#include <string>
#include <string_view>

#include "seams/dialogs.h"
#include "seams/mouse.h"

namespace skyvane {

class Acquisition;

class SurfaceEditing {
public:
    explicit SurfaceEditing(Acquisition& conductor) : acq_(conductor) {}

    // The control, or the window (`MainWindowName`), on which the last button went down;
    // empty for none.
    std::string CurrentControl;
    // The surface lock is off: controls move and resize. Locked at every start.
    bool SurfaceUnlocked = false;
    // Where in `CurrentControl` the button went down, and its size when a resize began; twips.
    float DragStartX = 0;
    float DragStartY = 0;
    std::int32_t StartWidth = 0;
    float StartHeight = 0;
    // The font and colour dialogs of the format menu; without them its commands change nothing.
    void setFormatDialogs(FormatDialogs* dialogs) { dialogs_ = dialogs; }
    // A mouse event on a control or on the window's background (`MainWindowName`), handed to
    // that control's handler.
    void controlMouse(std::string_view control, const MouseEvent& event);
    // What a left press there would start now, as a pointer shape (15 move, 8 resize, 0 none).
    int pressPointer(std::string_view control, float x, float y) const;
    // The five instrument boxes.
    void Anzeige_MouseDown(std::string_view box, int button, int shift, float x, float y);
    void Anzeige_MouseMove(std::string_view box, int button, int shift, float x, float y);
    void Anzeige_MouseUp(std::string_view box, int button, int shift, float x, float y);
    // The window's background.
    void Form_MouseDown(int button, int shift, float x, float y);
    void Form_MouseMove(int button, int shift, float x, float y);
    void Form_MouseUp(int button, int shift, float x, float y);
    // The labels; `GPS_Daten` and `RDS_Info` also resize with the right button.
    void Label_MouseDown(std::string_view label, int button, int shift, float x, float y);
    void Label_MouseMove(std::string_view label, int button, int shift, float x, float y);
    void Label_MouseUp(std::string_view label, int button, int shift, float x, float y);
    void LabelMouseDown(int button, float x, float y);
    // The format menu `MFormat` for `CurrentControl`, and its commands (cmd::MTMaus).
    void PopFormat();
    void MTMaus_Click(int index);
    // The surface menu (cmd::MOber): the lock and the layout reset.
    void MOber_Click(int index);

private:
    int pointerOf(std::string_view control) const;
    void setPointer(std::string_view control, int pointer);
    void startBoxResize(std::string_view box, int shift);
    void resizeBox(std::string_view box, int shift, float x, float y);
    void moveBy(std::string_view control, float dx, float dy);
    void endDrag(bool layOut);
    void redrawAfterRestyle();

    Acquisition& acq_;
    FormatDialogs* dialogs_ = nullptr;
};

}  // namespace skyvane
