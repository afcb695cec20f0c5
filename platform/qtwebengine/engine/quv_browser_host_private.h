#ifndef PLATFORM_QTWEBENGINE_ENGINE_QUV_BROWSER_HOST_PRIVATE_H_
#define PLATFORM_QTWEBENGINE_ENGINE_QUV_BROWSER_HOST_PRIVATE_H_

#include <map>
#include <memory>

#include "platform/cef_ref_ptr.h"

namespace vesk {

class BrowserDelegate;
class EngineBrowser;
class DownloadManager;
class EnginePage;

// The host's pages by id, and the carriers of what reaches the delegate from outside a page:
// downloads and the page side's messages.
class QuvBrowserHostPrivate {
 public:
  explicit QuvBrowserHostPrivate(BrowserDelegate* delegate);
  ~QuvBrowserHostPrivate();

  CefRefPtr<EngineBrowser> find(int id) const;
  // A new page in the X11 window `parent`, or, with `page`, a page another one opened.
  CefRefPtr<EngineBrowser> create(unsigned long parent, EnginePage* page);
  // The page is closing: no longer found by id, but told when the host goes until closed().
  void forget(int id);
  void closed(int id);

  BrowserDelegate* const delegate;
  std::map<int, CefRefPtr<EngineBrowser>> pages;
  std::map<int, CefRefPtr<EngineBrowser>> closing;
  std::unique_ptr<DownloadManager> downloads;
};

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_ENGINE_QUV_BROWSER_HOST_PRIVATE_H_
