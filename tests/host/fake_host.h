/*
 * Stands in for the framework host in tests, opening no pages. Each page operation the code under
 * test asks for is appended to a log the test owns as a "host:" entry with its numeric arguments,
 * so a test can check both the order and the arguments of the calls. Its destruction is logged as
 * "host:destroyed". NewPage returns nextPageId and keeps the address; LoadURL keeps its address.
 * GetBrowser only looks up browsers the test placed in the map.
 */
#ifndef TESTS_HOST_FAKE_HOST_H_
#define TESTS_HOST_FAKE_HOST_H_

#include <map>
#include <string>
#include <vector>

#include "platform/cef_browser.h"
#include "platform/quv_browser_host.h"

namespace test {

// A framework host that opens no pages: it logs the page operations it is asked for into the
// test's log and hands out the browsers the test gives it.
class FakeHost : public vesk::QuvBrowserHost {
 public:
  // The log must outlive the host, since the destructor still writes to it.
  FakeHost(vesk::BrowserDelegate* delegate, std::vector<std::string>* log)
      : vesk::QuvBrowserHost(delegate), log(log) {}
  ~FakeHost() override { log->push_back("host:destroyed"); }

  void ResizePage(int id, int x, int y, int width, int height) override {
    record("ResizePage", {id, x, y, width, height});
  }
  int NewPage(unsigned long parent, const std::wstring& url, const CefBrowserSettings&,
              bool flag) override {
    // The parent handle is narrowed to long and the flag is logged as 1 or 0; the address goes to
    // newPageUrls instead.
    record("NewPage", {static_cast<long>(parent), flag});
    newPageUrls.push_back(url);
    // Every call returns the same id until the test changes nextPageId.
    return nextPageId;
  }
  void DelPage(int id) override { record("DelPage", {id}); }
  void ShowPage(int id, int x, int y, int width, int height) override {
    record("ShowPage", {id, x, y, width, height});
  }
  void HidePage(int id) override { record("HidePage", {id}); }
  void LoadURL(int id, const std::wstring& url) override {
    record("LoadURL", {id});
    loadedUrls.push_back(url);
  }
  void UpdateZoom(int id, int direction) override { record("UpdateZoom", {id, direction}); }
  scoped_refptr<CefBrowser> GetBrowser(int id) override {
    auto found = browsers.find(id);
    return found == browsers.end() ? nullptr : found->second;
  }
  void ClearCache(int type, scoped_refptr<CefClearCacheCallback> callback) override {
    // Only whether a callback was given is logged, as 1 or 0; the callback is never run.
    record("ClearCache", {type, callback ? 1 : 0});
  }

  std::vector<std::string>* log;
  std::map<int, scoped_refptr<CefBrowser>> browsers;
  std::vector<std::wstring> newPageUrls;
  std::vector<std::wstring> loadedUrls;
  int nextPageId = 41;

 private:
  // For example, record("HidePage", {3}) logs "host:HidePage 3".
  void record(const char* operation, std::initializer_list<long> arguments) {
    std::string entry = std::string("host:") + operation;
    for (long argument : arguments)
      entry += " " + std::to_string(argument);
    log->push_back(entry);
  }
};

}  // namespace test

#endif  // TESTS_HOST_FAKE_HOST_H_
