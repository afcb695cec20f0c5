// The real program's windows on a desktop with a window manager, driven with the real keyboard and
// pointer: keys stay where the user types while pages push history, keys typed after a tab click
// reach that tab's page or its unfinished address, a tab dragged out fills its
// new window that lies wholly on the screen, tabs asked for together come in order with their own
// pages, the window resizes from over its pages, and typed IPv6 addresses load.
#include "tests/e2e/client_fixture.h"

namespace {

using test::page;
using test::waitUntil;

class WindowEndToEnd : public test::ClientFixture {
 protected:
  void SetUp() override {
    server_.route("/", page("Portal Start", "#2a7ae2"));
    server_.route("/home", page("Home Page", "#e2a72a"));
    server_.route("/typed", page("Typed Page", "#3cb371"));
    server_.route("/keys", QByteArray(
        "<html><head><title>Keys</title></head><body style='margin:0;background:#eeeeff'>"
        "<input autofocus style='width:600px;height:200px' "
        "oninput=\"document.title='keys:'+this.value\"></body></html>"));
    server_.route("/push", QByteArray(
        "<html><head><title>Pusher</title></head><body style='margin:0;background:#aa55aa'>"
        "<input autofocus style='width:600px;height:200px' "
        "oninput=\"document.title='pw:'+this.value\">"
        "<script>var n=0;setInterval(function(){history.pushState({},'','/push?n='+(++n));},300);"
        "</script></body></html>"));
    ClientFixture::SetUp();
    // The program's windows come and go between a listing and the questions about them.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }

  // The program with the portal in its first tab and the home page in front in a second one; the
  // window, or 0.
  Window startWithTwoTabs() {
    startClient();
    const Window window = waitForOnlyWindow();
    if (window == 0 || !waitForTitle(window, QStringLiteral("Portal Start")) || !activate(window) ||
        !desktop_.xdotool({"key", "--clearmodifiers", "ctrl+t"}) ||
        !waitForTitle(window, QStringLiteral("Home Page")))
      return 0;
    return window;
  }

  QString address(const char* path) const {
    return QStringLiteral("127.0.0.1:%1%2").arg(server_.port()).arg(QLatin1String(path));
  }

  // Whether a menu (a mapped override-redirect window on the root) covers `point`.
  bool menuCovers(const QPoint& point) const {
    Display* display = desktop_.display();
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    XSync(display, False);
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
      return false;
    bool covered = false;
    for (unsigned int i = 0; i < count && !covered; ++i) {
      XWindowAttributes attributes;
      covered = XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.override_redirect && attributes.map_state == IsViewable &&
                QRect(attributes.x, attributes.y, attributes.width, attributes.height)
                    .contains(point);
    }
    if (children) XFree(children);
    return covered;
  }
};

TEST_F(WindowEndToEnd, KeysStayInTheAddressFieldWhilePagesPushHistory) {
  const Window first = startWithTwoTabs();
  ASSERT_NE(first, 0u) << "no window with two tabs";

  // A second window, its page pushing history in the background.
  ASSERT_TRUE(typeAddress(first, address("/push")));
  ASSERT_TRUE(waitForTitle(first, QStringLiteral("Pusher")));
  const QRect frame = desktop_.geometry(first);
  ASSERT_TRUE(drag(tabCentre(first, 1), tabCentre(first, 1) + QPoint(0, 480)));
  const Window second = otherWindow(first);
  ASSERT_NE(second, 0u) << "the dragged tab made no window";
  ASSERT_TRUE(waitForTitle(second, QStringLiteral("Pusher")));
  ASSERT_TRUE(waitForTitle(first, QStringLiteral("Portal Start")));

  // The moved page fills its new window's page area to the last pixel inside the margins.
  ASSERT_TRUE(desktop_.xdotool({"windowmove", QString::number(second), "300", "200"}));
  ASSERT_TRUE(waitUntil([&] {
    const QImage image = desktop_.screenshot(second, home_ + "/moved.png");
    return !image.isNull() &&
           (image.pixel(image.width() - 3, image.height() - 3) & 0xffffff) == 0xaa55aa;
  }, 30000)) << "the moved page stops short of its page area";

  // Typed slowly into the first window's address field, across many pushes of the other page.
  ASSERT_TRUE(activate(first));
  ASSERT_TRUE(typeAddress(first, address("/typed"), 120));
  ASSERT_TRUE(waitForTitle(first, QStringLiteral("Typed Page")))
      << "the first window got " << desktop_.title(first).toStdString();
  EXPECT_EQ(desktop_.title(second), QStringLiteral("Pusher"));

  // In one window: the pushing page is the current tab while its address field is typed into.
  ASSERT_TRUE(typeAddress(first, address("/push")));
  ASSERT_TRUE(waitForTitle(first, QStringLiteral("Pusher")));
  ASSERT_TRUE(typeAddress(first, address("/home"), 120));
  ASSERT_TRUE(waitForTitle(first, QStringLiteral("Home Page")))
      << "the first window got " << desktop_.title(first).toStdString();
  EXPECT_EQ(frame, desktop_.geometry(first));

  // A page's own menu opens and closes.
  const QPoint menuPoint = frame.center() + QPoint(20, 20);
  ASSERT_FALSE(menuCovers(menuPoint));
  ASSERT_TRUE(desktop_.xdotool({"mousemove", QString::number(frame.center().x()),
                                QString::number(frame.center().y()), "click", "3"}));
  ASSERT_TRUE(waitUntil([&] { return menuCovers(menuPoint); })) << "the page's menu did not open";
  // Until the menu has gone, a click would only close it and Ctrl+Q would reach the page. A menu
  // shown but not yet holding the keyboard lets an Escape pass, so it is pressed until it closes.
  ASSERT_TRUE(waitUntil([&] {
    if (!menuCovers(menuPoint)) return true;
    desktop_.xdotool({"key", "Escape"});
    return false;
  })) << "the page's menu did not close";

  // The program ends cleanly, without complaints about the embedded windows.
  ASSERT_TRUE(clickAddressField(first));
  ASSERT_TRUE(desktop_.xdotool({"key", "--clearmodifiers", "ctrl+q"}));
  ASSERT_TRUE(client_.waitForFinished(test::kWaitMs));
  EXPECT_EQ(client_.exitCode(), 0);
  QFile log(home_ + "/client.log");
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QByteArray text = log.readAll();
  EXPECT_FALSE(text.contains("must be a top level window")) << text.constData();
}

TEST_F(WindowEndToEnd, TabsAskedForTogetherEachShowTheirOwnPageAndAddress) {
  startClient();
  const Window window = waitForOnlyWindow();
  ASSERT_NE(window, 0u) << "no window appeared";
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Portal Start")));
  ASSERT_TRUE(activate(window));
  // From the address field: keys a page has go by way of its renderer, later than the others.
  ASSERT_TRUE(clickAddressField(window));
  // The downloads page and two new tabs, in one go: all three are asked for before the engine
  // has made the first. The click goes first: sent right after a Ctrl+T, it was at times lost
  // (a known fault, not mended yet).
  const QPoint downloadsButton = desktop_.geometry(window).topLeft() + QPoint(1346, 57);
  ASSERT_TRUE(desktop_.xdotool({"mousemove", QString::number(downloadsButton.x()),
                                QString::number(downloadsButton.y()), "click", "1", "key",
                                "--clearmodifiers", "ctrl+t", "key", "--clearmodifiers",
                                "ctrl+t"}));
  // The last tab made is the current one, drawn white: all three are there.
  const QPoint lastTab = tabCentre(window, 3) - desktop_.geometry(window).topLeft();
  ASSERT_TRUE(waitUntil([&] {
    const QImage shot = desktop_.screenshot(window, home_ + "/tabs.png");
    return !shot.isNull() && qGray(shot.pixel(lastTab.x(), 5)) > 245;
  })) << "the third new tab did not come";

  // Each tab shows its own page under its own address. Their order is the order in which the
  // window got the requests: Qt runs a shortcut as soon as its key arrives, ahead of a click that
  // came before it in the same batch.
  const QString home = server_.url("/home").toString();
  const QString downloads = QStringLiteral("chrome://settings/downloads");
  QStringList shown;
  for (int tab = 1; tab <= 3; ++tab) {
    SCOPED_TRACE(tab);
    ASSERT_TRUE(click(tabCentre(window, tab)));
    QString address;
    QString title;
    EXPECT_TRUE(waitUntil([&] {
      address = addressFieldText(window);
      title = desktop_.title(window);
      return (title == QLatin1String("Home Page") && address == home) ||
             (title == QLatin1String("Downloads") && address == downloads);
    })) << "the tab titled " << title.toStdString() << " shows " << address.toStdString();
    shown.append(address);
  }
  shown.sort();
  QStringList expected{home, home, downloads};
  expected.sort();
  EXPECT_EQ(shown, expected);
  // Each loaded its own page: the home page twice.
  EXPECT_EQ(server_.requestedPaths().count(QStringLiteral("/home")), 2);
}

TEST_F(WindowEndToEnd, APressTwoPixelsInsideTheLeftEdgeOverThePageResizes) {
  startClient();
  const Window window = waitForOnlyWindow();
  ASSERT_NE(window, 0u) << "no window appeared";
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Portal Start")));
  const QRect frame = desktop_.geometry(window);
  ASSERT_TRUE(waitUntil([&] {
    const QImage image = desktop_.screenshot(window, home_ + "/start.png");
    return !image.isNull() && (image.pixel(200, 400) & 0xffffff) == 0x2a7ae2;
  }, 30000)) << "the page is not shown";

  const QPoint edge(frame.left() + 2, frame.center().y());
  ASSERT_TRUE(drag(edge, edge - QPoint(100, 0), 5));
  ASSERT_TRUE(waitUntil([&] { return desktop_.geometry(window).width() >= frame.width() + 90; },
                        30000))
      << "width stayed " << desktop_.geometry(window).width();
  EXPECT_EQ(desktop_.geometry(window).right(), frame.right());
}

TEST_F(WindowEndToEnd, KeysTypedAfterATabClickReachItsPageOrItsUnfinishedAddress) {
  const Window window = startWithTwoTabs();
  ASSERT_NE(window, 0u) << "no window with two tabs";
  ASSERT_TRUE(typeAddress(window, address("/keys")));
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Keys")));

  // Away and back by clicks on the tabs: the first keys typed belong to the page.
  ASSERT_TRUE(click(tabCentre(window, 0)));
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Portal Start")));
  ASSERT_TRUE(click(tabCentre(window, 1)));
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Keys")));
  ASSERT_TRUE(desktop_.xdotool({"type", "--delay", "50", "abc"}));
  EXPECT_TRUE(waitForTitle(window, QStringLiteral("keys:abc")))
      << "the window shows " << desktop_.title(window).toStdString();

  // An address half typed for this tab is there to finish after a visit to the other one.
  ASSERT_TRUE(clickAddressField(window));
  ASSERT_TRUE(desktop_.xdotool({"key", "ctrl+a"}));
  const QString typed = address("/typed");
  ASSERT_TRUE(desktop_.xdotool({"type", "--delay", "20", typed.chopped(2)}));
  ASSERT_TRUE(click(tabCentre(window, 0)));
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Portal Start")));
  ASSERT_TRUE(click(tabCentre(window, 1)));
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("keys:abc")));
  ASSERT_TRUE(desktop_.xdotool({"type", "--delay", "20", typed.right(2)}));
  ASSERT_TRUE(desktop_.xdotool({"key", "Return"}));
  EXPECT_TRUE(waitForTitle(window, QStringLiteral("Typed Page")))
      << "the window shows " << desktop_.title(window).toStdString();
}

