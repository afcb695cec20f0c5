// The real program against hostile pages: a page whose process dies, a page that will not stop
// asking. The browser keeps answering and tells the user what happened.
#include <QProcessEnvironment>

#include "tests/e2e/client_fixture.h"

namespace {

using test::page;
using test::waitUntil;

// Eats memory until its page process dies; once the browser has a cookie from it, it is fed and
// only shows its title, so that a reload can be told from the first load.
const char kHungryPage[] =
    "<html><head><title>Hungry Page</title></head><body><script>"
    "if (document.cookie.indexOf('fed=1') >= 0) { document.title = 'Fed Page'; } else {"
    "  document.cookie = 'fed=1';"
    "  const hoard = [];"
    "  const eat = () => { for (let i = 0; i < 20; i++) hoard.push(new Array(1000000).fill(i));"
    "                      setTimeout(eat, 0); };"
    "  setTimeout(eat, 300);"
    "}</script></body></html>";

// The error page of this test's archive: its title is the reason, and the whole page is a link
// back to the failed address.
const char kErrorTemplate[] =
    "<html><head><title>{{errInfo}}</title></head><body style=\"margin:0\">"
    "<a href=\"{{originUrl}}\" style=\"display:block;width:100vw;height:100vh;"
    "background:#c0ffee\">retry</a></body></html>";

// Alerts again as soon as each alert is answered.
const char kNaggingPage[] =
    "<html><head><title>Nagging Page</title></head><body style=\"background:#ffd0d0\"><script>"
    "let n = 0;"
    "setTimeout(function nag() { alert('Nag ' + n++); setTimeout(nag, 0); }, 300);"
    "</script></body></html>";

class PageFailures : public test::ClientFixture {
 protected:
  void SetUp() override {
    server_.route("/", page("Portal Start", "#2a7ae2"));
    server_.route("/home", page("Home Page", "#e2a72a"));
    server_.route("/hungry", QByteArray(kHungryPage));
    server_.route("/nagging", QByteArray(kNaggingPage));
    ClientFixture::SetUp();
  }

  // Types `address` into the window's address field and loads it.
  bool load(Window window, const QString& address) {
    const QRect frame = desktop_.geometry(window);
    return activate(window) &&
           desktop_.xdotool({"mousemove", QString::number(frame.center().x()),
                             QString::number(frame.top() + 58), "click", "1"}) &&
           desktop_.xdotool({"key", "ctrl+a"}) &&
           desktop_.xdotool({"type", "--delay", "20", address}) &&
           desktop_.xdotool({"key", "Return"});
  }

  // The managed windows titled `title`, the program's dialogs among them.
  int windowsTitled(const QString& title) const {
    int count = 0;
    for (Window w : desktop_.rootWindows("_NET_CLIENT_LIST")) {
      if (desktop_.title(w) == title) ++count;
    }
    return count;
  }

  // The load-error page's archive in the working directory, packed as the build packs it.
  void packErrorPage() {
    QFile entry(home_ + "/error.page");
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write(kErrorTemplate);
    entry.close();
    QProcess zip;
    zip.setWorkingDirectory(home_);
    zip.start(QStringLiteral("zip"), {"-q", "-X", "-P", "korvid", "webapp.zip", "error.page"});
    ASSERT_TRUE(zip.waitForFinished(30000) && zip.exitCode() == 0);
  }
};

TEST_F(PageFailures, ADeadPageProcessShowsTheErrorPageWithTheReasonAndReloads) {
  packErrorPage();
  // A small script heap, so that the page runs out of memory at once.
  QProcessEnvironment environment;
  environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
                     QStringLiteral("--js-flags=--max-old-space-size=64"));
  startClient(environment);
  const Window window = waitForOnlyWindow();
  ASSERT_NE(window, 0u) << "no window appeared";
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Portal Start")));

  const QRect frame = desktop_.geometry(window);
  ASSERT_TRUE(load(window, QStringLiteral("127.0.0.1:%1/hungry").arg(server_.port())));

  // The engine lets a page's heap grow past its limit for a while before it ends the page: about
  // a minute on the shared test machine, in the sanitizer build as in the plain one.
  ASSERT_TRUE(waitUntil([&] {
    return desktop_.title(window).startsWith(QLatin1String("RENDER_PROCESS_"));
  }, 4 * test::kWaitMs)) << "the window's title stayed " << desktop_.title(window).toStdString();
  ASSERT_TRUE(waitUntil([&] {
    return test::shareOf(desktop_.screenshot(window, home_ + "/dead.png"),
                         qRgb(0xc0, 0xff, 0xee)) > 0.5;
  }, 30000)) << "the error page is not shown";

  // The error page's link loads the page again in a new page process.
  ASSERT_TRUE(desktop_.xdotool({"mousemove", QString::number(frame.center().x()),
                                QString::number(frame.center().y()), "click", "1"}));
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Fed Page")));
  EXPECT_EQ(server_.requestedPaths().count(QStringLiteral("/hungry")), 2);
}

TEST_F(PageFailures, ATabAlertingInALoopClosesWithItsButtonAndTheBrowserGoesOn) {
  startClient();
  const Window window = waitForOnlyWindow();
  ASSERT_NE(window, 0u) << "no window appeared";
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Portal Start")));
  const QString origin = QStringLiteral("http://127.0.0.1:%1/").arg(server_.port());
  ASSERT_TRUE(load(window, origin + "nagging"));
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Nagging Page")));
  ASSERT_TRUE(waitUntil([&] { return windowsTitled(origin) == 1; }))
      << "the page's alert never showed";

  // While the page keeps alerting, the window's new-tab button works: a second tab opens on
  // the home page. (The engine loads nothing while a page waits for a dialog's answer.)
  const QRect frame = desktop_.geometry(window);
  const auto click = [&](int x, int y) {
    return desktop_.xdotool({"mousemove", QString::number(frame.left() + x),
                             QString::number(frame.top() + y), "click", "1"});
  };
  ASSERT_TRUE(click(225, 21));
  ASSERT_TRUE(waitUntil([&] { return desktop_.title(window) != QLatin1String("Nagging Page"); }))
      << "no new tab while the page alerts";

  // The first tab's close button closes the alerting page and its dialog, and the home page
  // comes in the second tab.
  ASSERT_TRUE(click(188, 21));
  ASSERT_TRUE(waitUntil([&] { return windowsTitled(origin) == 0; }))
      << "the page's alert stayed";
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Home Page")));
  ASSERT_TRUE(load(window, origin));
  EXPECT_TRUE(waitForTitle(window, QStringLiteral("Portal Start")));
  EXPECT_EQ(server_.requestedPaths().count(QStringLiteral("/nagging")), 1);
  EXPECT_EQ(windowsTitled(origin), 0) << "the closed page still alerts";
}

}  // namespace
