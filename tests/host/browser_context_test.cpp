// The browser context with window and engine doubles: where each engine event goes, what it answers
// without a window, and the window registry. No X server is reachable here (DISPLAY names none),
// so only the one-window case can find a topmost window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "applications/client/client/context/browser_context_impl.h"
#include "platform/cef_clear_cache_callback.h"
#include "platform/ref_counted_object.h"
#include "tests/fakes/fake_browser.h"
#include "tests/host/fake_host.h"
#include "tests/host/recording_view.h"

namespace {

using test::RecordingView;

class NoCacheCallback : public vesk::RefCountedObject<CefClearCacheCallback> {
 public:
  void OnFinished() override {}
};

class BrowserContextTest : public testing::Test {
 protected:
  void SetUp() override {
    // An X display that cannot exist: any query of the server fails.
    setenv("DISPLAY", ":59000", 1);
    context = std::make_unique<BrowserContextImpl>(
        [this](BrowserContext*) { return makeView(); },
        [this](vesk::BrowserDelegate* delegate) {
          auto fake = std::make_unique<test::FakeHost>(delegate, &log);
          host = fake.get();
          return fake;
        });
  }

  BrowserView* makeView() {
    const unsigned long handle = nextHandle;
    auto* view = new RecordingView(std::string(1, static_cast<char>('A' + views.size())), &log,
                                   handle, handle + 1);
    views.push_back(view);
    nextHandle += 0x100;
    return view;
  }

  // The view made by the n-th call of the factory; valid while it is registered.
  RecordingView& view(size_t n) { return *views.at(n); }

  std::vector<std::string> takeLog() { return std::exchange(log, {}); }

