#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

namespace ui {

// Where a window frame goes: at frame's own top-left corner when the frame lies wholly inside
// `available`, otherwise moved the least distance that puts it inside. A frame wider or taller
// than `available` is aligned to its left or top edge.
QPoint PlaceInside(QRect frame, QRect available);

// Moves a top-level `window` so that its frame starts at `wanted`, or as near to it as keeps the
// whole frame inside the available area of the window's screen.
void PlaceOnScreen(QWidget* window, QPoint wanted);

// A top-level window's size and place in its normal (not maximised) state, and whether it is
// maximised; what is not known is left out.
struct WindowPlacement {
  std::optional<QSize> size;             // of the window itself, without its frame
  std::optional<QPoint> frame_position;  // of its frame's top-left corner
  bool maximized = false;
};

// The placement of a top-level `window` as it stands.
WindowPlacement PlacementOf(const QWidget* window);

// Gives a top-level `window`, before it is shown, the size and place of `placement` as far as
// the screens allow; `default_position` stands for a frame position that is missing or lies on
// no screen. The window goes to the screen its frame would overlap most, takes the size within
// its minimum size and the room of that screen, is moved inside its available area
// (PlaceOnScreen), and is shown maximised there when `placement` says so.
void RestorePlacement(QWidget* window, const WindowPlacement& placement, QPoint default_position);

}  // namespace ui
