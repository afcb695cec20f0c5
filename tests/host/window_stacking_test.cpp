// The topmost window and the viewable windows, asked of a real X server (an Xvfb of this test
// alone) whose stacking list the test sets on the root window as a window manager would.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "applications/client/client/context/browser_context_impl.h"
#include "tests/fakes/fake_browser.h"
#include "tests/host/fake_host.h"
#include "tests/host/private_x_server.h"
#include "tests/host/recording_view.h"

namespace {

using Log = std::vector<std::string>;

// One private X server serves the whole suite, while each test gets a fresh display connection and
// BrowserContextImpl. The context's view factory binds each new view to the next window queued by
// openViews.
class WindowStackingTest : public testing::Test {
 protected:
  // SetUp fails every test, showing the server's error, if this shared server is not running.
  static void SetUpTestSuite() { server = new test::PrivateXServer; }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(server->running()) << server->error();
    // nullptr lets the DISPLAY environment variable choose the server.
    display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    stackingAtom = XInternAtom(display, "_NET_CLIENT_LIST_STACKING", False);
    context = std::make_unique<BrowserContextImpl>(
        [this](BrowserContext*) {
          // The nth AddNewView gets the nth queued window; at() throws if the context asks for
          // more views than were queued.
          const Window window = pendingWindows.at(views.size());
          // Views are named A, B, C in creation order, and each container handle is one above its
          // view handle.
          auto* view = new test::RecordingView(std::string(1, static_cast<char>('A' + views.size())),
                                               &log, window, window + 1);
          views.push_back(view);
          return view;
        },
        [this](vesk::BrowserDelegate* delegate) {
          // Every host shares the same log, so host and view calls interleave in one trace.
          return std::make_unique<test::FakeHost>(delegate, &log);
        });
  }

  void TearDown() override {
    // The context is reset first, while log and the display still exist, because view destructors
    // write to log.
    context.reset();
    if (display) {
      // The property lives on the shared server's root window, so it is removed to keep one test's
      // list out of the next.
      XDeleteProperty(display, DefaultRootWindow(display), stackingAtom);
      for (Window window : created)
        XDestroyWindow(display, window);
      XCloseDisplay(display);
    }
  }

  Window makeWindow(bool mapped) {
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 200, 100,
                                              0, 0, 0);
    if (mapped)
      XMapWindow(display, window);
    // XSync makes the server apply creation and mapping before any query; created lets TearDown
    // destroy the window.
    XSync(display, False);
    created.push_back(window);
    return window;
  }

  // Registers a window of the context for each X window, in order.
  void openViews(std::vector<Window> windows) {
    pendingWindows = std::move(windows);
    for (size_t i = 0; i < pendingWindows.size(); ++i)
      context->AddNewView(L"");
  }

  // Sets the stacking list, bottom first, as a window manager keeps it.
  void setStacking(const std::vector<Window>& bottomFirst) {
    // Xlib takes format-32 property data as an array of long, so the Window values are widened
    // first.
    std::vector<long> items(bottomFirst.begin(), bottomFirst.end());
    XChangeProperty(display, DefaultRootWindow(display), stackingAtom, XA_WINDOW, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(items.data()),
                    static_cast<int>(items.size()));
    XSync(display, False);
  }

  static test::PrivateXServer* server;
  Display* display = nullptr;
  Atom stackingAtom = None;
  std::vector<Window> created;
  std::vector<Window> pendingWindows;
  std::vector<test::RecordingView*> views;
  Log log;
  std::unique_ptr<BrowserContextImpl> context;
};

test::PrivateXServer* WindowStackingTest::server = nullptr;

TEST_F(WindowStackingTest, TheRaisedWindowReceivesTheCreatedBrowser) {
  const Window a = makeWindow(true);
  const Window b = makeWindow(true);
  const Window stranger = makeWindow(true);
  openViews({a, b});

  // B raised above A (and a window of another program on top of both).
  setStacking({a, b, stranger});
  // B counts as topmost even with stranger above it, because windows that are not the context's
  // are skipped.
  EXPECT_EQ(context->geTopViewHandle(), b);
  scoped_refptr<CefBrowser> first(new fakes::FakeBrowser(1, 0x11));
  context->OnBrowserCreated(first);

  // A raised: the next browser is A's, whichever window asked for it; the first stays with B.
  setStacking({b, a});
  scoped_refptr<CefBrowser> second(new fakes::FakeBrowser(2, 0x22));
  context->OnBrowserCreated(second);
  // OnNewPage on first reaches the current top (A), while the titles follow the window each
  // browser was recorded with.
  context->OnNewPage(first, L"https://new.test/");
  context->OnSetTitle(first, L"first");
  context->OnSetTitle(second, L"second");
  EXPECT_EQ(log, (Log{"B:OnBrowserCreated", "A:OnBrowserCreated", "A:OnNewPage", "B:OnSetTitle",
                      "A:OnSetTitle"}));
}

