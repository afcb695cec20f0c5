#ifndef PLATFORM_QTWEBENGINE_PAGES_PAGE_WINDOW_H_
#define PLATFORM_QTWEBENGINE_PAGES_PAGE_WINDOW_H_

#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <memory>

#include "platform/qtwebengine/pages/page_view.h"

namespace vesk {

// The native windows of one page. The handle is a light window that never paints: the program
// knows the page by it, moves it between its windows and finds it as a widget (the owner of the
// page's dialogs). The view's own window lives inside the handle from the page's first showing
// on. A hidden page keeps that window, with its image and GL surface, for a while, so a page
// shown again soon paints without making them anew; after `windowKept` hidden the window goes
// with all it holds, and the page's next showing makes it again.
class PageWindow {
 public:
  static constexpr std::chrono::milliseconds kWindowKept{60000};

  // `view` stays its owner's; it must go before this object.
  explicit PageWindow(PageView* view, std::chrono::milliseconds windowKept = kWindowKept);
  ~PageWindow();
  PageWindow(const PageWindow&) = delete;
  PageWindow& operator=(const PageWindow&) = delete;

  unsigned long handle() const { return static_cast<unsigned long>(handle_.internalWinId()); }
  // Makes the handle a child of the X11 window `parent` (0: none).
  void embed(unsigned long parent);
  // `area` is in the parent, in device-independent pixels.
  void place(const QRect& area);
  void show();
  void hide();

 private:
  void releaseWindow();

  QPointer<PageView> view_;
  // The program's window, as Qt sees it; declared before the handle, whose window is its child
  // and goes first.
  std::unique_ptr<QWindow> parent_;
  QWidget handle_;
  // The handle as the view's window sees it: a foreign parent, as for any embedded window, so
  // that Qt takes the view for a window of its own when it gets the keyboard.
  std::unique_ptr<QWindow> handleAsParent_;
  QTimer windowRelease_;
};

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_PAGES_PAGE_WINDOW_H_
