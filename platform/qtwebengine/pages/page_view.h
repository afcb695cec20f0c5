#ifndef PLATFORM_QTWEBENGINE_PAGES_PAGE_VIEW_H_
#define PLATFORM_QTWEBENGINE_PAGES_PAGE_VIEW_H_

#include <QWebEngineView>

namespace vesk {

// The view of one page. Its native window is given up when the page closes and when it has been
// hidden a while (see PageWindow); showing the view makes a new one.
class PageView : public QWebEngineView {
 public:
  PageView() = default;

  using QWidget::destroy;
};

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_PAGES_PAGE_VIEW_H_
