// Pages made through the host framework on the real engine, under X11.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPrintDialog>
#include <QTcpServer>
#include <QTimer>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <memory>
#include <thread>

#include "platform/cef_binary_value.h"
#include "platform/cef_browser_host.h"
#include "platform/cef_browser_settings.h"
#include "platform/cef_clear_cache_callback.h"
#include "platform/cef_navigation_entry.h"
#include "platform/cef_process.h"
#include "platform/cef_ssl_status.h"
#include "platform/quv_browser_host.h"
#include "platform/quv_util.h"
#include "platform/ref_counted_object.h"
#include "tests/platform/page_container.h"
#include "tests/platform/recording_delegate.h"
#include "tests/platform/x_window_tree.h"
#include "tests/support/local_http_server.h"
#include "tests/support/test_environment.h"

namespace {

using Event = test::RecordingDelegate::Event;
using test::isViewable;
using test::xParent;

// The host's calls and the recorded event texts use wide strings, so addresses are compared in
// this same form.
std::wstring wide(const QUrl& url) { return url.toString().toStdWString(); }

// Each test gets a fresh local server, a shown native container and a host reporting to a
// recording delegate. TearDown destroys the host before clearing the navigation filter, which is
// set through a static call and would otherwise carry over into later tests.
class PageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The start page has three links: "link" navigates in place, "blank" targets a new tab, and
    // "bad" leads to an address containing "blocked" for the navigation filter test.
    server.route("/", QByteArray("<html><head><title>first page</title></head><body>"
                                 "<a id='link' href='/second'>next</a>"
                                 "<a id='blank' href='/target' target='_blank'>tab</a>"
                                 "<a id='bad' href='/blocked-here'>bad</a></body></html>"));
    server.route("/second", QByteArray("<title>second page</title>"));
    server.route("/popup", QByteArray("<title>popup page</title>"));
    // The page writes each key code into its title, so a test can see which keys reached the
    // page's own script.
    server.route("/keys", QByteArray("<title>keys</title><body><script>document.onkeydown ="
                                     " e => document.title = 'key ' + e.keyCode;</script>"));
    ASSERT_TRUE(server.start());
    ASSERT_NO_FATAL_FAILURE(test::showPageContainer(container));
    host.reset(new vesk::QuvBrowserHost(&delegate));
  }

  void TearDown() override {
    host.reset();
    vesk::QuvUtil::SetBeforeNavUrlBlockFilter(nullptr);
  }

  // Opens a page at `path` and waits until it has loaded.
  int openPage(const QString& path) {
    // insideCall marks events that arrive while NewPage is still running. The first test expects
    // "created" not to be so marked.
    delegate.insideCall = true;
    const int id = host->NewPage(container.winId(), wide(server.url(path)), CefBrowserSettings(),
                                 false);
    delegate.insideCall = false;
    // EXPECT instead of ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void. A timed-out wait still lets the test go on with the id.
    EXPECT_GE(delegate.waitFor("loadEnd", [id](const Event& e) { return e.browser == id; }), 0);
    return id;
  }

  // Runs `script` in the page and waits for the title it sets (any title when empty).
  void runAndWaitForTitle(int id, const std::string& script, const std::wstring& title) {
    // Searching only from this index skips earlier title events, such as the page's own title from
    // its first load.
    const int before = delegate.count();
    host->GetBrowser(id)->GetMainFrame()->ExecuteJavaScript(script, "", 0);
    EXPECT_GE(delegate.waitFor("title",
                               [&](const Event& e) { return title.empty() || e.text == title; },
                               before),
              0);
  }

  // Runs `script` in the page from each of `presses` keys the user presses there, as the engine
  // asks of a page that opens a new one.
  void runOnUserKey(int id, const std::string& script, int presses = 1) {
    // The page is shown first so it can take focus and receive the key presses.
    host->ShowPage(id, 0, 0, 400, 300);
    // The title "armed" confirms the handler is installed before any key is sent.
    runAndWaitForTitle(id, "document.onkeydown = function () {" + script +
                               "}; document.title = 'armed';", L"armed");
    // Only a focus event after this point counts, so focus left over from earlier steps cannot
    // satisfy the wait.
    const int before = delegate.count();
    host->GetBrowser(id)->GetHost()->SetFocus(true);
    ASSERT_GE(delegate.waitFor("focus", nullptr, before), 0);
    QWidget* input = QApplication::focusWidget();
    ASSERT_TRUE(input);
    // Each press runs the handler once, so presses = 2 runs the script twice, in order.
    for (int i = 0; i < presses; ++i) QTest::keyClick(input, Qt::Key_Space);
  }

  test::LocalHttpServer server;
  QWidget container;
  test::RecordingDelegate delegate;
  std::unique_ptr<vesk::QuvBrowserHost> host;
};

