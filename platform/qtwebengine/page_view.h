#ifndef PLATFORM_QTWEBENGINE_PAGE_VIEW_H_
#define PLATFORM_QTWEBENGINE_PAGE_VIEW_H_

#include <QWebEngineView>

namespace vesk {

// The view of one page. Its native window, with the backing store and GL surface that come
// with it, can be given up while the page is hidden; showing the view makes a new one.
class PageView : public QWebEngineView {
 public:
  PageView() = default;

  void releaseNativeWindow() { destroy(); }
};

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_PAGE_VIEW_H_
