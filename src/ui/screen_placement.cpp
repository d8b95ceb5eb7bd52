#include "ui/screen_placement.h"

#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace ui {

QPoint PlaceInside(QRect frame, QRect available) {
  const int x = std::clamp(frame.left(), available.left(),
                           std::max(available.left(), available.right() + 1 - frame.width()));
  const int y = std::clamp(frame.top(), available.top(),
                           std::max(available.top(), available.bottom() + 1 - frame.height()));
  return QPoint(x, y);
}

void PlaceOnScreen(QWidget* window, QPoint wanted) {
  // Before the window is shown the desktop has not told its frame yet; a title bar of the
  // style's height and a border of its frame width stand in for it.
  QMargins frame;
  if (window->windowHandle()) frame = window->windowHandle()->frameMargins();
  if (frame.isNull()) {
    const int border = window->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, window);
    const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    frame = QMargins(border, border + title, border, border);
  }
  const QRect frame_rect(wanted, window->size().grownBy(frame));
  window->move(PlaceInside(frame_rect, window->screen()->availableGeometry()));
}

}  // namespace ui
