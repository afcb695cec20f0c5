// A hidden page's windows are off the screen, and shown again the page paints and takes the keys
// typed on the X server; a hidden view keeps its window's image for a while, then gives it up.
// Real engine, own X server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <memory>
#include <string>

#include "platform/cef_browser.h"
#include "platform/cef_browser_host.h"
#include "platform/cef_browser_settings.h"
#include "platform/cef_frame.h"
#include "platform/quv_browser_host.h"
#include "platform/qtwebengine/pages/page_window.h"
#include "tests/platform/page_container.h"
#include "tests/platform/recording_delegate.h"
#include "tests/platform/x_window_tree.h"
#include "tests/support/colour_share.h"
#include "tests/support/local_http_server.h"

namespace {

using Event = test::RecordingDelegate::Event;
using test::isViewable;
using test::xChildren;

const QRgb kFirstColour = qRgb(0x3c, 0xb3, 0x71);
const QRgb kSecondColour = qRgb(0xaa, 0x55, 0xaa);

QByteArray colouredPage(const char* title, const char* colour) {
  return QByteArray("<html><head><title>") + title + "</title></head><body style='margin:0;"
         "background:" + colour + "'><script>document.onkeydown = e => document.title = '" +
         title + " key ' + e.keyCode;</script></body></html>";
}

// What the X server shows in `window`, its children included.
bool shows(unsigned long window, QRgb colour) {
  const QImage image =
      QGuiApplication::primaryScreen()->grabWindow(static_cast<WId>(window)).toImage();
  return test::shareOf(image, colour) > 0.5;
}

// A key typed on the X server: it goes to whichever window has the X keyboard focus.
bool typeOnServer(const char* key) {
  QProcess xdotool;
  xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(key)});
  return xdotool.waitForFinished(20000) && xdotool.exitCode() == 0;
}

class HiddenPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.route("/first", colouredPage("first", "#3cb371"));
    server.route("/second", colouredPage("second", "#aa55aa"));
    server.route("/next", colouredPage("next", "#3cb371"));
    ASSERT_TRUE(server.start());
    ASSERT_NO_FATAL_FAILURE(test::showPageContainer(container));
    host.reset(new vesk::QuvBrowserHost(&delegate));
  }

  void TearDown() override { host.reset(); }

  CefRefPtr<CefBrowser> showPage(const QString& path) {
    const int id = host->NewPage(container.winId(), server.url(path).toString().toStdWString(),
                                 CefBrowserSettings(), false);
    EXPECT_GE(delegate.waitFor("loadEnd", [id](const Event& e) { return e.browser == id; }), 0);
    host->ShowPage(id, 0, 0, 400, 300);
    return host->GetBrowser(id);
  }

  bool titled(int id, const std::wstring& title) const {
    return delegate.find("title", [&](const Event& e) {
      return e.browser == id && e.text == title;
    }) >= 0;
  }

  test::LocalHttpServer server;
  QWidget container;
  test::RecordingDelegate delegate;
  std::unique_ptr<vesk::QuvBrowserHost> host;
};

