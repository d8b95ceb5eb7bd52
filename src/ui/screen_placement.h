#pragma once

#include <QMargins>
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

// Where a tool window's frame goes beside a main window's frame `main`, all within `available`
// (the screen's available area): of the width of `frame` and the height of `main` as far as
// `available` has room for them; on main's right where there is room, else on its left, else over
// main's right part. Over it, it leaves `keep_clear` in view (the table's current cell, say):
// narrowed to start right of it while `least_width` remains, else above or below it, where there
// is more room.
QRect PlaceBeside(QSize frame, QRect main, QRect available, QRect keep_clear, int least_width);

// The frame around a top-level window's client area; before the desktop has told the window
// (before it is first shown), a frame of the style's title bar and border.
QMargins FrameMarginsOf(const QWidget* window);

// Moves a top-level `window` so that its frame starts at `wanted`, or as near to it as keeps the
// whole frame inside the available area of the window's screen.
void PlaceOnScreen(QWidget* window, QPoint wanted);

// A top-level window's place and size in its normal (not maximised) state, both of the window
// itself without its frame (QWidget::geometry), and whether it is maximised; what is not known
// is left out.
struct WindowPlacement {
  std::optional<QPoint> position;
  std::optional<QSize> size;
  bool maximized = false;
};

// The placement of a top-level `window` as it stands; of a maximised or minimised one, the
// place it goes back to.
WindowPlacement PlacementOf(const QWidget* window);

// Gives a top-level `window`, before it is shown, the place and size of `placement` as far as
// the screens allow. The window goes to the screen its frame would overlap most, takes the size
// within its minimum size and the room of that screen, and is moved the least that puts its
// frame inside the screen's available area; it is shown maximised there when `placement` says
// so. A place that is missing or lies on no screen gives way to a frame at `default_position`
// (PlaceOnScreen).
void RestorePlacement(QWidget* window, const WindowPlacement& placement, QPoint default_position);

}  // namespace ui
