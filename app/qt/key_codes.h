#pragma once
// Keys as the acquisition core knows them: Windows virtual key codes and the shift state
// (1 Shift, 2 Ctrl, 4 Alt).
#include <Qt>

namespace skyvane {

inline constexpr int ShiftMask = 1;
inline constexpr int CtrlMask = 2;
inline constexpr int AltMask = 4;

// 0 for a key that has no virtual key code.
int virtualKeyCode(int qtKey);
int shiftState(Qt::KeyboardModifiers modifiers);

}  // namespace skyvane