TEST_F(HiddenPageTest, HiddenPageLeavesTheScreenAndComesBackPaintedAndTakingKeys) {
  CefRefPtr<CefBrowser> first = showPage("/first");
  ASSERT_TRUE(first);
  const int id = first->GetIdentifier();
  const unsigned long handle = first->GetHost()->GetWindowHandle();
  ASSERT_NE(handle, 0u);
  EXPECT_EQ(test::xParent(handle), static_cast<unsigned long>(container.winId()));
  // Shown, the page paints in a window of its view inside the handle.
  ASSERT_TRUE(QTest::qWaitFor([&] { return shows(handle, kFirstColour); }, 30000));
  ASSERT_EQ(xChildren(handle).size(), 1u);
  EXPECT_TRUE(isViewable(xChildren(handle).front()));

  // A tab switch as the program makes it: the next page shows, then this one hides.
  CefRefPtr<CefBrowser> second = showPage("/second");
  ASSERT_TRUE(second);
  const unsigned long secondHandle = second->GetHost()->GetWindowHandle();
  host->HidePage(id);
  // The X server hears of it once the layer's requests have gone out.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !isViewable(handle); }, 10000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return shows(secondHandle, kSecondColour); }, 30000));

  // Nothing puts the hidden page back on the screen: the program asking for the keyboard, a new
  // document, the page's scripts.
  container.activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return container.isActiveWindow(); }, 10000));
  first->GetHost()->SetFocus(true);
  first->GetMainFrame()->LoadURL(server.url("/next").toString().toStdWString());
  ASSERT_GE(delegate.waitFor("loadEnd", [&](const Event& e) {
    return e.browser == id && e.text.find(L"/next") != std::wstring::npos;
  }), 0);
  first->GetMainFrame()->ExecuteJavaScript("document.title = 'scripted';", "", 0);
  ASSERT_GE(delegate.waitFor("title", [](const Event& e) { return e.text == L"scripted"; }), 0);
  EXPECT_FALSE(isViewable(handle));
  EXPECT_TRUE(shows(secondHandle, kSecondColour));
  EXPECT_EQ(first->GetHost()->GetWindowHandle(), handle);

  // Shown again in place of the other page, it paints and takes the keys typed on the server.
  host->ShowPage(id, 0, 0, 400, 300);
  host->HidePage(second->GetIdentifier());
  ASSERT_TRUE(QTest::qWaitFor([&] { return shows(handle, kFirstColour); }, 30000))
      << "the page shown again is not painted";
  EXPECT_TRUE(QTest::qWaitFor([&] { return !isViewable(secondHandle); }, 10000));
  first->GetHost()->SetFocus(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return typeOnServer("a") && titled(id, L"next key 65"); },
                              30000))
      << "keys typed on the X server never reached the page shown again";
  EXPECT_FALSE(titled(second->GetIdentifier(), L"second key 65"));

  // Closed, shown or hidden, a page takes its windows along.
  for (CefRefPtr<CefBrowser> browser : {first, second}) {
    const int closing = browser->GetIdentifier();
    host->DelPage(closing);
    ASSERT_GE(delegate.waitFor("closed", [&](const Event& e) { return e.browser == closing; }),
              0);
    EXPECT_EQ(browser->GetHost()->GetWindowHandle(), 0u);
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return xChildren(container.winId()).empty(); }, 10000));
}

TEST_F(HiddenPageTest, HiddenViewKeepsItsWindowForAWhileThenGivesItUp) {
  auto view = std::make_unique<vesk::PageView>();
  bool loaded = false;
  QObject::connect(view.get(), &QWebEngineView::loadFinished, [&](bool ok) { loaded = ok; });
  view->load(server.url("/first"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return loaded; }, 30000));
  vesk::PageWindow window(view.get(), std::chrono::milliseconds(2000));
  window.embed(container.winId());
  window.place(QRect(0, 0, 400, 300));
  window.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return shows(window.handle(), kFirstColour); }, 30000));
  const WId shownWindow = view->internalWinId();
  ASSERT_NE(shownWindow, 0u);
  ASSERT_EQ(view->backingStore()->size(), view->size());

  window.hide();
  EXPECT_EQ(view->internalWinId(), shownWindow) << "the window went with the page's hiding";
  EXPECT_EQ(view->backingStore()->size(), view->size()) << "the image went with the page's hiding";
  EXPECT_TRUE(QTest::qWaitFor([&] { return view->internalWinId() == 0; }, 20000))
      << "the hidden view still holds its window";
  EXPECT_TRUE(QTest::qWaitFor([&] { return xChildren(window.handle()).empty(); }, 5000))
      << "the view's X window outlived it";

  // Shown again after its window went, the page paints inside the handle.
  window.show();
  EXPECT_TRUE(QTest::qWaitFor([&] { return shows(window.handle(), kFirstColour); }, 30000));
  EXPECT_EQ(xChildren(window.handle()).size(), 1u);
  view.reset();
}

}  // namespace
