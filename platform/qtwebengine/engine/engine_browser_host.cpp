#include "platform/qtwebengine/engine/engine_browser_host.h"

#include <QGuiApplication>

#include "platform/cef_clear_cache_callback.h"
#include "platform/qtwebengine/archive_scheme/address_mapping.h"
#include "platform/qtwebengine/engine/engine_context.h"
#include "platform/qtwebengine/engine/engine_navigation_entry.h"
#include "platform/qtwebengine/certificates/engine_ssl_status.h"
#include "platform/qtwebengine/engine/qt_text.h"
#include "platform/values/zoom_levels.h"

namespace vesk {

EngineBrowserHost::EngineBrowserHost(CefRefPtr<EngineBrowser> browser) : browser_(browser) {}

CefRefPtr<CefBrowser> EngineBrowserHost::GetBrowser() { return browser_; }

unsigned long EngineBrowserHost::GetWindowHandle() { return browser_->windowHandle(); }

void EngineBrowserHost::SetFocus(bool focus) {
  QWebEngineView* view = browser_->view();
  if (!view) return;
  QWidget* target = view->focusProxy() ? view->focusProxy() : view;
  if (focus) {
    // The native window must hold the X input focus before Qt hands focus to the page. While
    // the program has the keyboard it is given directly: the window manager may act on a request
    // only after the user has clicked elsewhere. Otherwise it is asked of the manager, or given
    // directly where there is none. A hidden page's window, kept off the screen, is left alone:
    // Qt would count it as focused.
    if (view->isVisible()) {
      if (!QGuiApplication::focusWindow()) view->activateWindow();
      if (EngineContext* context = EngineContext::instance()) context->focusRouter().focusPage(view);
    }
    target->setFocus(Qt::OtherFocusReason);
  } else {
    if (EngineContext* context = EngineContext::instance()) context->focusRouter().releasePage(view);
    target->clearFocus();
  }
}

void EngineBrowserHost::CloseBrowser(bool forceClose) {
  if (forceClose)
    browser_->close();
  else
    browser_->askToClose();
}

double EngineBrowserHost::GetZoomLevel() {
  EnginePage* page = browser_->page();
  return page ? zoomLevelFromFactor(page->zoomFactor()) : 0.0;
}

void EngineBrowserHost::SetZoomLevel(double level) {
  if (EnginePage* page = browser_->page()) page->setZoomFactor(zoomFactorFromLevel(level));
}

CefRefPtr<CefNavigationEntry> EngineBrowserHost::GetVisibleNavigationEntry() {
  const QUrl address = browser_->shownAddress();
  if (address.isEmpty()) return nullptr;
  CefRefPtr<CefSSLStatus> ssl;
  if (address.scheme() == QLatin1String("https"))
    ssl = new EngineSSLStatus(!browser_->loadFailed(),
                              browser_->insecureContentSeen()
                                  ? SSL_CONTENT_DISPLAYED_INSECURE_CONTENT
                                  : SSL_CONTENT_NORMAL_CONTENT);
  return new EngineNavigationEntry(toCefString(toSystemAddress(address)), ssl);
}

void EngineBrowserHost::ClearCache(int type, CefRefPtr<CefClearCacheCallback> callback) {
  if (EngineContext* context = EngineContext::instance()) context->clearCache(type, callback);
}

}  // namespace vesk
