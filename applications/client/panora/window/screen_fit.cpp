#include "applications/client/panora/window/screen_fit.h"

#include <QGuiApplication>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace screen_fit {

QRect fitInside(const QRect& wanted, const QRect& available) {
  const QSize size = wanted.size().boundedTo(available.size());
  // The size is bounded first, so the upper limit is never below the lower one, as std::clamp
  // requires. Example: right 1919, width 800, x 1500 clamps to 1120.
  const int x = std::clamp(wanted.x(), available.left(), available.right() + 1 - size.width());
  const int y = std::clamp(wanted.y(), available.top(), available.bottom() + 1 - size.height());
  return QRect(QPoint(x, y), size);
}

void placeAt(QWidget* window, const QPoint& point) {
  QScreen* screen = QGuiApplication::screenAt(point);
  // Points off every screen fall back to the primary screen.
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  // The window manager's frame, if any, must fit too.
  const QRect frame = window->frameGeometry();
  const QSize decoration = frame.size() - window->size();
  const QRect placed = fitInside(QRect(point, frame.size()), screen->availableGeometry());
  // Subtracting the decoration turns the fitted frame size back into a client size. The window is
  // resized only when it had to shrink.
  if (placed.size() != frame.size()) window->resize(placed.size() - decoration);
  window->move(placed.topLeft());
}

}  // namespace screen_fit
