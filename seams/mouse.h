#pragma once
// Mouse events as the window's handlers take them: the button (at a press or release the one
// pressed or released, while moving the set of buttons held), the shift state and the
// position in twips from the top-left corner of the control under the mouse.
namespace skyvane {

enum class MouseAction { Down, Move, Up };

inline constexpr int LeftButton = 1;
inline constexpr int RightButton = 2;
inline constexpr int MiddleButton = 4;

inline constexpr int ShiftMask = 1;
inline constexpr int CtrlMask = 2;
inline constexpr int AltMask = 4;

struct MouseEvent {
    MouseAction action = MouseAction::Down;
    int button = 0;
    int shift = 0;
    float x = 0;  // twips
    float y = 0;  // twips
};

}  // namespace skyvane
