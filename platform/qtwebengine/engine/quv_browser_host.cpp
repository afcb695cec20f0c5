/*
 * Runs the program's page host on the engine. QuvBrowserHost turns each page id into the
 * EngineBrowser found in its private part and forwards the call there; an unknown id does nothing.
 * The private part makes pages and keeps them by id. It moves a closing page to a second map until
 * that page reports closed, and it owns the download manager and the browser-side receiver of page
 * messages. Without an engine context the private part has no downloads and no receiver, and every
 * page creation fails, so NewPage returns 0.
 */
#include "platform/quv_browser_host.h"

#include "platform/browser_delegate.h"
#include "platform/cef_browser_settings.h"
#include "platform/cef_frame.h"
#include "platform/cef_process_message.h"
#include "platform/cef_clear_cache_callback.h"
#include "platform/qtwebengine/archive_scheme/address_mapping.h"
#include "platform/qtwebengine/pages/engine_browser.h"
#include "platform/qtwebengine/downloads/download_manager.h"
#include "platform/qtwebengine/engine/engine_context.h"
#include "platform/qtwebengine/scripting/process_message_router.h"
#include "platform/qtwebengine/scripting/script_bridge.h"
#include "platform/qtwebengine/engine/quv_browser_host_private.h"
#include "platform/values/zoom_levels.h"