// Checks the event order created, loadStart, address, loadEnd, the page's X window parent, its
// visibility on show and hide, and the order of closing and closed on delete.
TEST_F(PageTest, PageLivesInTheContainerAndReportsItsLifeInOrder) {
  const int id = openPage("/");
  ASSERT_GT(id, 0);
  const int created = delegate.find("created");
  const int start = delegate.find("loadStart");
  const int address = delegate.find("address", [&](const Event& e) {
    return e.text == wide(server.url("/"));
  });
  const int title = delegate.waitFor("title", [](const Event& e) { return e.text == L"first page"; });
  const int end = delegate.find("loadEnd");
  // "created" must be the very first recorded event.
  ASSERT_EQ(created, 0);
  EXPECT_FALSE(delegate.at(created).duringCall);
  EXPECT_LT(created, start);
  EXPECT_LT(start, address);
  EXPECT_LT(address, end);
  EXPECT_GE(title, 0);
  // Qt WebEngine does not tell the HTTP status of a web page.
  EXPECT_EQ(delegate.at(end).number, 0);
  EXPECT_EQ(delegate.at(end).text, wide(server.url("/")));
  // The first load, asked for by the program, starts with the explicit transition.
  EXPECT_EQ(delegate.at(start).number, TT_EXPLICIT);

  CefRefPtr<CefBrowser> browser = host->GetBrowser(id);
  ASSERT_TRUE(browser);
  EXPECT_EQ(browser->GetIdentifier(), id);
  const unsigned long window = browser->GetHost()->GetWindowHandle();
  EXPECT_EQ(xParent(window), static_cast<unsigned long>(container.winId()));
  EXPECT_EQ(browser->GetHost()->GetVisibleNavigationEntry()->GetURL().ToWString(),
            wide(server.url("/")));
  // A plain HTTP page has no SSL status.
  EXPECT_FALSE(browser->GetHost()->GetVisibleNavigationEntry()->GetSSLStatus());

  host->ShowPage(id, 10, 20, 400, 300);
  EXPECT_TRUE(QTest::qWaitFor([&] { return isViewable(window); }, 10000));
  host->HidePage(id);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !isViewable(window); }, 10000));

  // As with creation, closing must not be reported while DelPage is still running.
  delegate.insideCall = true;
  host->DelPage(id);
  delegate.insideCall = false;
  const int closed = delegate.waitFor("closed");
  const int closing = delegate.find("closing");
  ASSERT_GE(closing, 0);
  EXPECT_LT(closing, closed);
  EXPECT_FALSE(delegate.at(closing).duringCall);
  // The program still finds its record of the page by the page's window while told it closed.
  EXPECT_EQ(delegate.at(closed).number, static_cast<long long>(window));
  // After the close the host no longer knows the id. The browser object itself still exists but
  // has no main frame and a window handle of 0.
  EXPECT_FALSE(host->GetBrowser(id));
  EXPECT_FALSE(browser->GetMainFrame());
  EXPECT_EQ(browser->GetHost()->GetWindowHandle(), 0u);
}

TEST_F(PageTest, StartupSettingsAndSwitchesReachTheEngine) {
  const int id = openPage("/");
  // The expected title needs navigator.language to be de-DE and a global gc function, both from
  // the test program's startup settings and switches.
  runAndWaitForTitle(id, "document.title = navigator.language + ' ' + typeof gc;",
                     L"de-DE function");
  const auto requests = server.requests();
  ASSERT_FALSE(requests.isEmpty());
  EXPECT_EQ(requests.first().header("User-Agent"), "PanoraTest/1.0 (X11; Linux x86_64)");
  // Only the start is checked, as further languages may follow in the header.
  EXPECT_TRUE(requests.first().header("Accept-Language").startsWith("de-DE"));
}