TEST_F(WindowStackingTest, ABrowserRecordedOnceKeepsItsFirstWindow) {
  const Window a = makeWindow(true);
  const Window b = makeWindow(true);
  openViews({a, b});
  scoped_refptr<CefBrowser> browser(new fakes::FakeBrowser(1, 0x11));
  setStacking({a, b});
  context->OnBrowserCreated(browser);
  setStacking({b, a});
  // A popup for an already recorded browser goes to the current top, A, but does not rebind it:
  // its title still reaches B.
  context->OnPopupCreated(browser);
  context->OnSetTitle(browser, L"title");
  EXPECT_EQ(log, (Log{"B:OnBrowserCreated", "A:OnPopupCreated", "B:OnSetTitle"}));
}

TEST_F(WindowStackingTest, AnUnusableStackingListLeavesNoTopmostWindow) {
  const Window a = makeWindow(true);
  const Window b = makeWindow(true);
  const Window stranger = makeWindow(true);
  openViews({a, b});

  struct Case {
    const char* what;
    std::function<void()> set;
  };
  // Real window ids, used as the payload of a list of the wrong type.
  const long items[] = {static_cast<long>(a), static_cast<long>(b)};
  const Case cases[] = {
      {"missing", [&] { XDeleteProperty(display, DefaultRootWindow(display), stackingAtom); }},
      {"empty", [&] { setStacking({}); }},
      {"none of ours", [&] { setStacking({stranger}); }},
      {"not windows",
       [&] {
         // The same ids typed CARDINAL, so the list must be refused by its type rather than its
         // content.
         XChangeProperty(display, DefaultRootWindow(display), stackingAtom, XA_CARDINAL, 32,
                         PropModeReplace, reinterpret_cast<const unsigned char*>(items), 2);
       }},
      {"not 32-bit",
       [&] {
         const unsigned char bytes[] = {1, 2, 3, 4};
         // The right type but an 8-bit format, four bytes long.
         XChangeProperty(display, DefaultRootWindow(display), stackingAtom, XA_WINDOW, 8,
                         PropModeReplace, bytes, 4);
       }},
  };
  for (const Case& c : cases) {
    c.set();
    XSync(display, False);
    // 0 is the answer when no top window can be found.
    EXPECT_EQ(context->geTopViewHandle(), 0u) << c.what;
    scoped_refptr<CefBrowser> browser(new fakes::FakeBrowser(1, 0x11));
    // With no top window, creation, title and close reach no view, so the log stays empty in every
    // round.
    context->OnBrowserCreated(browser);
    context->OnSetTitle(browser, L"title");
    context->OnBrowserClosed(browser);
    EXPECT_EQ(log, Log{}) << c.what;
  }
}

TEST_F(WindowStackingTest, OnlyViewableWindowsOfferTheirTabBar) {
  const Window shown = makeWindow(true);
  const Window hidden = makeWindow(false);
  // A handle whose X window has gone: the query fails without ending the process.
  const Window gone = makeWindow(true);
  // Destroyed before registration and dropped from created, so TearDown does not destroy it a
  // second time.
  XDestroyWindow(display, gone);
  created.pop_back();
  XSync(display, False);
  openViews({shown, hidden, gone});
  // Distinct rectangles let the single result be matched to the shown window.
  views[0]->attachRect = {10, 20, 300, 40};
  views[1]->attachRect = {50, 60, 300, 40};
  views[2]->attachRect = {90, 90, 300, 40};

  // The map is keyed by view handle; neither the unmapped window nor the destroyed one may appear.
  const auto rects = context->GetAllViewAttachRect();
  ASSERT_EQ(rects.size(), 1u);
  ASSERT_EQ(rects.count(shown), 1u);
  const QuvRect& rect = rects.at(shown);
  EXPECT_EQ(rect.x, 10);
  EXPECT_EQ(rect.y, 20);
  EXPECT_EQ(rect.width, 300);
  EXPECT_EQ(rect.height, 40);

  // Unmapping (as iconifying does) takes a window out.
  XUnmapWindow(display, shown);
  // The unmap must reach the server before the next query.
  XSync(display, False);
  EXPECT_TRUE(context->GetAllViewAttachRect().empty());
}

}  // namespace