  std::vector<std::string> log;
  std::vector<RecordingView*> views;
  unsigned long nextHandle = 0x1000;
  test::FakeHost* host = nullptr;
  std::unique_ptr<BrowserContextImpl> context;
};

using Log = std::vector<std::string>;

// Every slot that reaches a window, called once for `browser`; returns a description of what was
// answered, so the same calls serve the "owner" and the "no owner" cases.
struct SlotCall {
  const char* operation;
  std::function<std::string(BrowserContextImpl&, scoped_refptr<CefBrowser>)> call;
};

std::vector<SlotCall> ownerSlots() {
  auto frame = scoped_refptr<CefFrame>(new fakes::FakeFrame("https://a.test/"));
  return {
      {"OnBrowserClosing", [](auto& c, auto b) { return c.OnBrowserClosing(b), ""; }},
      {"OnLoadStart", [frame](auto& c, auto b) { return c.OnLoadStart(b, frame, TT_LINK), ""; }},
      {"OnLoadEnd", [frame](auto& c, auto b) { return c.OnLoadEnd(b, frame, 200), ""; }},
      {"OnSetAddress", [](auto& c, auto b) { return c.OnSetAddress(b, L"https://a.test/"), ""; }},
      {"OnSetTitle", [](auto& c, auto b) { return c.OnSetTitle(b, L"A page"), ""; }},
      {"OnSetFavicon", [](auto& c, auto b) { return c.OnSetFavicon(b, nullptr, "i.png"), ""; }},
      {"OnSetFullscreen", [](auto& c, auto b) { return c.OnSetFullscreen(b, true), ""; }},
      {"OnNavigateBlocked",
       [](auto& c, auto b) {
         return std::to_string(c.OnNavigateBlocked(b, L"https://x.test/", "main", "link"));
       }},
      {"OnNewPageBlocked",
       [](auto& c, auto b) { return std::to_string(c.OnNewPageBlocked(b, L"https://x.test/")); }},
      {"OnKeyboardEmitted",
       [](auto& c, auto b) { return std::to_string(c.OnKeyboardEmitted(b, CefKeyEvent())); }},
      {"OnGotFocus", [](auto& c, auto b) { return c.OnGotFocus(b), ""; }},
      {"OnSelectClientCertificate",
       [](auto& c, auto b) {
         return std::to_string(c.OnSelectClientCertificate(b, false, "a.test", 443, {}));
       }},
      {"OnJSDialog",
       [](auto& c, auto b) {
         bool suppress = false;
         return std::to_string(
             c.OnJSDialog(b, "https://a.test/", JSDIALOGTYPE_ALERT, "hi", "", nullptr, suppress));
       }},
      {"OnResetDialogState", [](auto& c, auto b) { return c.OnResetDialogState(b), ""; }},
      {"OnFileDialog",
       [](auto& c, auto b) {
         return std::to_string(c.OnFileDialog(b, FILE_DIALOG_OPEN, "t", "", {}, nullptr));
       }},
  };
}

TEST_F(BrowserContextTest, PageEventsReachTheWindowHoldingThePage) {
  const unsigned long handle = context->AddNewView(L"");
  scoped_refptr<CefBrowser> browser(new fakes::FakeBrowser(3, 0x77));
  context->OnBrowserCreated(browser);
  EXPECT_EQ(takeLog(), Log{"A:OnBrowserCreated"});
  EXPECT_EQ(context->getViewByBrowser(browser), &view(0));
  EXPECT_EQ(context->geTopViewHandle(), handle);

  // The owner's answers are passed on, except for blocked navigations and pages, always true.
  const std::map<std::string, std::string> answers = {
      {"OnNavigateBlocked", "1"}, {"OnNewPageBlocked", "1"},  {"OnKeyboardEmitted", "1"},
      {"OnSelectClientCertificate", "2"}, {"OnJSDialog", "1"}, {"OnFileDialog", "1"}};
  for (const SlotCall& slot : ownerSlots()) {
    const std::string answer = slot.call(*context, browser);
    EXPECT_EQ(takeLog(), Log{std::string("A:") + slot.operation}) << slot.operation;
    const auto expected = answers.find(slot.operation);
    EXPECT_EQ(answer, expected == answers.end() ? "" : expected->second) << slot.operation;
  }
  EXPECT_EQ(context->OnBeforPopup(browser, "https://p.test/", "", WOD_NEW_POPUP),
            view(0).containerHandle);

  // Slots the context leaves at the framework's defaults touch no window.
  context->OnConsoleMessage(browser, LOGSEVERITY_ERROR, "m", "s", 1);
  context->OnSetLoadingState(browser, true, false, false);
  EXPECT_TRUE(takeLog().empty());
}

TEST_F(BrowserContextTest, TheDownloadsPageIsFilledBeforeItsWindowHearsOfTheAddress) {
  context->AddNewView(L"");
  scoped_refptr<fakes::FakeBrowser> page(new fakes::FakeBrowser(4, 0x44));
  host->browsers[4] = page;
  context->OnBrowserCreated(page);
  size_t scriptsWhenTold = 99;
  view(0).onCall = [&](const std::string& operation) {
    if (operation == "OnSetAddress")
      scriptsWhenTold = page->mainFrame->scripts.size();
  };

  context->OnSetAddress(page, L"https://a.test/");
  EXPECT_EQ(scriptsWhenTold, 0u);
  page->mainFrame->url = "chrome://settings/downloads";
  context->OnSetAddress(page, L"chrome://settings/downloads");
  EXPECT_EQ(scriptsWhenTold, 1u);
  ASSERT_EQ(page->mainFrame->scripts.size(), 1u);
  EXPECT_EQ(page->mainFrame->scripts[0].code,
            "if (typeof(initList) === 'function') {initList();}");
  EXPECT_EQ(page->mainFrame->scripts[0].scriptUrl, "chrome://settings/downloads");
  EXPECT_EQ(page->mainFrame->scripts[0].startLine, 0);
}

// The document the engine says the page holds decides, not the address reported: a web page can
// put the downloads page's address into its own (a fragment, the history API), never its origin.
TEST_F(BrowserContextTest, OnlyADocumentOfTheDownloadsPageIsFilled) {
  context->AddNewView(L"");
  const struct {
    const char* document;
    bool filled;
  } cases[] = {
      // A downloads page no window holds is filled all the same.
      {"chrome://settings/downloads?from=menu", true},
      {"chrome://settings/downloads#list", true},
      {"http://a.test/x#chrome://settings/downloads", false},
      {"http://a.test/chrome://settings/downloads", false},
      {"http://chrome//settings/downloads", false},
      {"chrome://settings/index#downloads", false},
      {"chrome://settings/index", false},
      {"chrome://settingsx/downloads", false},
      {"chrome://user@settings/downloads", false},
      {"", false},
  };
  int id = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    ++id;
    scoped_refptr<fakes::FakeBrowser> page(new fakes::FakeBrowser(id, 0x100 + id, c.document));
    host->browsers[id] = page;
    context->OnSetAddress(page, L"chrome://settings/downloads");
    EXPECT_EQ(page->mainFrame->scripts.size(), c.filled ? 1u : 0u);
  }
}

