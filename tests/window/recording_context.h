/*
 * Stands in for the program's browser context in window tests: each page operation appends a text
 * line to calls, and take() drains them so a test can check what one step asked for. Pages are
 * fake browsers made on first use by browser(), kept by id and handed out by GetBrowser. Views
 * pushed into views answer the attach-rectangle query and receive reattached browsers; views made
 * for a new window are kept alive in ownedViews. Zoom steps change the fake host's level, and
 * clear-cache callbacks are held for the test to run.
 */
#ifndef TESTS_WINDOW_RECORDING_CONTEXT_H_
#define TESTS_WINDOW_RECORDING_CONTEXT_H_

#include <gtest/gtest.h>

#include <QString>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "applications/client/panora/browser_context.h"
#include "applications/client/panora/browser_view.h"
#include "applications/client/panora/panora.h"
#include "platform/values/zoom_levels.h"
#include "tests/fakes/fake_browser.h"

namespace test {

// A browser context that records every request as a line ("ShowPage 3", "LoadURL 3 http://…")
// and answers as the program would for the windows registered with it.
class RecordingContext : public BrowserContext {
 public:
  std::vector<std::string> calls;
  std::map<int, CefRefPtr<fakes::FakeBrowser>> browsers;
  std::vector<BrowserView*> views;
  std::vector<std::unique_ptr<BrowserView>> ownedViews;
  std::vector<unsigned long> closedViews;
  // Ids handed out by NewPage, counting up from 1000, one per call.
  int nextPageId = 1000;

  // The page `id`, made on first use.
  fakes::FakeBrowser* browser(int id) {
    // operator[] inserts an empty pointer for an unseen id, which is filled here; the map keeps
    // the reference.
    CefRefPtr<fakes::FakeBrowser>& b = browsers[id];
    if (!b) b = new fakes::FakeBrowser(id, 0);
    return b.get();
  }
  // Calls since the last take, cleared.
  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(calls);
    return out;
  }

  void QuitApplication() override { calls.push_back("QuitApplication"); }
  // Returns 0 and records nothing.
  unsigned long AddNewView(std::wstring) override { return 0; }
  void CloseView(unsigned long view) override { closedViews.push_back(view); }
  // A target of 0 means a new window: a view is created and owned here, and its handle becomes the
  // target; the browser is then attached to each registered view with that handle.
  void ReattachBrowser(BrowserInfo info, unsigned long target) override {
    calls.push_back("ReattachBrowser " + std::to_string(info.browserId) + " " +
                    (target ? "window" : "new"));
    if (target == 0) {
      ownedViews.emplace_back(CreateBrowserView(this));
      views.push_back(ownedViews.back().get());
      target = views.back()->GetViewHandle();
    }
    for (BrowserView* view : views) {
      if (view->GetViewHandle() == target) view->AttachBrowser(info);
    }
  }
  std::unordered_map<unsigned long, QuvRect> GetAllViewAttachRect() override {
    std::unordered_map<unsigned long, QuvRect> rects;
    for (BrowserView* view : views) rects[view->GetViewHandle()] = view->GetAttachRect();
    return rects;
  }
  scoped_refptr<CefBrowser> GetBrowser(int id) override {
    // Only pages already made through browser() are found; any other id gives nullptr.
    auto it = browsers.find(id);
    return it == browsers.end() ? nullptr : scoped_refptr<CefBrowser>(it->second.get());
  }
  int NewPage(unsigned long container, const std::wstring& url) override {
    // A page needs a container; each call returns the next id.
    EXPECT_NE(container, 0u);
    calls.push_back("NewPage " + QString::fromStdWString(url).toStdString());
    return nextPageId++;
  }
  void DelPage(int id) override { calls.push_back("DelPage " + std::to_string(id)); }
  void ClosePage(int id) override { calls.push_back("ClosePage " + std::to_string(id)); }
  void ShowPage(int id, int x, int y, int width, int height) override {
    // Pages are always shown at the origin with a positive size.
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    calls.push_back("ShowPage " + std::to_string(id));
  }
  void HidePage(int id) override { calls.push_back("HidePage " + std::to_string(id)); }
  void LoadURL(int id, const std::wstring& url) override {
    calls.push_back("LoadURL " + std::to_string(id) + " " +
                    QString::fromStdWString(url).toStdString());
  }
  void GoBack(int id) override { calls.push_back("GoBack " + std::to_string(id)); }
  void GoForward(int id) override { calls.push_back("GoForward " + std::to_string(id)); }
  void ReLoad(int id) override { calls.push_back("ReLoad " + std::to_string(id)); }
  void InvalidateView(int id, int, int, int, int) override {
    calls.push_back("InvalidateView " + std::to_string(id));
  }
  // Steps as the platform layer's host does, through its preset factors.
  void UpdateZoom(int id, int delta) override {
    calls.push_back("UpdateZoom " + std::to_string(id) + " " + std::to_string(delta));
    double& level = browser(id)->host->zoomLevel;
    // Converts the level to a factor, steps it by delta through the preset factors and converts
    // back, storing the result on the fake host.
    level = vesk::zoomLevelFromFactor(vesk::steppedZoomFactor(vesk::zoomFactorFromLevel(level), delta));
  }
  void PrintPage(int id) override { calls.push_back("PrintPage " + std::to_string(id)); }
  void ClearCache(scoped_refptr<CefClearCacheCallback> callback) override {
    calls.push_back("ClearCache");
    // Held without being run, so a test decides when the clear finishes.
    clearCacheCallbacks.push_back(callback);
  }
  std::vector<scoped_refptr<CefClearCacheCallback>> clearCacheCallbacks;
};

}  // namespace test

#endif  // TESTS_WINDOW_RECORDING_CONTEXT_H_
