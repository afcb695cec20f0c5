/*
 * Paints the native page area's plain background through its own QBackingStore, repainting on
 * every expose and resize event, and reports the area's size in device pixels for sizing the pages
 * inside it.
 */
#include "applications/client/panora/window/embed_window.h"

#include <QBackingStore>
#include <QEvent>
#include <QPainter>
#include <QRegion>

#include <iostream>

EmbedWindow::EmbedWindow(QWindow* parent)
    : QWindow(parent), backingStore_(new QBackingStore(this)), backgroundColor_(Qt::white) {
  // Opacity applies to the whole native window, not only to the fill colour.
  setOpacity(0.5);
}

EmbedWindow::~EmbedWindow() {
  std::cout << "EmbedWindow::~EmbedWindow" << std::endl;
  // Created with new in the constructor. QBackingStore is not a QObject, so no parent frees it.
  delete backingStore_;
}

void EmbedWindow::SetBackgroundColor(QColor color) {
  backgroundColor_ = color;
}

void EmbedWindow::draw() {
  // Before the native window is mapped there is nothing to paint on.
  if (!isExposed())
    return;
  const QRect area(0, 0, width(), height());
  // Resized before beginPaint so that after a resize the paint device matches the new window size.
  backingStore_->resize(size());
  backingStore_->beginPaint(QRegion(area));
  QPainter painter(backingStore_->paintDevice());
  painter.fillRect(area, backgroundColor_);
  painter.end();
  backingStore_->endPaint();
  // Without the flush, the painted region never reaches the screen.
  backingStore_->flush(QRegion(area));
}

bool EmbedWindow::event(QEvent* event) {
  if (event->type() == QEvent::Expose || event->type() == QEvent::Resize)
    draw();
  // Forwarded in every case, so QWindow still does its own handling of exposes and resizes.
  return QWindow::event(event);
}

QSize EmbedWindow::deviceSize() const {
  const qreal ratio = devicePixelRatio();
  // Truncates toward zero. For example, 801 × 600 at ratio 1.25 gives 1001 × 750.
  return QSize(static_cast<int>(width() * ratio), static_cast<int>(height() * ratio));
}
