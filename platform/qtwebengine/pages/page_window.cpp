#include "platform/qtwebengine/pages/page_window.h"

#include <malloc.h>

namespace vesk {

PageWindow::PageWindow(PageView* view, std::chrono::milliseconds windowKept) : view_(view) {
  // Without updates the handle is never painted, so it never gets an image to paint into.
  handle_.setUpdatesEnabled(false);
  handleAsParent_.reset(QWindow::fromWinId(handle_.winId()));
  windowRelease_.setSingleShot(true);
  windowRelease_.setInterval(windowKept);
  QObject::connect(&windowRelease_, &QTimer::timeout, &windowRelease_, [this] { releaseWindow(); });
}

PageWindow::~PageWindow() {
  // A view window left inside would be destroyed with the handle behind Qt's back.
  if (view_ && view_->internalWinId()) view_->destroy();
}

void PageWindow::embed(unsigned long parent) {
  std::unique_ptr<QWindow> container(parent ? QWindow::fromWinId(static_cast<WId>(parent))
                                            : nullptr);
  handle_.windowHandle()->setParent(container.get());
  parent_ = std::move(container);
}

void PageWindow::place(const QRect& area) {
  handle_.setGeometry(area);
  if (view_) view_->setGeometry(QRect(QPoint(), area.size()));
}

void PageWindow::show() {
  windowRelease_.stop();
  if (view_ && !view_->internalWinId()) {
    // Made hidden and moved into the handle before it maps, so no window manager ever sees it.
    view_->createWinId();
    view_->windowHandle()->setParent(handleAsParent_.get());
  }
  if (view_) view_->show();
  handle_.setVisible(true);
}

void PageWindow::hide() {
  // The handle goes first: a keyboard focus inside falls back to the program's window.
  handle_.setVisible(false);
  if (!view_ || !view_->internalWinId()) return;
  view_->hide();
  windowRelease_.start();
}

void PageWindow::releaseWindow() {
  // With the window go its image (shared with the X server, as large as the window) and, where
  // pages draw with GL, its GL context, drawable and buffers; show() makes them again.
  if (!view_ || view_->isVisible() || !view_->internalWinId()) return;
  // Where the view draws with GL, the widget's destroy() alone leaves its X window behind.
  view_->windowHandle()->destroy();
  view_->destroy();
  // Most of what went was on the heap, whose freed pages the allocator would keep: every window
  // made and given up again would leave its buffers' worth behind.
  malloc_trim(0);
}

}  // namespace vesk