namespace vesk {
namespace {

// Page ids are the engine's browser identifiers: unique in the process, starting at 1.
int nextPageId() {
  // The counter is never reset, so ids keep rising for the life of the process and a closed page's
  // id is not handed out again.
  static int next = 0;
  return ++next;
}

}  // namespace

QuvBrowserHostPrivate::QuvBrowserHostPrivate(BrowserDelegate* delegate) : delegate(delegate) {
  EngineContext* context = EngineContext::instance();
  if (!context) return;
  // Downloads find their browser by scanning the live pages for the one showing the download's
  // page. A closing page, or a page that is not ours, gives null.
  downloads.reset(new DownloadManager(context->profile(), delegate, [this](QWebEnginePage* page) {
    for (const auto& entry : pages)
      if (entry.second->page() == page) return CefRefPtr<CefBrowser>(entry.second);
    return CefRefPtr<CefBrowser>();
  }));
  // Messages the page side sends to the browser process go straight to the delegate. The
  // destructor clears this receiver before it detaches the pages.
  ProcessMessageRouter::setReceiver(
      PID_BROWSER, [delegate](CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                              cef_process_id_t source, CefRefPtr<CefProcessMessage> message) {
        delegate->OnProcessMessageReceived(browser, frame, source, message);
      });
}

QuvBrowserHostPrivate::~QuvBrowserHostPrivate() {
  ProcessMessageRouter::setReceiver(PID_BROWSER, nullptr);
  for (auto& entry : pages) entry.second->detach();
  // Closing pages are detached too: forget() keeps them told of the host's end until they report
  // closed.
  for (auto& entry : closing) entry.second->detach();
}

CefRefPtr<EngineBrowser> QuvBrowserHostPrivate::find(int id) const {
  const auto it = pages.find(id);
  return it != pages.end() ? it->second : nullptr;
}

CefRefPtr<EngineBrowser> QuvBrowserHostPrivate::create(unsigned long parent, EnginePage* page) {
  if (!EngineContext::instance()) return nullptr;
  // A page passed in means a pop-up that another page opened; null means a fresh page the host
  // asked for.
  const bool popup = page != nullptr;
  CefRefPtr<EngineBrowser> browser(new EngineBrowser(nextPageId(), this, page));
  browser->embed(parent);
  pages[browser->GetIdentifier()] = browser;
  if (ScriptBridge* bridge = ScriptBridge::instance()) bridge->attachPage(browser->page(), browser);
  if (!popup) {
    browser->post([](BrowserDelegate& delegate, CefRefPtr<EngineBrowser> created) {
      delegate.OnBrowserCreated(created);
    });
    return browser;
  }
  // The pop-up has been loading hidden; its program learns where it stands now.
  const std::wstring address = toSystemAddress(page->url()).toStdWString();
  const std::wstring title = toSystemTitle(page->title()).toStdWString();
  browser->post([address, title](BrowserDelegate& delegate, CefRefPtr<EngineBrowser> created) {
    delegate.OnPopupCreated(created);
    if (!address.empty()) delegate.OnSetAddress(created, address);
    if (!title.empty()) delegate.OnSetTitle(created, title);
  });
  return browser;
}

void QuvBrowserHostPrivate::forget(int id) {
  const auto it = pages.find(id);
  if (it == pages.end()) return;
  // The page keeps a reference in closing, so it lives on until closed() drops it, while find() no
  // longer returns it.
  closing[id] = it->second;
  pages.erase(it);
}

void QuvBrowserHostPrivate::closed(int id) { closing.erase(id); }

QuvBrowserHost::QuvBrowserHost(BrowserDelegate* delegate)
    : d(new QuvBrowserHostPrivate(delegate)) {}

QuvBrowserHost::~QuvBrowserHost() = default;

void QuvBrowserHost::ResizePage(int id, int x, int y, int width, int height) {
  if (CefRefPtr<EngineBrowser> browser = d->find(id)) browser->place(x, y, width, height);
}

int QuvBrowserHost::NewPage(unsigned long parent, const std::wstring& url,
                            const CefBrowserSettings&, bool) {
  CefRefPtr<EngineBrowser> browser = d->create(parent, nullptr);
  if (!browser) return 0;
  // An empty address leaves the new page blank; its id is returned either way.
  if (!url.empty()) browser->page()->load(toEngineUrl(url));
  return browser->GetIdentifier();
}

void QuvBrowserHost::DelPage(int id) {
  if (CefRefPtr<EngineBrowser> browser = d->find(id)) browser->close();
}

void QuvBrowserHost::ShowPage(int id, int x, int y, int width, int height) {
  if (CefRefPtr<EngineBrowser> browser = d->find(id)) browser->show(x, y, width, height);
}

void QuvBrowserHost::HidePage(int id) {
  if (CefRefPtr<EngineBrowser> browser = d->find(id)) browser->hide();
}

void QuvBrowserHost::LoadURL(int id, const std::wstring& url) {
  if (CefRefPtr<EngineBrowser> browser = d->find(id)) browser->loadAddress(toEngineUrl(url));
}

void QuvBrowserHost::GoBack(int id) {
  if (CefRefPtr<EngineBrowser> browser = d->find(id)) browser->goInHistory(QWebEnginePage::Back);
}

void QuvBrowserHost::GoForward(int id) {
  if (CefRefPtr<EngineBrowser> browser = d->find(id))
    browser->goInHistory(QWebEnginePage::Forward);
}

void QuvBrowserHost::ReLoad(int id) {
  if (CefRefPtr<EngineBrowser> browser = d->find(id)) browser->Reload();
}

void QuvBrowserHost::UpdateZoom(int id, int direction) {
  CefRefPtr<EngineBrowser> browser = d->find(id);
  // Without a live page the zoom stays as it is. Otherwise steppedZoomFactor turns the current
  // factor and the direction into the next factor.
  if (!browser || !browser->page()) return;
  EnginePage* page = browser->page();
  page->setZoomFactor(steppedZoomFactor(page->zoomFactor(), direction));
}

// Null for an unknown id and for a page that is closing.
scoped_refptr<CefBrowser> QuvBrowserHost::GetBrowser(int id) { return d->find(id); }

void QuvBrowserHost::ClearCache(int type, scoped_refptr<CefClearCacheCallback> callback) {
  // Without an engine context the cache is not cleared and the callback is never told.
  if (EngineContext* context = EngineContext::instance()) context->clearCache(type, callback);
}

}  // namespace vesk
