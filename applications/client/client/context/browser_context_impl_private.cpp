/*
 * Handles quit confirmation and the downloads callbacks on the context's state. Each method either
 * asks `downloads` or walks `renderers`, and reaches engine browsers through `host` by id.
 */
#include "applications/client/client/context/browser_context_impl_private.h"

#include "applications/client/built_in_pages/built_in_pages.h"
#include "platform/cef_browser.h"

bool BrowserContextImplPrivate::confirmQuit(BrowserView& asking) {
  const int started = downloads.StartedCount();
  // With no download started the user is not asked; otherwise `asking` gets the count to show.
  return started == 0 || asking.ConfirmQuitWithDownloads(started);
}

void BrowserContextImplPrivate::closeDownloadStarter(int browserId) {
  // The last page is the only renderer left, and that renderer belongs to this browser.
  const bool lastPage =
      renderers.size() == 1 && renderers.begin()->second->browserId == browserId;
  if (lastPage && downloads.StartedCount() > 0)
    return;
  host->DelPage(browserId);
}

std::vector<CefRefPtr<CefFrame>> BrowserContextImplPrivate::openDownloadsPages() {
  std::vector<CefRefPtr<CefFrame>> frames;
  for (const auto& record : renderers) {
    CefRefPtr<CefBrowser> browser = host->GetBrowser(record.second->browserId);
    // A browser the host no longer knows gives a null frame.
    CefRefPtr<CefFrame> frame = browser ? browser->GetMainFrame() : nullptr;
    if (built_in_pages::HoldsPage(frame, built_in_pages::kDownloads))
      frames.push_back(frame);
  }
  return frames;
}

void BrowserContextImplPrivate::syncDownloadInfo(int browserId) {
  scoped_refptr<CefBrowser> browser = host->GetBrowser(browserId);
  scoped_refptr<CefFrame> frame = browser ? browser->GetMainFrame() : nullptr;
  if (frame)
    downloads.ShowTo(frame);
}
