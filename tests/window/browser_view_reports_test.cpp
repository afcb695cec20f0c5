// What the window makes of its pages' reports and moves: who gets the keyboard and what the
// address field shows, the security badge after a load, and the native window of a page that
// moves in.
#include <gtest/gtest.h>

#include <QDrag>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <string>
#include <vector>

#include "applications/client/panora/tabs/browser_tab_bar.h"
#include "applications/client/panora/settings/translator.h"
#include "tests/fakes/fake_navigation_entry.h"
#include "tests/fakes/fake_ssl_status.h"
#include "tests/support/wait.h"
#include "tests/window/browser_view_test_doubles.h"

namespace {

using Calls = std::vector<std::string>;
using WindowReports = test::WindowFixture;


bool activate(QWidget* window) {
  window->activateWindow();
  return QTest::qWaitForWindowActive(window);
}

struct AddressCase {
  const char* name;
  bool reportFromCurrentTab;
  bool windowHasKeyboard;
  bool userTyping;  // in the address field, no Enter yet
  bool shown;       // the report replaces the field's text
  bool focused;     // the page is given the keyboard
};

TEST_F(WindowReports, AddressReportsTakeTheKeyboardOnlyFromWhereTheUserIs) {
  const AddressCase cases[] = {
      {"current tab, window active", true, true, false, true, true},
      {"current tab, another window active", true, false, false, true, false},
      {"background tab, window active", false, true, false, false, false},
      {"current tab while the user types", true, true, true, false, false},
      {"current tab while the user types in an inactive window", true, false, true, false, false},
  };
  BrowserViewImpl* view = newWindow();
  BrowserViewImpl* other = newWindow();
  for (const AddressCase& c : cases) {
    SCOPED_TRACE(c.name);
    openTab(view, 1);
    openTab(view, 2);
    ASSERT_TRUE(activate(view));
    if (c.userTyping) {
      addressField(view)->setFocus();
      QTest::keyClicks(addressField(view), "typed");
    }
    if (!c.windowHasKeyboard) {
      ASSERT_TRUE(activate(other));
    }
    const QString before = addressField(view)->text();
    fakes::FakeBrowser* page = context_.browser(c.reportFromCurrentTab ? 2 : 1);
    page->host->focusCalls.clear();

    view->OnSetAddress(page, L"http://pushed.example/?n=1");
    EXPECT_EQ(addressField(view)->text(),
              c.shown ? QStringLiteral("http://pushed.example/?n=1") : before);
    EXPECT_EQ(page->host->focusCalls, c.focused ? std::vector<bool>{true} : std::vector<bool>{});

    for (int id : {1, 2}) view->OnBrowserClosed(context_.browser(id));
    addressField(view)->clear();
  }
}

TEST_F(WindowReports, TypedTextSurvivesReportsAndTheTabsAddressReturnsAfterwards) {
  BrowserViewImpl* view = newWindow();
  openTab(view, 1);
  ASSERT_TRUE(activate(view));
  fakes::FakeBrowser* page = context_.browser(1);
  addressField(view)->setFocus();
  addressField(view)->selectAll();
  QTest::keyClicks(addressField(view), "half typ");
  view->OnSetAddress(page, L"http://pushed.example/?n=1");
  view->OnSetAddress(page, L"http://pushed.example/?n=2");
  QTest::keyClicks(addressField(view), "ed");
  EXPECT_EQ(addressField(view)->text(), QStringLiteral("half typed"));

  // Leaving the field without a load shows the page's latest address again.
  view->findChild<QPushButton*>(QStringLiteral("home_button"))->setFocus();
  EXPECT_EQ(addressField(view)->text(), QStringLiteral("http://pushed.example/?n=2"));

  // Enter ends the editing: the page's next address shows and the page takes the keyboard.
  addressField(view)->setFocus();
  QTest::keyClicks(addressField(view), "x");
  QTest::keyClick(addressField(view), Qt::Key_Return);
  page->host->focusCalls.clear();
  view->OnSetAddress(page, L"http://loaded.example/");
  EXPECT_EQ(addressField(view)->text(), QStringLiteral("http://loaded.example/"));
  EXPECT_EQ(page->host->focusCalls, std::vector<bool>{true});
}

TEST_F(WindowReports, LoadEndShowsMixedContentThatArrivedAfterTheAddress) {
  BrowserViewImpl* view = newWindow();
  openTab(view, 1);
  fakes::FakeBrowser* page = context_.browser(1);
  auto showWith = [&](cef_ssl_content_status_t content) {
    page->host->visibleEntry = new fakes::FakeNavigationEntry(
        CefString("https://mixed.example/"),
        new fakes::FakeSSLStatus(SSL_CONNECTION_VERSION_TLS1_3, content));
  };
  QLabel* badge = view->findChild<QLabel*>(QStringLiteral("status_text_label"));
  ASSERT_NE(badge, nullptr);
  Translator* translator = Translator::getInstance();

  showWith(SSL_CONTENT_NORMAL_CONTENT);
  view->OnSetAddress(page, L"https://mixed.example/");
  EXPECT_EQ(badge->text(), translator->Translate("CONNECT_STATE_HTTPS"));

  // The page's http image has loaded by the end of the load.
  showWith(SSL_CONTENT_DISPLAYED_INSECURE_CONTENT);
  view->OnLoadEnd(page, page->GetMainFrame(), 200);
  EXPECT_EQ(badge->text(), translator->Translate("CONNECT_STATE_WARING"));
  EXPECT_EQ(addressField(view)->text(), QStringLiteral("https://mixed.example/"));

  // A tab selected later shows what its page has now.
  openTab(view, 2);
  view->selectTab(tabIndex(view, 1));
  EXPECT_EQ(badge->text(), translator->Translate("CONNECT_STATE_WARING"));
}

TEST_F(WindowReports, TheDraggedTabMovesWhenAnotherClosesDuringTheDrag) {
  BrowserViewImpl* view = newWindow();
  QWindow pages[3];
  for (int i = 0; i < 3; ++i) {
    pages[i].create();
    context_.browser(i + 1)->host->windowHandle = pages[i].winId();
    openTab(view, i + 1);
  }
  context_.take();
  auto* bar = static_cast<BrowserTabBar*>(tabBar(view));
  // Released away from every tab strip: the page goes to a new window.
  QCursor::setPos(view->geometry().center());
  QTimer::singleShot(0, view, [&] {
    ASSERT_NE(bar->findChild<QDrag*>(), nullptr);
    // The tab before the dragged one closes meanwhile (a pop-up closing itself).
    view->OnBrowserClosed(context_.browser(1));
    QTest::keyClick(bar, Qt::Key_Escape);
  });
  emit bar->draggedOut(tabIndex(view, 2));

  ASSERT_TRUE(test::waitUntil([&] { return !context_.ownedViews.empty(); }));
  Calls calls = context_.take();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "ReattachBrowser 2 new"), calls.end());
  EXPECT_EQ(tabBar(view)->count(), 1);
  EXPECT_NE(tabIndex(view, 3), -1);
}

TEST_F(WindowReports, EachMoveFreesTheWindowItTookAndANullPageIsRefused) {
  BrowserViewImpl* first = newWindow();
  BrowserViewImpl* second = newWindow();
  QWindow page;
  page.create();
  context_.browser(1)->host->windowHandle = page.winId();
  openTab(first, 1);
  openTab(first, 2);
  openTab(second, 3);
  const int windowsBefore = QGuiApplication::allWindows().size();
  for (int round = 0; round < 3; ++round) {
    first->detachTab(tabIndex(first, 1), second->GetViewHandle());
    second->detachTab(tabIndex(second, 1), first->GetViewHandle());
  }
  EXPECT_NE(tabIndex(first, 1), -1);
  // One hold on the page at most: the window it is in now.
  EXPECT_LE(QGuiApplication::allWindows().size(), windowsBefore + 1);

  context_.take();
  BrowserInfo nothing;
  nothing.browserId = 9;
  second->AttachBrowser(nothing);
  EXPECT_EQ(tabIndex(second, 9), -1);
  EXPECT_EQ(context_.take(), Calls{"DelPage 9"});
}

}  // namespace
