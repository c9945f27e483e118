#pragma once
// The mouse pointer shape of a label or picture box. Its number is kept as given, because a
// drag in progress is told by it: 15 while moving, 8 while resizing, 0 otherwise.
#include <Qt>

namespace skyvane {

inline constexpr int PointerDefault = 0;
inline constexpr int PointerSizeNwSe = 8;
inline constexpr int PointerMove = 15;

inline Qt::CursorShape cursorForPointer(int pointer) {
    switch (pointer) {
    case PointerSizeNwSe: return Qt::SizeFDiagCursor;
    case PointerMove: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

}  // namespace skyvane
