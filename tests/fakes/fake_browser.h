#ifndef TESTS_FAKES_FAKE_BROWSER_H_
#define TESTS_FAKES_FAKE_BROWSER_H_

#include <string>

#include "platform/cef_browser.h"
#include "tests/fakes/fake_browser_host.h"
#include "tests/fakes/fake_frame.h"
#include "platform/ref_counted_object.h"

namespace fakes {

// A page with an id, a host owning native window `windowHandle` and a main frame at `url`.
class FakeBrowser : public vesk::RefCountedObject<CefBrowser> {
 public:
  FakeBrowser(int id, unsigned long windowHandle, const std::string& url = std::string())
      : id(id), host(new FakeBrowserHost(windowHandle)), mainFrame(new FakeFrame(url)) {
    host->browser = this;
    mainFrame->browser = this;
  }

  CefRefPtr<CefBrowserHost> GetHost() override { return host; }
  int GetIdentifier() override { return id; }
  CefRefPtr<CefFrame> GetMainFrame() override { return mainFrame; }
  void Reload() override { ++reloads; }

  int id;
  CefRefPtr<FakeBrowserHost> host;
  CefRefPtr<FakeFrame> mainFrame;
  int reloads = 0;
};

}  // namespace fakes

#endif  // TESTS_FAKES_FAKE_BROWSER_H_
