#ifndef APPLICATIONS_CLIENT_CLIENT_BROWSER_CONTEXT_IMPL_PRIVATE_H_
#define APPLICATIONS_CLIENT_CLIENT_BROWSER_CONTEXT_IMPL_PRIVATE_H_

#include <functional>
#include <memory>
#include <unordered_map>

#include "applications/client/client/renderer_bundle.h"
#include "applications/client/panora/browser_view.h"
#include "platform/quv_browser_host.h"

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

  // Replays the download records into the downloads page of the browser, then lets the page
  // build its list. Nothing happens for a browser the host does not know.
  void syncDownloadInfo(int browserId);
};

#endif  // APPLICATIONS_CLIENT_CLIENT_BROWSER_CONTEXT_IMPL_PRIVATE_H_
