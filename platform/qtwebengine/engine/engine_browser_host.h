/*
 * The host of one page: each call is answered through the EngineBrowser it holds. Zoom is
 * converted between the engine's factor and the program's level, focus passes through the engine
 * context's focus router, and the cache is cleared on the profile that every page shares.
 */
#ifndef PLATFORM_QTWEBENGINE_ENGINE_ENGINE_BROWSER_HOST_H_
#define PLATFORM_QTWEBENGINE_ENGINE_ENGINE_BROWSER_HOST_H_

#include "platform/cef_browser_host.h"
#include "platform/qtwebengine/pages/engine_browser.h"
#include "platform/ref_counted_object.h"

namespace vesk {

class EngineBrowserHost : public RefCountedObject<CefBrowserHost> {
 public:
  explicit EngineBrowserHost(CefRefPtr<EngineBrowser> browser);

  CefRefPtr<CefBrowser> GetBrowser() override;
  unsigned long GetWindowHandle() override;
  void SetFocus(bool focus) override;
  void CloseBrowser(bool forceClose) override;
  double GetZoomLevel() override;
  void SetZoomLevel(double level) override;
  CefRefPtr<CefNavigationEntry> GetVisibleNavigationEntry() override;
  void ClearCache(int type, CefRefPtr<CefClearCacheCallback> callback) override;

 private:
  // The page stays alive for as long as its host does.
  CefRefPtr<EngineBrowser> browser_;
};

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_ENGINE_ENGINE_BROWSER_HOST_H_
