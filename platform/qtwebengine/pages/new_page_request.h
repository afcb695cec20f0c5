#ifndef PLATFORM_QTWEBENGINE_PAGES_NEW_PAGE_REQUEST_H_
#define PLATFORM_QTWEBENGINE_PAGES_NEW_PAGE_REQUEST_H_

#include <QObject>

#include "platform/qtwebengine/pages/engine_browser.h"
#include "platform/qtwebengine/pages/page_client.h"

namespace vesk {

// A page's request for a new page (a tab or a pop-up). Qt WebEngine names the address only when
// the new page starts navigating, so the request holds that hidden page until then; it then asks
// OnBeforPopup for its parent window and becomes a page of its own there, or goes when refused.
// It lives no longer than its opener.
class NewPageRequest : public QObject, public PageClient {
  Q_OBJECT

 public:
  NewPageRequest(CefRefPtr<EngineBrowser> opener, QWebEnginePage::WebWindowType type);

  EnginePage* page() const { return page_; }

  bool acceptNavigationRequest(const QUrl& url, QWebEnginePage::NavigationType type,
                               bool isMainFrame) override;

 private:
  void askForPopupParent(const QUrl& url);

  CefRefPtr<EngineBrowser> opener_;
  const QWebEnginePage::WebWindowType type_;
  EnginePage* page_;
  bool asked_ = false;
};

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_PAGES_NEW_PAGE_REQUEST_H_
