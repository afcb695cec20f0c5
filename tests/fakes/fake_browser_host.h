#ifndef TESTS_FAKES_FAKE_BROWSER_HOST_H_
#define TESTS_FAKES_FAKE_BROWSER_HOST_H_

#include <vector>

#include "platform/cef_browser.h"
#include "platform/cef_browser_host.h"
#include "platform/cef_clear_cache_callback.h"
#include "platform/cef_navigation_entry.h"
#include "platform/ref_counted_object.h"

namespace fakes {

// A browser host with a fixed native window; it records focus changes and keeps the zoom
// level it is given. It points back at its browser without owning it.
class FakeBrowserHost : public vesk::RefCountedObject<CefBrowserHost> {
 public:
  explicit FakeBrowserHost(unsigned long windowHandle) : windowHandle(windowHandle) {}

  CefRefPtr<CefBrowser> GetBrowser() override { return browser; }
  unsigned long GetWindowHandle() override { return windowHandle; }
  void SetFocus(bool focus) override { focusCalls.push_back(focus); }
  void CloseBrowser(bool forceClose) override { closeCalls.push_back(forceClose); }
  double GetZoomLevel() override { return zoomLevel; }
  void SetZoomLevel(double level) override { zoomLevel = level; }
  CefRefPtr<CefNavigationEntry> GetVisibleNavigationEntry() override { return visibleEntry; }
  void ClearCache(int type, CefRefPtr<CefClearCacheCallback> callback) override {
    clearCacheTypes.push_back(type);
    if (callback) callback->OnFinished();
  }

  unsigned long windowHandle;
  double zoomLevel = 0.0;
  CefBrowser* browser = nullptr;
  CefRefPtr<CefNavigationEntry> visibleEntry;
  std::vector<bool> focusCalls;
  std::vector<bool> closeCalls;
  std::vector<int> clearCacheTypes;
};

}  // namespace fakes

#endif  // TESTS_FAKES_FAKE_BROWSER_HOST_H_
