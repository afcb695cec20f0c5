#ifndef PLATFORM_QUV_BROWSER_HOST_H_
#define PLATFORM_QUV_BROWSER_HOST_H_

#include <memory>
#include <string>

#include "platform/cef_ref_ptr.h"
#include "platform/vesk_export.h"

class CefBrowser;
class CefClearCacheCallback;
struct CefBrowserSettings;

namespace vesk {

class BrowserDelegate;
class QuvBrowserHostPrivate;

// Makes and drives the engine's pages; one per process, after CefInitialize. A page id is the
// page's CefBrowser identifier. Operations on an unknown id do nothing.
class VESK_EXPORT QuvBrowserHost {
 public:
  // `delegate` receives every page's events and must outlive the host.
  explicit QuvBrowserHost(BrowserDelegate* delegate);
  QuvBrowserHost(const QuvBrowserHost&) = delete;
  QuvBrowserHost& operator=(const QuvBrowserHost&) = delete;
  // Closes every page still open, without further events.
  virtual ~QuvBrowserHost();

  // The page area changed: places the page at that rectangle of its parent (device pixels)
  // without changing whether it is shown.
  virtual void ResizePage(int id, int x, int y, int width, int height);
  // Makes a page whose native window is a child of the X11 window `parent` (hidden until
  // ShowPage) and starts loading `url` (nothing for an empty one). `flag` is unused: pass false.
  // Returns the page id; OnBrowserCreated follows once this call has returned.
  virtual int NewPage(unsigned long parent, const std::wstring& url,
                      const CefBrowserSettings& settings, bool flag);
  // Closes the page: OnBrowserClosing, then OnBrowserClosed, both after this call.
  virtual void DelPage(int id);
  // Shows the page's native window at that rectangle of its parent, in device pixels.
  virtual void ShowPage(int id, int x, int y, int width, int height);
  virtual void HidePage(int id);
  virtual void LoadURL(int id, const std::wstring& url);
  virtual void GoBack(int id);
  virtual void GoForward(int id);
  virtual void ReLoad(int id);
  // One step through the preset zoom factors 25 % ... 500 %: +1 in, -1 out. The new level is
  // in effect when this returns.
  virtual void UpdateZoom(int id, int direction);
  // The page, or null for an unknown id.
  virtual scoped_refptr<CefBrowser> GetBrowser(int id);
  // Clears the profile's HTTP cache (`type` 3), then calls callback->OnFinished().
  virtual void ClearCache(int type, scoped_refptr<CefClearCacheCallback> callback);

 private:
  std::unique_ptr<QuvBrowserHostPrivate> d;
};

}  // namespace vesk

#endif  // PLATFORM_QUV_BROWSER_HOST_H_
