#ifndef PLATFORM_CEF_BROWSER_HOST_H_
#define PLATFORM_CEF_BROWSER_HOST_H_

#include "platform/cef_base_ref_counted.h"
#include "platform/cef_ref_ptr.h"

class CefBrowser;
class CefClearCacheCallback;
class CefNavigationEntry;

// The native side of a page: its X11 window, keyboard focus and zoom.
class CefBrowserHost : public virtual CefBaseRefCounted {
 public:
  virtual CefRefPtr<CefBrowser> GetBrowser() = 0;
  // The X11 id of the page's native window; 0 once the page is closed.
  virtual unsigned long GetWindowHandle() = 0;
  virtual void SetFocus(bool focus) = 0;
  // Closes the page. With `forceClose` at once, as QuvBrowserHost::DelPage. Otherwise the page
  // first asks its leave question when its document has one: when the user stays, the page stays
  // open and the delegate hears OnBrowserCloseRefused; else it closes as with force.
  virtual void CloseBrowser(bool forceClose) = 0;
  // Zoom levels are logarithmic: the zoom factor is 1.2 to the power of the level (0 = 100 %).
  virtual double GetZoomLevel() = 0;
  virtual void SetZoomLevel(double level) = 0;
  // The history entry shown now, or null before the first navigation.
  virtual CefRefPtr<CefNavigationEntry> GetVisibleNavigationEntry() = 0;
  // Clears the profile's data of the given kind (3: the HTTP cache); `callback` hears when done.
  virtual void ClearCache(int type, CefRefPtr<CefClearCacheCallback> callback) = 0;
};

#endif  // PLATFORM_CEF_BROWSER_HOST_H_