// The program's loads (the address field, Home) never run a script address inside a built-in
// page; a web page, where it reaches nothing of the program's, still runs it.
TEST_F(BrowserContextTest, ScriptAddressesAreNotLoadedIntoBuiltInPages) {
  context->AddNewView(L"");
  const std::wstring script = L"javascript:magic.openFileDir('/etc')";
  const struct {
    const char* document;
    std::wstring address;
    bool loaded;
  } cases[] = {
      {"chrome://settings/index", script, false},
      {"chrome://settings/downloads#x", L"  JavaScript:alert(1)", false},
      {"chrome://settings/index", L"https://a.test/", true},
      {"https://a.test/", script, true},
  };
  int id = 20;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    ++id;
    host->browsers[id] = new fakes::FakeBrowser(id, 0x100 + id, c.document);
    host->loadedUrls.clear();
    context->LoadURL(id, c.address);
    EXPECT_EQ(host->loadedUrls.size(), c.loaded ? 1u : 0u);
  }
  host->loadedUrls.clear();
  context->LoadURL(99, script);
  EXPECT_TRUE(host->loadedUrls.empty()) << "a page the host does not know";
}

TEST_F(BrowserContextTest, WithoutAnOwnerEventsGoNowhereAndGetTheDefaultAnswers) {
  context->AddNewView(L"");
  scoped_refptr<CefBrowser> stranger(new fakes::FakeBrowser(9, 0x99));
  const std::map<std::string, std::string> answers = {
      {"OnNavigateBlocked", "1"}, {"OnNewPageBlocked", "1"},  {"OnKeyboardEmitted", "0"},
      {"OnSelectClientCertificate", "-1"}, {"OnJSDialog", "0"}, {"OnFileDialog", "0"}};
  for (const SlotCall& slot : ownerSlots()) {
    const std::string answer = slot.call(*context, stranger);
    const auto expected = answers.find(slot.operation);
    EXPECT_EQ(answer, expected == answers.end() ? "" : expected->second) << slot.operation;
  }
  context->OnBrowserClosed(stranger);
  EXPECT_EQ(context->OnBeforPopup(stranger, "https://p.test/", "", WOD_NEW_POPUP), 0u);
  EXPECT_EQ(context->getViewByBrowser(stranger), nullptr);
  EXPECT_EQ(context->getViewByBrowser(nullptr), nullptr);
  EXPECT_TRUE(takeLog().empty());
}

TEST_F(BrowserContextTest, WithOneWindowNewPagesAndPopupsGoToItWithoutAskingX) {
  context->AddNewView(L"");
  scoped_refptr<CefBrowser> opener(new fakes::FakeBrowser(1, 0x11));
  scoped_refptr<CefBrowser> popup(new fakes::FakeBrowser(2, 0x22));
  // A new-page request goes to the topmost window even from a page it does not hold.
  context->OnNewPage(opener, L"https://new.test/");
  context->OnPopupCreated(popup);
  context->OnSetTitle(popup, L"pop-up");
  EXPECT_EQ(takeLog(), (Log{"A:OnNewPage", "A:OnPopupCreated", "A:OnSetTitle"}));
}

TEST_F(BrowserContextTest, WithoutAWindowACreatedBrowserIsNotRecorded) {
  scoped_refptr<CefBrowser> browser(new fakes::FakeBrowser(1, 0x11));
  context->OnBrowserCreated(browser);
  context->OnNewPage(browser, L"https://new.test/");
  context->AddNewView(L"");
  context->OnSetTitle(browser, L"title");
  EXPECT_EQ(takeLog(), Log{});
  EXPECT_EQ(context->geTopViewHandle(), view(0).viewHandle);
}

TEST_F(BrowserContextTest, WithTwoWindowsAndNoXServerNothingIsTopmost) {
  context->AddNewView(L"");
  context->AddNewView(L"");
  EXPECT_EQ(context->geTopViewHandle(), 0u);
  scoped_refptr<CefBrowser> browser(new fakes::FakeBrowser(1, 0x11));
  context->OnBrowserCreated(browser);
  context->OnNewPage(browser, L"https://new.test/");
  context->OnSetTitle(browser, L"title");
  EXPECT_EQ(takeLog(), Log{});
  // Nor is either window viewable.
  EXPECT_TRUE(context->GetAllViewAttachRect().empty());
}