TEST_F(PageTest, MessageLoopRunsUntilQuitAndOwnsTheUiThread) {
  bool otherThreadIsUi = true;
  // The UI thread is the test's own thread; a freshly started thread must not count as it.
  std::thread([&] { otherThreadIsUi = CefCurrentlyOn(TID_UI); }).join();
  EXPECT_FALSE(otherThreadIsUi);
  EXPECT_TRUE(CefCurrentlyOn(TID_UI));
  // Page events flow while the loop runs; the quit comes from inside it.
  const int id = host->NewPage(container.winId(), wide(server.url("/")), CefBrowserSettings(),
                               false);
  // The timer polls every 20 ms and quits the loop once this page's loadEnd has been recorded.
  // CefRunMessageLoop blocks until that quit.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (delegate.find("loadEnd", [id](const Event& e) { return e.browser == id; }) >= 0)
      CefQuitMessageLoop();
  });
  poll.start(20);
  CefRunMessageLoop();
  EXPECT_GE(delegate.find("loadEnd"), 0);
}

// Every call with an id the host never made must do nothing and report nothing.
TEST_F(PageTest, UnknownPageIdsAreIgnored) {
  const int unknown = 4242;
  host->ShowPage(unknown, 0, 0, 10, 10);
  host->HidePage(unknown);
  host->ResizePage(unknown, 0, 0, 10, 10);
  host->LoadURL(unknown, L"http://127.0.0.1/");
  host->GoBack(unknown);
  host->GoForward(unknown);
  host->ReLoad(unknown);
  host->UpdateZoom(unknown, 1);
  host->DelPage(unknown);
  EXPECT_FALSE(host->GetBrowser(unknown));
  // Processing pending events first lets any asynchronously posted report reach the delegate
  // before the check.
  QTest::qWait(0);
  EXPECT_TRUE(delegate.events.empty());
}

TEST_F(PageTest, LinkClickStartsWithLinkTransition) {
  const int id = openPage("/");
  runAndWaitForTitle(id, "document.getElementById('link').click();", L"second page");
  // Two loads are expected: the first explicit, then the scripted click on "link", reported as a
  // link transition.
  std::vector<long long> transitions;
  for (const Event& e : delegate.events)
    if (e.name == "loadStart") transitions.push_back(e.number);
  ASSERT_EQ(transitions.size(), 2u);
  EXPECT_EQ(transitions[0], TT_EXPLICIT);
  EXPECT_EQ(transitions[1], TT_LINK);

}

TEST_F(PageTest, HistoryStepsAreBackForwardNavigations) {
  const int id = openPage("/");
  // Returns the index of the first loadEnd for `path` at or after `from`, or a negative value on
  // timeout.
  const auto loadedAt = [&](const char* path, int from) {
    return delegate.waitFor("loadEnd", [&](const Event& e) {
      return e.text == wide(server.url(path));
    }, from);
  };
  host->LoadURL(id, wide(server.url("/second")));
  ASSERT_GE(loadedAt("/second", 0), 0);
  for (const char* path : {"/", "/second"}) {
    const int before = delegate.count();
    // "/" is the only path whose second character is the terminator, so the first round goes back
    // and the second goes forward.
    if (path[1] == '\0')
      host->GoBack(id);
    else
      host->GoForward(id);
    ASSERT_GE(loadedAt(path, before), 0) << path;
    const int start = delegate.find("loadStart", nullptr, before);
    ASSERT_GE(start, 0);
    // History steps keep the explicit transition and add the forward-back flag.
    EXPECT_EQ(delegate.at(start).number, TT_EXPLICIT | TT_FORWARD_BACK_FLAG);
  }
}

