#include "platform/qtwebengine/page_window.h"

#include <QBackingStore>

namespace vesk {
namespace {

// What a hidden view keeps of its image once that has gone: the next paint after the view shows
// makes it as large as the window again.
const QSize kReleasedImageSize(1, 1);

}  // namespace

PageWindow::PageWindow(PageView* view, std::chrono::milliseconds imageKept) : view_(view) {
  // Without updates the handle is never painted, so it never gets an image to paint into.
  handle_.setUpdatesEnabled(false);
  handleAsParent_.reset(QWindow::fromWinId(handle_.winId()));
  imageRelease_.setSingleShot(true);
  imageRelease_.setInterval(imageKept);
  QObject::connect(&imageRelease_, &QTimer::timeout, &imageRelease_, [this] { releaseImage(); });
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
  imageRelease_.stop();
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
  imageRelease_.start();
}

void PageWindow::releaseImage() {
  // The image is shared with the X server and as large as the window.
  if (view_ && !view_->isVisible())
    if (QBackingStore* store = view_->backingStore()) store->resize(kReleasedImageSize);
}

}  // namespace vesk
