/*
 * Draws four one-pixel lines along a rectangle's edges, top and left in one palette colour, then
 * bottom and right in the other, so the later pair owns the two corners they share.
 */
#include "ui/bevel.h"

#include <QPainter>
#include <QPalette>
#include <QRect>

namespace ui {

void DrawBevel(QPainter& painter, const QRect& rect, const QPalette& palette, Bevel bevel) {
  const QColor light = palette.color(QPalette::Light);
  const QColor dark = palette.color(QPalette::Dark);
  const QPen pen = painter.pen();
  painter.setPen(bevel == Bevel::kRaised ? light : dark);
  painter.drawLine(rect.topLeft(), rect.topRight());
  painter.drawLine(rect.topLeft(), rect.bottomLeft());
  painter.setPen(bevel == Bevel::kRaised ? dark : light);
  painter.drawLine(rect.bottomLeft(), rect.bottomRight());
  painter.drawLine(rect.topRight(), rect.bottomRight());
  painter.setPen(pen);
}

}  // namespace ui
