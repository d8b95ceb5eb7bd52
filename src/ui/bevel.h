#pragma once

class QPainter;
class QPalette;
class QRect;

namespace ui {

enum class Bevel {
  kRaised,  // light top and left edges, dark bottom and right: a button face, a title cell
  kSunken,  // dark top and left edges, light bottom and right: a status bar panel
};

// Draws a one-pixel bevel on the outermost pixels of `rect`, in the Light and Dark colours of
// `palette`. The painter's pen is left as it was.
void DrawBevel(QPainter& painter, const QRect& rect, const QPalette& palette, Bevel bevel);

}  // namespace ui
