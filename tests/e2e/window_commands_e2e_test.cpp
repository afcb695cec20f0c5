// The real program does what the user asked and nothing else: the window's shortcuts act while a
// page has the keyboard, a new tab's field holds that tab's address, an address that loads no page
// gives the page's address back, and clicks that bring a narrow tab forward never close it.
#include "tests/e2e/client_fixture.h"

#include <QThread>

namespace {

using test::page;
using test::waitUntil;

// Long enough for a wrong outcome (a tab closed, a page loaded) to have shown.
constexpr int kSettleMs = 1500;
// The security badge at the address field's left end, from the window's left edge.
constexpr int kBadgeLeft = 190;

class WindowCommandsEndToEnd : public test::ClientFixture {
 protected:
  void SetUp() override {
    server_.route("/", QList<test::LocalHttpServer::Response>{
                           response(page("Portal Start", "#2a7ae2")),
                           response(page("Portal Again", "#2a7ae2"))});
    QList<test::LocalHttpServer::Response> homes;
    for (int n = 1; n <= 60; ++n) homes.append(response(page(qPrintable(homeTitle(n)), "#e2a72a")));
    server_.route("/home", homes);
    server_.route("/keys", QByteArray(
        "<html><head><title>Keys</title></head><body style='margin:0;background:#eeeeff'>"
        "<input autofocus style='width:600px;height:200px' "
        "oninput=\"document.title='keys:'+this.value\"></body></html>"));
    test::LocalHttpServer::Response nothing;
    nothing.status = 204;
    server_.route("/nothing", nothing);
    ClientFixture::SetUp();
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }

  static test::LocalHttpServer::Response response(const QByteArray& html) {
    test::LocalHttpServer::Response answer;
    answer.body = html;
    return answer;
  }

  // The home page answers each request with a title of its own.
  static QString homeTitle(int n) { return QStringLiteral("Home %1").arg(n); }

  QString address(const char* path) const {
    return QStringLiteral("127.0.0.1:%1%2").arg(server_.port()).arg(QLatin1String(path));
  }

  Window startOnPortal() {
    startClient();
    const Window window = waitForOnlyWindow();
    if (window == 0 || !waitForTitle(window, QStringLiteral("Portal Start")) || !activate(window))
      return 0;
    return window;
  }

  static void settle() { QThread::msleep(kSettleMs); }
};

TEST_F(WindowCommandsEndToEnd, CtrlTOpensATabWhileAPageHasTheKeyboard) {
  const Window window = startOnPortal();
  ASSERT_NE(window, 0u) << "no window on the portal";
  ASSERT_TRUE(typeAddress(window, address("/keys")));
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Keys")));
  // The page has the keyboard after the load from the field.
  ASSERT_TRUE(desktop_.xdotool({"type", "--delay", "50", "ab"}));
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("keys:ab")));

  ASSERT_TRUE(desktop_.xdotool({"key", "ctrl+t"}));
  EXPECT_TRUE(waitForTitle(window, homeTitle(1)))
      << "the window shows " << desktop_.title(window).toStdString();
}

TEST_F(WindowCommandsEndToEnd, CtrlTFromTheFocusedFieldGivesTheNewTabItsOwnAddress) {
  const Window window = startOnPortal();
  ASSERT_NE(window, 0u) << "no window on the portal";
  ASSERT_TRUE(clickAddressField(window));
  ASSERT_TRUE(desktop_.xdotool({"key", "ctrl+t"}));
  ASSERT_TRUE(waitForTitle(window, homeTitle(1)));

  // Enter in the field loads what it shows, in the new tab: its own address again.
  ASSERT_TRUE(clickAddressField(window));
  ASSERT_TRUE(desktop_.xdotool({"key", "Return"}));
  EXPECT_TRUE(waitForTitle(window, homeTitle(2)))
      << "the window shows " << desktop_.title(window).toStdString();
}

TEST_F(WindowCommandsEndToEnd, AnAddressThatLoadsNoPageGivesThePagesAddressBack) {
  const Window window = startOnPortal();
  ASSERT_NE(window, 0u) << "no window on the portal";
  ASSERT_TRUE(typeAddress(window, address("/nothing")));
  ASSERT_TRUE(waitUntil([&] { return server_.requestedPaths().contains("/nothing"); }));
  settle();

  // What the field holds now loads on Enter: the page's own address, not the one typed.
  ASSERT_TRUE(clickAddressField(window));
  ASSERT_TRUE(desktop_.xdotool({"key", "Return"}));
  EXPECT_TRUE(waitForTitle(window, QStringLiteral("Portal Again")))
      << "the window shows " << desktop_.title(window).toStdString();
  EXPECT_EQ(server_.requestedPaths().count("/nothing"), 1);
}

TEST_F(WindowCommandsEndToEnd, SiteInformationSaysNotSecureInRed) {
  writeUserSettings(QStringLiteral("zh-CN"));
  const Window window = startOnPortal();
  ASSERT_NE(window, 0u) << "no window on the portal";
  const QRect frame = desktop_.geometry(window);
  ASSERT_TRUE(click(QPoint(frame.left() + kBadgeLeft, frame.top() + test::kAddressFieldY)));
  const Window root = DefaultRootWindow(desktop_.display());
  EXPECT_TRUE(waitUntil([&] {
    return test::shareOf(desktop_.screenshot(root, home_ + "/site_information.png"), 0xfa3264) >
           0.00005;
  }, 30000)) << "no red text on the screen";
}

TEST_F(WindowCommandsEndToEnd, ClicksThatBringANarrowTabForwardNeverCloseIt) {
  const Window window = startOnPortal();
  ASSERT_NE(window, 0u) << "no window on the portal";
  for (int n = 1; n < 50; ++n) {
    ASSERT_TRUE(desktop_.xdotool({"key", "ctrl+t"}));
    ASSERT_TRUE(waitForTitle(window, homeTitle(n))) << "tab " << n + 1;
  }
  const QRect frame = desktop_.geometry(window);
  // Fifty tabs share the strip beside the new-tab and window buttons.
  const int width = (frame.width() - 160) / 50;
  ASSERT_LT(width, 40);
  const QPoint tab(frame.left() + test::kFirstTabLeft + width * 10 + width / 2, frame.top() + 21);
  ASSERT_TRUE(click(tab));
  ASSERT_TRUE(waitUntil([&] { return desktop_.title(window) != homeTitle(49); }));
  const QString chosen = desktop_.title(window);

  ASSERT_TRUE(click(tab));
  settle();
  EXPECT_EQ(desktop_.title(window), chosen) << "a second click closed the tab";
  ASSERT_TRUE(desktop_.xdotool({"click", "--repeat", "2", "--delay", "80", "1"}));
  settle();
  EXPECT_EQ(desktop_.title(window), chosen) << "a double click closed the tab";
  desktop_.screenshot(window, home_ + "/narrow_tab.png");
}

}  // namespace
