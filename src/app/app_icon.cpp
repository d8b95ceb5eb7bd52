/*
 * Paints a chip with plain filled rectangles on a pixmap in memory and returns it as an icon.
 */
#include "app/app_icon.h"

#include <QPainter>
#include <QPixmap>

QIcon AppIcon() {
  // Drawn from the 16 colours of the classic VGA palette only.
  const QColor board(0, 128, 0);
  const QColor body(0, 0, 0);
  const QColor pin(192, 192, 192);
  const QColor trace(255, 255, 0);
  const QColor mark(255, 255, 255);

  QPixmap pixmap(32, 32);
  pixmap.fill(board);
  QPainter painter(&pixmap);
  painter.setPen(Qt::NoPen);
  painter.setBrush(trace);
  painter.drawRect(0, 3, 32, 2);
  painter.drawRect(0, 27, 32, 2);
  painter.setBrush(pin);
  // x takes 8, 12, 16 and 20: four pins per side, ending at y 9 above and starting at 23 below,
  // the body's edges.
  for (int x = 8; x <= 22; x += 4) {
    painter.drawRect(x, 5, 2, 4);
    painter.drawRect(x, 23, 2, 4);
  }
  painter.setBrush(body);
  painter.drawRect(6, 9, 20, 14);
  painter.setBrush(mark);
  painter.drawRect(8, 11, 2, 2);
  painter.end();
  return QIcon(pixmap);
}