TEST_F(PageTest, TargetBlankLinkOpensTheEnginesOwnPageAsATab) {
  const int id = openPage("/");
  // Setting popupParent lets the delegate accept new pages, giving them the container as parent.
  delegate.popupParent = container.winId();
  ASSERT_NO_FATAL_FAILURE(runOnUserKey(id, "document.getElementById('blank').click();"));
  const int asked = delegate.waitFor("beforePopup");
  ASSERT_GE(asked, 0);
  EXPECT_EQ(delegate.at(asked).browser, id);
  EXPECT_EQ(delegate.at(asked).text, wide(server.url("/target")));
  // A target=_blank link is asked about as a new foreground tab.
  EXPECT_EQ(delegate.at(asked).number, WOD_NEW_FOREGROUND_TAB);
  EXPECT_GE(delegate.waitFor("popupCreated"), 0);
  // The engine makes the page itself; the program's own NewPage path is never used.
  EXPECT_EQ(delegate.find("newPage"), -1);
}

TEST_F(PageTest, WindowOpenMakesAPopupInTheParentTheProgramNames) {
  const int id = openPage("/");
  delegate.popupParent = container.winId();
  ASSERT_NO_FATAL_FAILURE(
      runOnUserKey(id, "window.open('/popup', 'pop', 'width=300,height=200');"));
  const int asked = delegate.waitFor("beforePopup");
  ASSERT_GE(asked, 0);
  EXPECT_EQ(delegate.at(asked).browser, id);
  EXPECT_EQ(delegate.at(asked).text, wide(server.url("/popup")));
  // window.open with window features is asked about as a popup, not a tab.
  EXPECT_EQ(delegate.at(asked).number, WOD_NEW_POPUP);
  const int created = delegate.waitFor("popupCreated");
  ASSERT_GE(created, 0);
  const int popupId = delegate.at(created).browser;
  EXPECT_NE(popupId, id);
  CefRefPtr<CefBrowser> popup = host->GetBrowser(popupId);
  ASSERT_TRUE(popup);
  // The popup's X window is placed inside the container the delegate named.
  EXPECT_EQ(xParent(popup->GetHost()->GetWindowHandle()),
            static_cast<unsigned long>(container.winId()));
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return popup->GetMainFrame()->GetURL().ToWString() == wide(server.url("/popup")); },
      60000));
}

// Unlike the accepted popup tests, popupParent is left unset here. After the engine asks about the
// new page, no popupCreated may follow.
TEST_F(PageTest, RefusedPopupIsNotMade) {
  const int id = openPage("/");
  ASSERT_NO_FATAL_FAILURE(
      runOnUserKey(id, "window.open('/popup', 'pop', 'width=300,height=200');"));
  ASSERT_GE(delegate.waitFor("beforePopup"), 0);
  // Anything the page does after the refusal is reported after it too.
  runAndWaitForTitle(id, "document.title = 'after';", L"after");
  EXPECT_EQ(delegate.find("popupCreated"), -1);
}

// Without the user's click or key a page's script opens nothing, whatever it asks for; and a
// "data:" document is never put at the top of a page by a page, opened or not.
TEST_F(PageTest, PagesOpenNoPageOfTheirOwnAccordAndNoDataDocument) {
  const int id = openPage("/");
  delegate.popupParent = container.winId();
  const std::string data = "'data:text/html,<title>data page</title>'";
  // None of these scripts runs from a user gesture. The last one also tries a "data:" document.
  for (const std::string& script :
       {std::string("window.open('/popup');"),
        std::string("window.open('/popup', 'pop', 'width=300,height=200');"),
        std::string("document.getElementById('blank').click();"),
        "window.open(" + data + ");"}) {
    SCOPED_TRACE(script);
    // The random part gives each run a new title, so each run produces its own title event for the
    // wait.
    runAndWaitForTitle(id, script + "document.title = 'ran ' + Math.random();", L"");
  }
  // Even on the user's key, a page's new page is refused a "data:" document. A page opened on a
  // later key marks the end: the engine asks about new pages in the order they were opened.
  ASSERT_NO_FATAL_FAILURE(runOnUserKey(id,
                                       "window.open(window.opened ? '/popup?marker' : " + data +
                                           "); window.opened = true;",
                                       2));
  const int asked = delegate.waitFor("beforePopup");
  ASSERT_GE(asked, 0);
  EXPECT_EQ(delegate.at(asked).text, wide(server.url("/popup?marker")));
  EXPECT_EQ(delegate.find("newPage"), -1);
  // No "data:" document was loaded anywhere, in a new page or otherwise.
  EXPECT_EQ(delegate.find("title", [](const Event& e) { return e.text == L"data page"; }), -1);
}

