#include "platform/qtwebengine/pages/new_page_request.h"

#include <QPointer>

#include "platform/browser_delegate.h"
#include "platform/qtwebengine/archive_scheme/address_mapping.h"
#include "platform/qtwebengine/pages/data_document_rule.h"
#include "platform/qtwebengine/engine/engine_context.h"
#include "platform/qtwebengine/engine/qt_text.h"
#include "platform/qtwebengine/engine/quv_browser_host_private.h"

namespace vesk {
namespace {

cef_window_open_disposition_t disposition(QWebEnginePage::WebWindowType type) {
  switch (type) {
    case QWebEnginePage::WebBrowserTab: return WOD_NEW_FOREGROUND_TAB;
    case QWebEnginePage::WebBrowserBackgroundTab: return WOD_NEW_BACKGROUND_TAB;
    case QWebEnginePage::WebBrowserWindow: return WOD_NEW_WINDOW;
    case QWebEnginePage::WebDialog: return WOD_NEW_POPUP;
  }
  return WOD_UNKNOWN;
}

}  // namespace

NewPageRequest::NewPageRequest(CefRefPtr<EngineBrowser> opener,
                               QWebEnginePage::WebWindowType type)
    : QObject(opener->page()),
      opener_(opener),
      type_(type),
      page_(new EnginePage(EngineContext::instance()->profile(), this, this)) {}

bool NewPageRequest::acceptNavigationRequest(const QUrl& url,
                                             QWebEnginePage::NavigationType type,
                                             bool isMainFrame) {
  if (!isMainFrame) return true;
  if (pageStartedOwnDocument(url, type, isMainFrame) ||
      opener_->blockedByFilter(url, type, isMainFrame)) {
    deleteLater();
    return false;
  }
  // Tabs as well as pop-ups keep the engine's own page: it carries the engine's rules for what
  // the opener may load there and what was asked for (a page's source, say), which a load of
  // the address by the program would lose.
  if (!asked_) askForPopupParent(url);
  // The page loads, hidden, while the program decides where it goes.
  return true;
}

void NewPageRequest::askForPopupParent(const QUrl& url) {
  asked_ = true;
  const CefString target = toCefString(toSystemAddress(url));
  const cef_window_open_disposition_t kind = disposition(type_);
  QPointer<NewPageRequest> self(this);
  opener_->post([self, target, kind](BrowserDelegate& delegate, CefRefPtr<EngineBrowser> opener) {
    if (!self) return;
    const unsigned long parent = delegate.OnBeforPopup(opener, target, CefString(), kind);
    QuvBrowserHostPrivate* host = opener->host();
    if (parent && host && self->page_) host->create(parent, self->page_);
    self->deleteLater();
  });
}

}  // namespace vesk
