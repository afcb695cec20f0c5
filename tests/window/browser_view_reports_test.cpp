// What the window makes of its pages' reports and moves: who gets the keyboard and what the
// address field shows, the security badge after a load, and the native window of a page that
// moves in.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDrag>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "applications/client/panora/settings/translator.h"
#include "applications/client/panora/tabs/browser_tab_bar.h"
#include "platform/cef_binary_value.h"
#include "platform/cef_image.h"
#include "platform/ref_counted_object.h"
#include "tests/fakes/fake_navigation_entry.h"
#include "tests/fakes/fake_ssl_status.h"
#include "tests/support/wait.h"
#include "tests/window/browser_view_test_doubles.h"

namespace {

using Calls = std::vector<std::string>;
using WindowReports = test::WindowFixture;

// A page's icon: one colour, as PNG bytes the way the engine hands them over.
class PlainIcon : public vesk::RefCountedObject<CefImage> {
 public:
  explicit PlainIcon(QColor colour) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    QBuffer buffer(&png_);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
  }
  bool IsEmpty() override { return false; }
  size_t GetWidth() override { return 16; }
  size_t GetHeight() override { return 16; }
  CefRefPtr<CefBinaryValue> GetAsPNG(float, bool, int& width, int& height) override {
    width = height = 16;
    return new Bytes(png_);
  }

 private:
  class Bytes : public vesk::RefCountedObject<CefBinaryValue> {
   public:
    explicit Bytes(QByteArray bytes) : bytes_(std::move(bytes)) {}
    size_t GetSize() override { return static_cast<size_t>(bytes_.size()); }
    size_t GetData(void* buffer, size_t size, size_t offset) override {
      const size_t n = std::min(size, GetSize() - std::min(offset, GetSize()));
      std::memcpy(buffer, bytes_.constData() + offset, n);
      return n;
    }

   private:
    QByteArray bytes_;
  };
  QByteArray png_;
};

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

// Two windows: page 1, which has a native window to move, and page 2 in the first, page 3 in
// the second.
class WindowMoves : public test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    first = newWindow();
    second = newWindow();
    page_.create();
    context_.browser(1)->host->windowHandle = page_.winId();
    openTab(first, 1);
    openTab(first, 2);
    openTab(second, 3);
  }

  BrowserViewImpl* first = nullptr;
  BrowserViewImpl* second = nullptr;

 private:
  QWindow page_;
};

TEST_F(WindowMoves, AMovedTabKeepsItsIcon) {
  first->OnSetFavicon(context_.browser(1), new PlainIcon(Qt::red),
                      CefString("http://a.example/favicon.ico"));
  ASSERT_EQ(tabIconColour(first, 1), "#ff0000");

  // Merged into another window, then dragged out into a window of its own.
  first->detachTab(tabIndex(first, 1), second->GetViewHandle());
  EXPECT_EQ(tabIconColour(second, 1), "#ff0000");
  second->detachTab(tabIndex(second, 1), 0);
  ASSERT_EQ(context_.ownedViews.size(), 1u);
  EXPECT_EQ(tabIconColour(static_cast<BrowserViewImpl*>(context_.ownedViews[0].get()), 1),
            "#ff0000");
}

TEST_F(WindowReports, ATabKeepsItsIconWhileItsTitleChangesAndLosesItToAnIconlessPage) {
  BrowserViewImpl* view = newWindow();
  openTab(view, 1);
  fakes::FakeBrowser* page = context_.browser(1);
  view->OnSetFavicon(page, new PlainIcon(Qt::red), CefString("http://a.example/favicon.ico"));
  ASSERT_EQ(tabIconColour(view, 1), "#ff0000");

  // A page counting its messages in its title.
  view->OnSetTitle(page, L"(1) Inbox");
  view->OnSetTitle(page, L"(2) Inbox");
  EXPECT_EQ(tabIconColour(view, 1), "#ff0000");

  // The tab's own icon comes back.
  view->OnSetFavicon(page, nullptr, CefString());
  EXPECT_NE(tabIconColour(view, 1), "#ff0000");
  EXPECT_FALSE(tabBar(view)->tabIcon(tabIndex(view, 1)).isNull());
}

TEST_F(WindowMoves, EachMoveFreesTheWindowItTookAndANullPageIsRefused) {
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