TEST_F(BrowserContextTest, ClosedBrowserLosesItsRecordAfterTheWindowIsTold) {
  context->AddNewView(L"");
  scoped_refptr<CefBrowser> browser(new fakes::FakeBrowser(3, 0x77));
  context->OnBrowserCreated(browser);
  view(0).onCall = [&](const std::string& operation) {
    // The window may still look its page up while it hears of the close.
    if (operation == "OnBrowserClosed") {
      EXPECT_EQ(context->getViewByBrowser(browser), &view(0));
    }
  };
  context->OnBrowserClosed(browser);
  context->OnSetTitle(browser, L"late");
  EXPECT_EQ(takeLog(), (Log{"A:OnBrowserCreated", "A:OnBrowserClosed"}));
  EXPECT_EQ(context->getViewByBrowser(browser), nullptr);
}

TEST_F(BrowserContextTest, AddNewViewRegistersLoadsAndSetsTheSignInLayout) {
  // An empty address opens a window with nothing loaded.
  const unsigned long first = context->AddNewView(L"");
  EXPECT_EQ(first, view(0).viewHandle);
  EXPECT_EQ(takeLog(), Log{});

  // The passport's authorisation address (the deployment default here) gets the compact
  // sign-in layout before it loads.
  const std::wstring signIn =
      L"https://passport.example.org/oauth2/authorize?client_id=x&redirect_uri=y";
  const unsigned long second = context->AddNewView(signIn);
  EXPECT_EQ(second, view(1).viewHandle);
  EXPECT_EQ(takeLog(), (Log{"B:SetWindowState", "B:LoadUrl"}));
  EXPECT_EQ(view(1).windowStates, std::vector<int>{1});
  EXPECT_EQ(view(1).loadedUrls, std::vector<std::wstring>{signIn});

  context->AddNewView(L"https://portal.example.org/");
  EXPECT_EQ(takeLog(), Log{"C:LoadUrl"});
  EXPECT_TRUE(view(2).windowStates.empty());
}

TEST_F(BrowserContextTest, AWindowWithAnAlreadyRegisteredHandleIsDestroyedAtOnce) {
  const unsigned long first = context->AddNewView(L"");
  nextHandle = first;
  EXPECT_EQ(context->AddNewView(L"https://a.test/"), first);
  // The newcomer is gone before the registered window loads the address.
  EXPECT_EQ(takeLog(), (Log{"B:destroyed", "A:LoadUrl"}));
  EXPECT_EQ(view(0).loadedUrls, std::vector<std::wstring>{L"https://a.test/"});
}

TEST_F(BrowserContextTest, ReattachBrowserMovesARecordedPage) {
  const unsigned long source = context->AddNewView(L"");
  scoped_refptr<CefBrowser> browser(new fakes::FakeBrowser(5, 0x55));
  context->OnBrowserCreated(browser);
  takeLog();

  BrowserInfo info;
  info.browserId = 5;
  info.windowHandle = 0x55;
  info.url = L"https://moved.test/";
  info.title = L"Moved";

  // An unrecorded page changes nothing and opens no window.
  BrowserInfo unknown = info;
  unknown.windowHandle = 0x56;
  context->ReattachBrowser(unknown, 0);
  // An unregistered target changes nothing either.
  context->ReattachBrowser(info, 0xdead);
  context->OnSetTitle(browser, L"still here");
  EXPECT_EQ(takeLog(), Log{"A:OnSetTitle"});
  EXPECT_EQ(views.size(), 1u);

  // Target 0: a new, empty window receives the page, and the page's events follow it.
  context->ReattachBrowser(info, 0);
  ASSERT_EQ(views.size(), 2u);
  EXPECT_EQ(takeLog(), Log{"B:AttachBrowser"});
  ASSERT_EQ(view(1).attached.size(), 1u);
  EXPECT_EQ(view(1).attached[0].browserId, 5);
  EXPECT_EQ(view(1).attached[0].url, L"https://moved.test/");
  EXPECT_EQ(view(1).attached[0].sslStatus.get(), nullptr);
  EXPECT_TRUE(view(1).loadedUrls.empty());
  EXPECT_EQ(context->getViewByBrowser(browser), &view(1));
  EXPECT_EQ(context->OnBeforPopup(browser, "https://p.test/", "", WOD_NEW_POPUP),
            view(1).containerHandle);

  // And back to a registered target by its handle.
  context->ReattachBrowser(info, source);
  EXPECT_EQ(takeLog(), Log{"A:AttachBrowser"});
  EXPECT_EQ(context->getViewByBrowser(browser), &view(0));
}

