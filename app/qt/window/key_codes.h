#pragma once
// Keys as the acquisition core knows them: Windows virtual key codes and the shift state
// (1 Shift, 2 Ctrl, 4 Alt).
#include <Qt>

#include "seams/mouse.h"  // the shift state's masks, shared with the mouse

namespace skyvane {

// 0 for a key that has no virtual key code.
int virtualKeyCode(int qtKey);
int shiftState(Qt::KeyboardModifiers modifiers);

}  // namespace skyvane
