#include "applications/client/panora/browser_view_impl.h"

#include <cmath>
#include <iterator>

#include "applications/client/panora/browser_view_impl_private.h"
#include "applications/client/panora/zoom_action.h"
#include "platform/cef_browser.h"
#include "platform/cef_browser_host.h"

using namespace browser_view_impl;

namespace {

double labelPercent(int index) { return ZOOM_VALUE[index].chopped(1).toDouble(); }

}  // namespace

int zoomIndexForLevel(double level) {
  // The labels are the host's preset factors: the page's zoom shows as the nearest of them on
  // the engine's geometric scale, whatever steps led there.
  const double percent = 100.0 * std::pow(1.2, level);
  const int last = static_cast<int>(std::size(ZOOM_VALUE)) - 1;
  int index = 0;
  while (index < last && percent > std::sqrt(labelPercent(index) * labelPercent(index + 1)))
    ++index;
  return index;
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
  // The row stepped on its own; the host may have stopped elsewhere (an end, a level between
  // its steps).
  refreshZoom();
}

void BrowserViewImpl::flushZoomLevel(int browserId) {
  scoped_refptr<CefBrowser> browser = d->context->GetBrowser(browserId);
  if (!browser || !d->settings) return;
  if (scoped_refptr<CefBrowserHost> host = browser->GetHost())
    d->settings->SetZoomLevel(host->GetZoomLevel());
}
