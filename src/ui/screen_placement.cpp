#include "ui/screen_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace ui {

// Before the window is shown the desktop has not told it its frame yet; a title bar of the
// style's height and a border of its frame width stand in for it.
QMargins FrameMarginsOf(const QWidget* window) {
  QMargins frame;
  if (window->windowHandle()) frame = window->windowHandle()->frameMargins();
  if (frame.isNull()) {
    const int border = window->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, window);
    const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    frame = QMargins(border, border + title, border, border);
  }
  return frame;
}

namespace {

// The screen whose area `frame` overlaps most; none when it overlaps none.
QScreen* ScreenOverlappedMost(QRect frame) {
  QScreen* best = nullptr;
  qint64 best_area = 0;
  for (QScreen* screen : QGuiApplication::screens()) {
    const QRect overlap = frame.intersected(screen->geometry());
    const qint64 area = qint64{overlap.width()} * overlap.height();
    if (!overlap.isEmpty() && area > best_area) {
      best = screen;
      best_area = area;
    }
  }
  return best;
}

}  // namespace

QRect PlaceBeside(QSize frame, QRect main, QRect available, QRect keep_clear, int least_width) {
  QRect beside_main = main.intersected(available);
  if (beside_main.isEmpty()) beside_main = available;
  const int width = std::min(frame.width(), available.width());
  QRect placed(0, beside_main.top(), width, beside_main.height());
  if (main.right() + width <= available.right()) {
    placed.moveLeft(main.right() + 1);
    return placed;
  }
  if (main.left() - width >= available.left()) {
    placed.moveLeft(main.left() - width);
    return placed;
  }
  placed.moveRight(std::min(main.right(), available.right()));
  if (placed.left() < available.left()) placed.moveLeft(available.left());
  if (keep_clear.isEmpty() || !placed.intersects(keep_clear)) return placed;
  if (placed.right() - keep_clear.right() >= least_width) {
    placed.setLeft(keep_clear.right() + 1);
    return placed;
  }
  const int room_above = keep_clear.top() - placed.top();
  const int room_below = placed.bottom() - keep_clear.bottom();
  if (room_above >= room_below) {
    placed.setBottom(keep_clear.top() - 1);
  } else {
    placed.setTop(keep_clear.bottom() + 1);
  }
  return placed;
}

QPoint PlaceInside(QRect frame, QRect available) {
  const int x = std::clamp(frame.left(), available.left(),
                           std::max(available.left(), available.right() + 1 - frame.width()));
  const int y = std::clamp(frame.top(), available.top(),
                           std::max(available.top(), available.bottom() + 1 - frame.height()));
  return QPoint(x, y);
}

void PlaceOnScreen(QWidget* window, QPoint wanted) {
  const QRect frame_rect(wanted, window->size().grownBy(FrameMarginsOf(window)));
  window->move(PlaceInside(frame_rect, window->screen()->availableGeometry()));
}

WindowPlacement PlacementOf(const QWidget* window) {
  WindowPlacement placement;
  placement.maximized = window->isMaximized();
  // The window area alone, which Qt keeps for the normal state also while the window is
  // maximised: the frame around it may differ between the states.
  const QRect normal =
      placement.maximized || window->isMinimized() ? window->normalGeometry() : window->geometry();
  if (normal.isValid()) {
    placement.position = normal.topLeft();
    placement.size = normal.size();
  }
  return placement;
}

void RestorePlacement(QWidget* window, const WindowPlacement& placement, QPoint default_position) {
  const QSize wanted_size = placement.size.value_or(window->size());
  QScreen* screen = nullptr;
  if (placement.position) {
    screen = ScreenOverlappedMost(
        QRect(*placement.position, wanted_size).marginsAdded(FrameMarginsOf(window)));
  }
  if (screen) window->setScreen(screen);
  // A window as large as the screen must fit it with its real frame, which the platform knows
  // once the window exists (Windows at once; X11 only once it is shown, so there the guess
  // stays).
  if (placement.size || screen) (void)window->winId();
  const QMargins frame = FrameMarginsOf(window);
  const QRect available = window->screen()->availableGeometry();
  if (placement.size) {
    window->resize(
        wanted_size.boundedTo(available.size().shrunkBy(frame)).expandedTo(window->minimumSize()));
  }
  if (screen) {
    const QRect frame_rect = QRect(*placement.position, window->size()).marginsAdded(frame);
    const QPoint frame_position = PlaceInside(frame_rect, available);
    window->setGeometry(QRect(frame_position + QPoint(frame.left(), frame.top()), window->size()));
  } else {
    PlaceOnScreen(window, default_position);
  }
  if (placement.maximized) window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

}  // namespace ui