TEST_F(PageTest, ViewPageSourceShowsTheSourceInATabOfItsOwn) {
  const int id = openPage("/");
  delegate.popupParent = container.winId();
  host->ShowPage(id, 0, 0, 400, 300);
  host->GetBrowser(id)->GetHost()->SetFocus(true);
  ASSERT_GE(delegate.waitFor("focus"), 0);
  QWidget* input = QApplication::focusWidget();
  ASSERT_TRUE(input);
  // A right click inside the 400 by 300 page opens the engine's context menu as a Qt menu.
  QTest::mouseClick(input, Qt::RightButton, Qt::NoModifier, QPoint(300, 250));
  QAction* viewSource = nullptr;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
          auto* menu = qobject_cast<QMenu*>(widget);
          if (!menu || !menu->isVisible()) continue;
          for (QAction* action : menu->actions()) {
            // The menu item is matched by its text with '&' mnemonic markers removed and
            // lowercased, so it does not depend on where the mnemonic sits.
            if (action->text().remove(QLatin1Char('&')).toLower() == QLatin1String("view page source"))
              viewSource = action;
          }
        }
        return viewSource != nullptr;
      },
      30000));
  viewSource->trigger();
  const int created = delegate.waitFor("popupCreated");
  ASSERT_GE(created, 0);
  const int sourceId = delegate.at(created).browser;
  EXPECT_NE(sourceId, id);
  // The source tab's address is the page address with the view-source: prefix.
  const std::wstring source = L"view-source:" + wide(server.url("/"));
  EXPECT_GE(delegate.waitFor("address",
                             [&](const Event& e) {
                               return e.browser == sourceId && e.text == source;
                             }),
            0);
  EXPECT_EQ(delegate.find("newPage"), -1);
}

TEST_F(PageTest, NavigationFilterStopsAndReportsBlockedAddresses) {
  // The filter blocks any address containing "blocked". Both the clicked link and the typed
  // address below contain it.
  vesk::QuvUtil::SetBeforeNavUrlBlockFilter(
      [](std::wstring url) { return url.find(L"blocked") != std::wstring::npos; });
  const int id = openPage("/");
  host->GetBrowser(id)->GetMainFrame()->ExecuteJavaScript(
      "document.getElementById('bad').click();", "", 0);
  const int blocked = delegate.waitFor("blocked");
  ASSERT_GE(blocked, 0);
  EXPECT_EQ(delegate.at(blocked).text, wide(server.url("/blocked-here")));
  // The detail names the frame and how the navigation started: a link here, a typed address below.
  EXPECT_EQ(delegate.at(blocked).detail, L"main/link");

  host->LoadURL(id, wide(server.url("/blocked-typed")));
  EXPECT_GE(delegate.waitFor("blocked", [](const Event& e) { return e.detail == L"main/typed"; }),
            0);
  // The page still responds after both refusals. The server never saw either path, and the frame
  // stays on "/".
  runAndWaitForTitle(id, "document.title = 'still here';", L"still here");
  EXPECT_FALSE(server.requestedPaths().contains("/blocked-here"));
  EXPECT_FALSE(server.requestedPaths().contains("/blocked-typed"));
  EXPECT_EQ(host->GetBrowser(id)->GetMainFrame()->GetURL().ToWString(), wide(server.url("/")));
}

// name becomes the test's suffix. A port of 0 means the test finds a closed port itself.
struct FailureCase {
  const char* name;
  int port;
  cef_errorcode_t code;
  const wchar_t* text;
};