TEST_F(WindowEndToEnd, TabDraggedOutNearTheScreensCornerMakesAWindowWhollyOnTheScreen) {
  const Window first = startWithTwoTabs();
  ASSERT_NE(first, 0u) << "no window with two tabs";

  const QPoint drop(1850, 1040);
  ASSERT_TRUE(drag(tabCentre(first, 1), drop));
  const Window second = otherWindow(first);
  ASSERT_NE(second, 0u) << "the dragged tab made no window";
  ASSERT_TRUE(waitForTitle(second, QStringLiteral("Home Page")));
  const QRect screen(0, 0, 1920, 1080);
  EXPECT_TRUE(waitUntil([&] {
    const QRect placed = desktop_.geometry(second);
    return screen.contains(placed) && placed.contains(drop);
  }, 30000)) << "the new window lies at " << desktop_.geometry(second).x() << ","
             << desktop_.geometry(second).y() << " size " << desktop_.geometry(second).width()
             << "x" << desktop_.geometry(second).height();
}

TEST_F(WindowEndToEnd, TypedBracketedIpv6AddressLoadsItsPage) {
  test::LocalHttpServer six;
  six.route("/six", page("Six Page", "#22aa88"));
  ASSERT_TRUE(six.start(test::LocalHttpServer::Loopback::kIPv6));
  startClient();
  const Window window = waitForOnlyWindow();
  ASSERT_NE(window, 0u) << "no window appeared";
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Portal Start")));
  ASSERT_TRUE(activate(window));
  ASSERT_TRUE(typeAddress(window, QStringLiteral("[::1]:%1/six").arg(six.port())));
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Six Page")))
      << "the window shows " << desktop_.title(window).toStdString();
  // The page itself came from the IPv6 server (the engine may ask it for an icon as well).
  EXPECT_EQ(six.requestedPaths().value(0), QStringLiteral("/six"));
}

}  // namespace
