#ifndef APPLICATIONS_CLIENT_PANORA_BROWSER_CONTEXT_H_
#define APPLICATIONS_CLIENT_PANORA_BROWSER_CONTEXT_H_

#include <string>
#include <unordered_map>

#include "applications/client/panora/browser_info.h"
#include "applications/client/panora/quv_rect.h"
#include "platform/cef_browser.h"
#include "platform/cef_clear_cache_callback.h"
#include "platform/cef_ref_ptr.h"

// What a window asks of the program. Pages are named by their engine browser id, windows by the X11
// id of their top-level window, page areas by the X11 id of their container window.
class BrowserContext {
 public:
  virtual ~BrowserContext() = default;

  // Asks every window to close; the loop ends once the last one is gone. With downloads running
  // or paused, the topmost window asks the user first, and nothing closes if the answer is no.
  virtual void QuitApplication() = 0;
  // Whether the window may close at the user's request: false when it is the last window, downloads
  // are running or paused, and the user, asked by that window, keeps them.
  virtual bool MayCloseView(unsigned long /*view*/) { return true; }
  // Opens a window (loading `url` unless empty) and returns its handle.
  virtual unsigned long AddNewView(std::wstring url) = 0;
  // Destroys the window; quits the engine's loop when it was the last. Unknown handles are ignored.
  virtual void CloseView(unsigned long view) = 0;
  // Moves a page to the window `targetView`, or to a new window when it is 0.
  virtual void ReattachBrowser(BrowserInfo info, unsigned long targetView) = 0;
  // The tab-bar rectangle of every viewable window, by window handle.
  virtual std::unordered_map<unsigned long, QuvRect> GetAllViewAttachRect() = 0;
  // The engine browser of the page, or null.
  virtual scoped_refptr<CefBrowser> GetBrowser(int browserId) = 0;
  // A new page whose native window is a child of `container`; returns its page id.
  virtual int NewPage(unsigned long container, const std::wstring& url) = 0;
  // Closes the page at once.
  virtual void DelPage(int browserId) = 0;
  // Closes the page once its leave question, when it has one, is answered "leave"; the window
  // hears OnBrowserCloseRefused when the user stays.
  virtual void ClosePage(int browserId) = 0;
  // Device pixels, relative to the container.
  virtual void ShowPage(int browserId, int x, int y, int width, int height) = 0;
  virtual void HidePage(int browserId) = 0;
  virtual void LoadURL(int browserId, const std::wstring& url) = 0;
  virtual void GoBack(int browserId) = 0;
  virtual void GoForward(int browserId) = 0;
  virtual void ReLoad(int browserId) = 0;
  // The page area's new rectangle, in device pixels.
  virtual void InvalidateView(int browserId, int x, int y, int width, int height) = 0;
  // One zoom step: -1 out, +1 in.
  virtual void UpdateZoom(int browserId, int delta) = 0;
  virtual void PrintPage(int browserId) = 0;
  // The callback's OnFinished runs once the engine's cache is cleared.
  virtual void ClearCache(scoped_refptr<CefClearCacheCallback> callback) = 0;
};

#endif  // APPLICATIONS_CLIENT_PANORA_BROWSER_CONTEXT_H_
