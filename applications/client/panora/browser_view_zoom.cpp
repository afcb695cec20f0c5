#include "applications/client/panora/browser_view_impl.h"

#include <cmath>

#include "applications/client/panora/browser_view_impl_private.h"
#include "platform/cef_browser.h"
#include "platform/cef_browser_host.h"

using namespace browser_view_impl;

int zoomIndexForLevel(double level) {
  // Bounded first so the cast stays defined for any level the engine may report.
  return static_cast<int>(std::trunc(std::fmax(-1.0, std::fmin(16.0, 2 * level + 6))));
}

// ---- Zoom ----

void BrowserViewImpl::refreshZoom() {
  if (!d->current) return;
  scoped_refptr<CefBrowser> browser = d->context->GetBrowser(d->current->browserId);
  if (!browser) return;
  scoped_refptr<CefBrowserHost> host = browser->GetHost();
  if (host) d->zoomAction->SetZoomIndex(zoomIndexForLevel(host->GetZoomLevel()));
}

void BrowserViewImpl::stepZoom(int delta) {
  if (!d->current) return;
  const int id = d->current->browserId;
  d->context->UpdateZoom(id, delta);
  flushZoomLevel(id);
}

void BrowserViewImpl::flushZoomLevel(int browserId) {
  scoped_refptr<CefBrowser> browser = d->context->GetBrowser(browserId);
  if (!browser || !d->settings) return;
  if (scoped_refptr<CefBrowserHost> host = browser->GetHost())
    d->settings->SetZoomLevel(host->GetZoomLevel());
}
