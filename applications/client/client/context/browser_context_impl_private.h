#ifndef APPLICATIONS_CLIENT_CLIENT_CONTEXT_BROWSER_CONTEXT_IMPL_PRIVATE_H_
#define APPLICATIONS_CLIENT_CLIENT_CONTEXT_BROWSER_CONTEXT_IMPL_PRIVATE_H_

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "applications/client/client/downloads/downloads.h"
#include "applications/client/client/context/renderer_bundle.h"
#include "applications/client/panora/browser_view.h"
#include "platform/cef_frame.h"
#include "platform/cef_ref_ptr.h"
#include "platform/quv_browser_host.h"

class BrowserContext;

// The state of the browser context.
struct BrowserContextImplPrivate {
  // Makes windows: the window library's CreateBrowserView, or a test's own.
  std::function<BrowserView*(BrowserContext*)> createView;
  std::unique_ptr<vesk::QuvBrowserHost> host;
  // By the native window of the engine browser, which stays the same when the page changes window.
  std::unordered_map<unsigned long, std::unique_ptr<RendererBundle>> renderers;
  // By the X11 id of the window's top-level window. An entry may be briefly empty while CloseView
  // destroys its window.
  std::unordered_map<unsigned long, std::unique_ptr<BrowserView>> views;
  // The window CloseView is destroying: out of the registry, so calls its destructor makes back
  // into the context never meet a half-destroyed window.
  std::unique_ptr<BrowserView> closingView;

  // Every download, its record and what the downloads pages are shown.
  Downloads downloads{{[this] { return openDownloadsPages(); },
                       [this](int browserId) { closeDownloadStarter(browserId); }}};
  // Set once the user agreed to quit: windows then close without asking.
  bool quitting = false;

  // True when no download is running or paused, else what `asking` answers the user's question.
  bool confirmQuit(BrowserView& asking);
  // Closes the blank page a download was started from, unless it is the program's last page
  // while other downloads run or are paused: the program would end and take them along.
  void closeDownloadStarter(int browserId);
  // The main frames of every known page that shows the downloads page.
  std::vector<CefRefPtr<CefFrame>> openDownloadsPages();
  // Shows the downloads to the downloads page of the browser. Nothing happens for a browser the
  // host does not know.
  void syncDownloadInfo(int browserId);
};

#endif  // APPLICATIONS_CLIENT_CLIENT_CONTEXT_BROWSER_CONTEXT_IMPL_PRIVATE_H_
