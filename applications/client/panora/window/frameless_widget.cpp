/*
 * Moves and resizes a frameless top-level widget from raw mouse events. A press records the global
 * pointer position, the geometry and the edges under the pointer. Later moves either drag the
 * window by the step since the last move or rebuild the geometry from the press state. Release
 * clears that state. Resizing always works from the pointer's whole travel since the press, so
 * rounding never accumulates between moves.
 */
#include "applications/client/panora/window/frameless_widget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QRect>

namespace {

// Moves the side the press hit by the pointer's travel along one axis (the sum truncated to
// whole pixels), holding the span at its minimum with the opposite side in place.
void moveSide(int* first, int* last, bool firstHit, bool lastHit, double travel, int minimum) {
  if (firstHit) {
    *first = static_cast<int>(*first + travel);
    // QRect's right and bottom are inclusive, hence the +1. Example: first 100, last 399, travel
    // +250, minimum 100 gives first 350 and a span of 50, so first becomes 399 − 100 + 1 = 300.
    if (*last - *first + 1 < minimum)
      *first = *last - minimum + 1;
  } else if (lastHit) {
    *last = static_cast<int>(*last + travel);
    // Example: first 0, last 299, travel −250, minimum 100 gives last 49, so last becomes 0 + 100
    // − 1 = 99.
    if (*last - *first + 1 < minimum)
      *last = *first + minimum - 1;
  }
}

}  // namespace

class FramelessWidgetPrivate {
 public:
  // Comparisons are inclusive. With 2, the band is three pixels wide on the left and top (0 to 2).
  int borderWidth = 2;
  // While this is null, a press never starts a drag.
  QWidget* dragWidget = nullptr;
  bool dragging = false;
  // During a drag this is reset to the pointer on every move. During a resize it stays at the
  // press position.
  QPointF pressPosition;
  QRect pressGeometry;
  // Read only by updateCursor. When false, no resize cursor is shown, but edge presses still
  // resize.
  bool adjustable = true;
  // The edges hit by the current press. Empty means no resize is in progress.
  FramelessWidget::Edges edges;
};

FramelessWidget::FramelessWidget(QWidget* parent)
    : QWidget(parent), d(std::make_unique<FramelessWidgetPrivate>()) {
  setWindowFlags(Qt::FramelessWindowHint);
  // These minimums are what handleResize passes to moveSide.
  setMinimumSize(100, 100);
  // Tracking delivers moves without a pressed button, so the cursor follows the edges.
  setAttribute(Qt::WA_MouseTracking);
  setAttribute(Qt::WA_Hover);
}

FramelessWidget::~FramelessWidget() = default;

void FramelessWidget::setDragWidget(QWidget* widget) {
  d->dragWidget = widget;
}

void FramelessWidget::setAdjustable(bool adjustable) {
  d->adjustable = adjustable;
}

FramelessWidget::Edges FramelessWidget::detectEdge(const QPointF& pos) const {
  const int b = d->borderWidth;
  Edges edges;
  if (pos.x() <= b)
    edges |= Left;
  if (pos.x() >= width() - b)
    edges |= Right;
  if (pos.y() <= b)
    edges |= Top;
  if (pos.y() >= height() - b)
    edges |= Bottom;
  return edges;
}

void FramelessWidget::updateCursor(Edges edges) {
  // Having no edge restores the arrow even when the widget is not adjustable.
  if (!edges) {
    setCursor(Qt::ArrowCursor);
    return;
  }
  if (!d->adjustable)
    return;
  // Corners must match exactly. A single edge falls through to the horizontal or vertical test.
  if (edges == (Left | Top) || edges == (Right | Bottom))
    setCursor(Qt::SizeFDiagCursor);
  else if (edges == (Right | Top) || edges == (Left | Bottom))
    setCursor(Qt::SizeBDiagCursor);
  else if (edges & (Left | Right))
    setCursor(Qt::SizeHorCursor);
  else
    setCursor(Qt::SizeVerCursor);
}

void FramelessWidget::handleResize(const QPointF& globalPos) {
  const QRect& from = d->pressGeometry;
  int left = from.left(), right = from.right(), top = from.top(), bottom = from.bottom();
  moveSide(&left, &right, d->edges & Left, d->edges & Right, globalPos.x() - d->pressPosition.x(),
           minimumWidth());
  moveSide(&top, &bottom, d->edges & Top, d->edges & Bottom, globalPos.y() - d->pressPosition.y(),
           minimumHeight());
  // Built from two corner points so the inclusive right and bottom from pressGeometry carry over
  // unchanged.
  setGeometry(QRect(QPoint(left, top), QPoint(right, bottom)));
}

void FramelessWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    d->pressPosition = event->globalPos();
    d->pressGeometry = geometry();
    // Edges are found in local coordinates, while positions are stored in global coordinates,
    // because the window itself moves.
    d->edges = detectEdge(event->localPos());
    // Only the drag widget's own area moves the window, never a tab or button inside it.
    if (!d->edges && d->dragWidget && QApplication::widgetAt(event->globalPos()) == d->dragWidget)
      d->dragging = true;
  }
  QWidget::mousePressEvent(event);
}

void FramelessWidget::mouseMoveEvent(QMouseEvent* event) {
  updateCursor(detectEdge(event->localPos()));
  if (event->buttons() & Qt::LeftButton) {
    if (d->dragging) {
      // Moves by the step since the last event. A press at (500,300) followed by a move to
      // (510,305) shifts the window by (10,5).
      move(pos() + (event->globalPos() - d->pressPosition.toPoint()));
      d->pressPosition = event->globalPos();
    } else if (d->edges) {
      handleResize(event->globalPos());
    }
  }
  QWidget::mouseMoveEvent(event);
}

void FramelessWidget::mouseReleaseEvent(QMouseEvent* event) {
  d->dragging = false;
  // Cleared so that moves after release neither drag nor resize.
  d->edges = Edges();
  unsetCursor();
  QWidget::mouseReleaseEvent(event);
}
