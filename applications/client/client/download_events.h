#ifndef APPLICATIONS_CLIENT_CLIENT_DOWNLOAD_EVENTS_H_
#define APPLICATIONS_CLIENT_CLIENT_DOWNLOAD_EVENTS_H_

#include "platform/cef_before_download_callback.h"
#include "platform/cef_browser.h"
#include "platform/cef_download_item.h"
#include "platform/cef_download_item_callback.h"
#include "platform/cef_ref_ptr.h"
#include "platform/cef_string.h"

class BrowserView;
struct BrowserContextImplPrivate;

// The browser context's handling of the engine's download events.
namespace download_events {

// A download is about to start: proposes a name that does not clash with earlier downloads and
// asks `view` (the window of the page that started it, or null) where to save it. Without a path
// the download is dropped, and a blank page opened only for it is closed.
void BeforeDownload(BrowserContextImplPrivate& context, BrowserView* view,
                    CefRefPtr<CefBrowser> browser, CefRefPtr<CefDownloadItem> item,
                    const CefString& suggestedName, CefRefPtr<CefBeforeDownloadCallback> callback);

// A download changed: applies the downloads pages' queued requests, reports the download to every
// open downloads page and records it once complete.
void Updated(BrowserContextImplPrivate& context, CefRefPtr<CefBrowser> browser,
             CefRefPtr<CefDownloadItem> item, CefRefPtr<CefDownloadItemCallback> callback);

}  // namespace download_events

#endif  // APPLICATIONS_CLIENT_CLIENT_DOWNLOAD_EVENTS_H_