TEST_F(BrowserContextTest, CloseViewDestroysOnlyRegisteredWindows) {
  const unsigned long a = context->AddNewView(L"");
  const unsigned long b = context->AddNewView(L"");
  context->CloseView(0xdead);
  EXPECT_EQ(takeLog(), Log{});

  // A window's destructor may call back into the context; it no longer finds itself.
  view(0).onDestroy = [&] {
    context->CloseView(a);
    EXPECT_TRUE(context->GetAllViewAttachRect().empty());
  };
  context->CloseView(a);
  EXPECT_EQ(takeLog(), Log{"A:destroyed"});
  context->CloseView(a);
  EXPECT_EQ(takeLog(), Log{});

  // The remaining window is now topmost without any X query.
  EXPECT_EQ(context->geTopViewHandle(), b);
}

TEST_F(BrowserContextTest, PagesOfAClosedWindowNoLongerReachIt) {
  const unsigned long a = context->AddNewView(L"");
  scoped_refptr<CefBrowser> browser(new fakes::FakeBrowser(3, 0x77));
  context->OnBrowserCreated(browser);
  context->CloseView(a);
  takeLog();
  context->OnSetTitle(browser, L"late");
  EXPECT_EQ(context->OnBeforPopup(browser, "https://p.test/", "", WOD_NEW_POPUP), 0u);
  EXPECT_EQ(context->getViewByBrowser(browser), nullptr);
  EXPECT_EQ(takeLog(), Log{});
}

TEST_F(BrowserContextTest, QuitApplicationAsksEveryWindowToClose) {
  context->AddNewView(L"");
  context->AddNewView(L"");
  context->QuitApplication();
  Log closing = takeLog();
  std::sort(closing.begin(), closing.end());
  EXPECT_EQ(closing, (Log{"A:OnCloseView", "B:OnCloseView"}));
}

TEST_F(BrowserContextTest, PageOperationsGoToTheHost) {
  EXPECT_EQ(context->NewPage(0x1001, L"https://a.test/"), 41);
  EXPECT_EQ(host->newPageUrls, std::vector<std::wstring>{L"https://a.test/"});
  context->ShowPage(41, 1, 2, 300, 400);
  context->InvalidateView(41, 5, 6, 700, 800);
  context->UpdateZoom(41, -1);
  context->ClearCache(new NoCacheCallback);
  EXPECT_EQ(takeLog(), (Log{"host:NewPage 4097 0", "host:ShowPage 41 1 2 300 400",
                            "host:ResizePage 41 5 6 700 800", "host:UpdateZoom 41 -1",
                            "host:ClearCache 3 1"}));
}

TEST_F(BrowserContextTest, PrintPageRunsThePrintScriptInTheMainFrame) {
  scoped_refptr<fakes::FakeBrowser> page(new fakes::FakeBrowser(7, 0x70));
  scoped_refptr<fakes::FakeBrowser> frameless(new fakes::FakeBrowser(8, 0x80));
  frameless->mainFrame = nullptr;
  host->browsers[7] = page;
  host->browsers[8] = frameless;

  context->PrintPage(7);
  context->PrintPage(8);
  context->PrintPage(99);
  ASSERT_EQ(page->mainFrame->scripts.size(), 1u);
  EXPECT_EQ(page->mainFrame->scripts[0].code, "window.print();");
  EXPECT_EQ(page->mainFrame->scripts[0].scriptUrl, "");
  EXPECT_EQ(page->mainFrame->scripts[0].startLine, 0);
  EXPECT_EQ(context->GetBrowser(7).get(), page.get());
  EXPECT_EQ(context->GetBrowser(99).get(), nullptr);
}

TEST_F(BrowserContextTest, DestructionClosesWindowsWhileTheHostStillRuns) {
  context->AddNewView(L"");
  scoped_refptr<CefBrowser> browser(new fakes::FakeBrowser(3, 0x77));
  context->OnBrowserCreated(browser);
  takeLog();
  // A window closing its page on the way out still reaches a live host.
  BrowserContextImpl* raw = context.get();
  view(0).onDestroy = [raw] { raw->DelPage(3); };
  delete context.release();
  EXPECT_EQ(takeLog(), (Log{"A:destroyed", "host:DelPage 3", "host:destroyed"}));
}

}  // namespace