class LoadErrorTest : public PageTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LoadErrorTest, FailedLoadReportsTheEnginesErrorCodeAndName) {
  int port = GetParam().port;
  // The probe listens on a free local port and is destroyed at the end of the block. Nothing then
  // listens there, so the load is refused.
  if (port == 0) {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    port = probe.serverPort();
  }
  const int id = openPage("/");
  const std::wstring address = L"http://127.0.0.1:" + std::to_wstring(port) + L"/";
  host->LoadURL(id, address);
  const int error = delegate.waitFor("loadError");
  ASSERT_GE(error, 0);
  EXPECT_EQ(delegate.at(error).browser, id);
  EXPECT_EQ(delegate.at(error).number, GetParam().code);
  EXPECT_EQ(delegate.at(error).text, GetParam().text);
  EXPECT_EQ(delegate.at(error).detail, address);
}

// Port 25 is expected to be turned down by the engine itself with ERR_UNSAFE_PORT, rather than by
// a refused connection.
INSTANTIATE_TEST_SUITE_P(
    Failures, LoadErrorTest,
    ::testing::Values(FailureCase{"ClosedPort", 0, ERR_CONNECTION_REFUSED, L"ERR_CONNECTION_REFUSED"},
                      FailureCase{"UnsafePort", 25, ERR_UNSAFE_PORT, L"ERR_UNSAFE_PORT"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(PageTest, ScriptsConsoleAndFaviconReachTheProgram) {
  // These bytes are served with content type image/png as the icon of the /iconic page.
  static const unsigned char kPng[] = {
      0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44,
      0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F,
      0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8,
      0xCF, 0xC0, 0xF0, 0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99, 0x3D, 0x1D, 0x00, 0x00,
      0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  test::LocalHttpServer::Response icon;
  icon.contentType = "image/png";
  icon.body = QByteArray(reinterpret_cast<const char*>(kPng), sizeof(kPng));
  server.route("/icon.png", icon);
  server.route("/iconic", QByteArray("<head><link rel='icon' href='/icon.png'></head>"));

  const int id = openPage("/iconic");
  runAndWaitForTitle(id, "document.title = 'changed by script'; console.warn('from page');",
                     L"changed by script");
  const int console = delegate.waitFor("console");
  ASSERT_GE(console, 0);
  EXPECT_EQ(delegate.at(console).text, L"from page");
  // The recorded number carries the severity above its lowest five decimal digits, so dividing by
  // 100000 recovers it.
  EXPECT_EQ(delegate.at(console).number / 100000, LOGSEVERITY_WARNING);

  const int favicon = delegate.waitFor("favicon");
  ASSERT_GE(favicon, 0);
  EXPECT_EQ(delegate.at(favicon).text, wide(server.url("/icon.png")));
  int width = 0, height = 0;
  CefRefPtr<CefBinaryValue> png = delegate.at(favicon).image->GetAsPNG(1.0f, true, width, height);
  ASSERT_TRUE(png);
  EXPECT_GT(width, 0);
  EXPECT_GT(height, 0);
  // Reads the first 8 bytes of the returned data, which must be the PNG signature.
  std::string header(8, '\0');
  EXPECT_EQ(png->GetData(&header[0], header.size(), 0), header.size());
  EXPECT_EQ(header, std::string("\x89PNG\r\n\x1a\n", 8));

  // A page without an icon takes the last page's away: the report comes without image or address.
  const int before = delegate.count();
  host->LoadURL(id, wide(server.url("/")));
  const int none = delegate.waitFor("favicon", nullptr, before);
  ASSERT_GE(none, 0);
  EXPECT_FALSE(delegate.at(none).image);
  EXPECT_TRUE(delegate.at(none).text.empty());
}

TEST_F(PageTest, ZoomStepsThroughPresetsAndLevelsRoundTrip) {
  const int id = openPage("/");
  CefRefPtr<CefBrowserHost> browserHost = host->GetBrowser(id)->GetHost();
  // A new page starts at level 0, which is factor 1.0.
  EXPECT_NEAR(browserHost->GetZoomLevel(), 0.0, 1e-6);
  host->UpdateZoom(id, 1);
  // The test reads the factor as 1.2 raised to the level. One step up from 1.0 reaches the next
  // preset, 1.1.
  EXPECT_NEAR(std::pow(1.2, browserHost->GetZoomLevel()), 1.1, 1e-3);
  // From 1.1, seven steps reach 5.0, so 20 steps saturate at the top. From 5.0, fifteen steps
  // reach 0.25, so 20 steps down saturate at the bottom.
  for (int i = 0; i < 20; ++i) host->UpdateZoom(id, 1);
  EXPECT_NEAR(std::pow(1.2, browserHost->GetZoomLevel()), 5.0, 1e-3);
  for (int i = 0; i < 20; ++i) host->UpdateZoom(id, -1);
  EXPECT_NEAR(std::pow(1.2, browserHost->GetZoomLevel()), 0.25, 1e-3);
  // Levels set directly, including ones between presets, read back unchanged.
  for (double level : {-2.0, 0.5, 3.0}) {
    browserHost->SetZoomLevel(level);
    EXPECT_NEAR(browserHost->GetZoomLevel(), level, 1e-3);
  }
}

TEST_F(PageTest, KeysInThePageReachTheProgramWhichMayKeepThem) {
  // The delegate keeps Ctrl+F alone and passes every other key on to the page.
  delegate.keyAnswer = [](const CefKeyEvent& key) {
    return key.modifiers == EVENTFLAG_CONTROL_DOWN && key.windows_key_code == 'F';
  };
  const int id = openPage("/keys");
  host->ShowPage(id, 0, 0, 400, 300);
  CefRefPtr<CefBrowser> browser = host->GetBrowser(id);
  browser->GetHost()->SetFocus(true);
  ASSERT_GE(delegate.waitFor("focus"), 0);
  QWidget* input = QApplication::focusWidget();
  ASSERT_TRUE(input);

  QTest::keyClick(input, Qt::Key_F, Qt::ControlModifier);
  QTest::keyClick(input, Qt::Key_A);
  // Waiting for "key 65" first ensures the earlier Ctrl+F has been fully handled before its
  // absence is checked.
  ASSERT_GE(delegate.waitFor("title", [](const Event& e) { return e.text == L"key 65"; }), 0);
  const int control = delegate.find("key", [](const Event& e) {
    // The kept key was still reported to the program as a raw key-down with the Ctrl flag, from
    // this page.
    return e.key.windows_key_code == 'F' && e.key.type == KEYEVENT_RAWKEYDOWN;
  });
  ASSERT_GE(control, 0);
  EXPECT_EQ(delegate.at(control).key.modifiers, static_cast<uint32_t>(EVENTFLAG_CONTROL_DOWN));
  EXPECT_EQ(delegate.at(control).browser, id);
  // The kept Ctrl+F never reached the page's own handler.
  EXPECT_EQ(delegate.find("title", [](const Event& e) { return e.text == L"key 70"; }), -1);
}

TEST_F(PageTest, WindowPrintOpensThePrintDialog) {
  // Without a window manager on the test display Qt focuses the dialog before it is mapped.
  test::expectQtWarning("SetInputFocus");
  const int id = openPage("/");
  // The dialog runs its own loop, so it is closed from a timer that fires inside that loop.
  bool dialogShown = false;
  QTimer closer;
  // The timer checks every 50 ms for a print dialog and rejects it once found.
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
      dialogShown = true;
      dialog->reject();
    }
  });
  closer.start(50);
  host->GetBrowser(id)->GetMainFrame()->ExecuteJavaScript("window.print();", "", 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return dialogShown; }, 60000));
  // A title change after the dialog closes shows the page is still running scripts.
  runAndWaitForTitle(id, "document.title = 'printed';", L"printed");
}

// A clear-cache callback that sets the caller's flag when clearing ends. finished_ points at a
// flag the caller must keep alive until then.
class FinishFlag : public vesk::RefCountedObject<CefClearCacheCallback> {
 public:
  explicit FinishFlag(bool* finished) : finished_(finished) {}
  void OnFinished() override { *finished_ = true; }

 private:
  bool* finished_;
};

TEST_F(PageTest, ClearCacheReportsTheEndAfterTheCall) {
  bool finished = false;
  host->ClearCache(3, new FinishFlag(&finished));
  // The end must not be reported from inside the ClearCache call itself, only afterwards.
  EXPECT_FALSE(finished);
  EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }, 60000));
}

}  // namespace
