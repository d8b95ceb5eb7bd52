#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

namespace ui {

// Where a window frame goes: at frame's own top-left corner when the frame lies wholly inside
// `available`, otherwise moved the least distance that puts it inside. A frame wider or taller
// than `available` is aligned to its left or top edge.
QPoint PlaceInside(QRect frame, QRect available);

// Moves a top-level `window` so that its frame starts at `wanted`, or as near to it as keeps the
// whole frame inside the available area of the window's screen.
void PlaceOnScreen(QWidget* window, QPoint wanted);

}  // namespace ui
