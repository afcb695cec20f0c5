// The real program against failed loads and hostile pages: an address that cannot be loaded, a
// page whose process dies, a page that will not stop asking. The browser keeps answering and
// tells the user what happened.
#include <signal.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "tests/e2e/client_fixture.h"

// Xlib's names clash with Qt's: after every Qt header.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using test::descendantsOf;
using test::page;
using test::waitUntil;

// Where the window's tool bar buttons and the address field's badge are, from the window's
// top left corner.
const QPoint kBackButton(25, 58);
const QPoint kForwardButton(60, 58);
const QPoint kReloadButton(94, 58);
const QRect kBadge(150, 46, 120, 24);

QString refusedHttpsAddress() {
  return QStringLiteral("https://127.0.0.1:%1/").arg(test::closedLoopbackPort());
}

// The secure badge's blue (#007bff) and its antialiased edges on the white field; the other
// badges are grey or orange.
bool secureInk(QRgb pixel) { return qBlue(pixel) > 200 && qGreen(pixel) - qRed(pixel) > 60; }

// The error page of this test's archive: its title is the reason, and the whole page is a link
// back to the failed address.
const char kErrorTemplate[] =
    "<html><head><title>{{errInfo}}</title></head><body style=\"margin:0\">"
    "<a href=\"{{originUrl}}\" style=\"display:block;width:100vw;height:100vh;"
    "background:#c0ffee\">retry</a></body></html>";

// The same page, its title made its own by each document that shows it: a page process's death
// leaves the dead error page's picture and title in place until the next one comes.
const char kStampedErrorTemplate[] =
    "<html><head><title>{{errInfo}}</title></head><body style=\"margin:0\">"
    "<a href=\"{{originUrl}}\" style=\"display:block;width:100vw;height:100vh;"
    "background:#c0ffee\">retry</a>"
    "<script>document.title += ' ' + Math.random();</script></body></html>";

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
    server_.route("/other", page("Other Page", "#2ae27a"));
    // Its second load is told from its first by the server, not by anything the page keeps:
    // the page's process may be killed before it has stored anything.
    test::LocalHttpServer::Response first, second;
    first.body = page("Doomed Page", "#e22a2a");
    second.body = page("Reloaded Page", "#2ae2e2");
    server_.route("/doomed", QList<test::LocalHttpServer::Response>{first, second});
    server_.route("/nagging", QByteArray(kNaggingPage));
    // Answers the engine refuses after the request has arrived, each with an error of its own,
    // so that every retry's error page can be told from the one before.
    QList<test::LocalHttpServer::Response> broken;
    for (const char* field : {"Content-Length", "Content-Disposition", "Location",
                                    "Content-Length"}) {
      test::LocalHttpServer::Response answer;
      answer.body = "broken";
      answer.headers = {{field, "1"}, {field, "2"}};
      broken.append(answer);
    }
    server_.route("/broken", broken);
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

  // The built-in pages' archive beside the program holds this test's error page, packed as the
  // build packs it.
  void packErrorPage(const char* pageTemplate = kErrorTemplate) {
    QFile entry(home_ + "/error.page");
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write(pageTemplate);
    entry.close();
    ASSERT_TRUE(QFile::remove(app_ + "/webapp.zip"));
    QProcess zip;
    zip.setWorkingDirectory(home_);
    zip.start(QStringLiteral("zip"),
              {"-q", "-X", "-j", "-P", "korvid", app_ + "/webapp.zip", "error.page"});
    ASSERT_TRUE(zip.waitForFinished(30000) && zip.exitCode() == 0);
  }

  bool clickAt(Window window, const QPoint& place) {
    return click(desktop_.geometry(window).topLeft() + place);
  }

  // Whether the badge of `window` shows the secure lock's blue.
  bool badgeSaysSecure(Window window) {
    const QImage shot = desktop_.screenshot(window, home_ + "/badge.png");
    if (shot.isNull()) return false;
    const QImage badge = shot.copy(kBadge);
    for (int y = 0; y < badge.height(); ++y)
      for (int x = 0; x < badge.width(); ++x)
        if (secureInk(badge.pixel(x, y))) return true;
    return false;
  }

  // The text of the window's address field, selected as the user would select it.
  int requestsOf(const QString& path) const { return server_.requestedPaths().count(path); }
};

TEST_F(PageFailures, AFailedHttpsLoadIsNotSecureAndBackAndForwardPassIt) {
  packErrorPage();
  startClient();
  const Window window = waitForOnlyWindow();
  ASSERT_NE(window, 0u) << "no window appeared";
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Portal Start")));

  const QString refused = refusedHttpsAddress();
  ASSERT_TRUE(typeAddress(window, refused));
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("ERR_CONNECTION_REFUSED")));
  EXPECT_FALSE(badgeSaysSecure(window)) << "a refused https load shows the secure lock";

  // One Back leaves the error page for the page before it.
  ASSERT_TRUE(clickAt(window, kBackButton));
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Portal Start")))
      << "Back did not return to the page before the failed load";

  // Forward shows the failed load again, with its own address and badge.
  ASSERT_TRUE(clickAt(window, kForwardButton));
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("ERR_CONNECTION_REFUSED")));
  EXPECT_FALSE(badgeSaysSecure(window)) << "the failed load shows the secure lock after Forward";
  EXPECT_EQ(addressFieldText(window), refused);
}

TEST_F(PageFailures, ReloadF5AndTheErrorPagesLinkTryTheFailedAddressAgain) {
  packErrorPage();
  startClient();
  const Window window = waitForOnlyWindow();
  ASSERT_NE(window, 0u) << "no window appeared";
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Portal Start")));

  const QString broken = server_.url("/broken").toString();
  ASSERT_TRUE(typeAddress(window, broken));
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("ERR_RESPONSE_HEADERS_MULTIPLE_CONTENT_LENGTH")));
  ASSERT_EQ(requestsOf("/broken"), 1);

  const QRect frame = desktop_.geometry(window);
  const struct {
    const char* what;
    std::function<bool()> act;
    const char* error;
  } retries[] = {
      {"the reload button", [&] { return clickAt(window, kReloadButton); },
       "ERR_RESPONSE_HEADERS_MULTIPLE_CONTENT_DISPOSITION"},
      // The test's error page is one link over the whole page.
      {"the error page's link", [&] { return click(frame.center()); },
       "ERR_RESPONSE_HEADERS_MULTIPLE_LOCATION"},
      {"F5 in the page", [&] { return desktop_.xdotool({"key", "F5"}); },
       "ERR_RESPONSE_HEADERS_MULTIPLE_CONTENT_LENGTH"},
  };
  int expected = 1;
  for (const auto& retry : retries) {
    SCOPED_TRACE(retry.what);
    ASSERT_TRUE(retry.act());
    ++expected;
    ASSERT_TRUE(waitUntil([&] { return requestsOf("/broken") == expected; }))
        << "the failed address was not requested again: " << requestsOf("/broken");
    // The retry's own error page, not the one before it, before the next retry acts on it.
    ASSERT_TRUE(waitForTitle(window, QString::fromLatin1(retry.error)));
  }
  // Nothing but the failed address was tried, and the first Back leaves the error page.
  ASSERT_TRUE(clickAt(window, kBackButton));
  EXPECT_TRUE(waitForTitle(window, QStringLiteral("Portal Start")));
}

// Page processes are the engine's zygotes' children, which keep their zygote's command line.
std::vector<qint64> pageProcessesOf(qint64 client) {
  const std::vector<test::ChildProcess> helpers = descendantsOf(client);
  std::vector<qint64> pages;
  for (const test::ChildProcess& helper : helpers) {
    for (const test::ChildProcess& parent : helpers) {
      if (parent.pid == helper.parent && parent.commandLine.contains("--type=zygote"))
        pages.push_back(helper.pid);
    }
  }
  return pages;
}

// A page process killed from outside ends the page as any death of it does (running out of
// memory, a crash): the program hears of it from the engine alone.
TEST_F(PageFailures, ADeadPageProcessShowsTheErrorPageWithTheReasonAndReloads) {
  packErrorPage(kStampedErrorTemplate);
  startClient();
  const Window window = waitForOnlyWindow();
  ASSERT_NE(window, 0u) << "no window appeared";
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Portal Start")));

  const QRect frame = desktop_.geometry(window);
  ASSERT_TRUE(load(window, QStringLiteral("127.0.0.1:%1/doomed").arg(server_.port())));
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Doomed Page")));

  // First the page's process, then the error page's own: the second error page still names the
  // page that died, not the first error page.
  std::vector<qint64> killed;
  for (int death = 0; death < 2; ++death) {
    SCOPED_TRACE(death);
    const size_t before = killed.size();
    const QString shownTitle = desktop_.title(window);
    for (qint64 pid : pageProcessesOf(client_.processId())) {
      if (std::find(killed.begin(), killed.end(), pid) != killed.end()) continue;
      ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
      killed.push_back(pid);
    }
    ASSERT_GT(killed.size(), before) << "no page process found";
    // A new error page, not the dead one's picture: only a live page takes the click below.
    ASSERT_TRUE(waitUntil([&] {
      const QString title = desktop_.title(window);
      return title.startsWith(QLatin1String("RENDER_PROCESS_KILLED")) && title != shownTitle;
    })) << "the window's title stayed " << desktop_.title(window).toStdString();
    // The error page comes in a process of its own.
    ASSERT_TRUE(waitUntil([&] {
      const std::vector<qint64> now = pageProcessesOf(client_.processId());
      return std::any_of(now.begin(), now.end(), [&](qint64 pid) {
        return std::find(killed.begin(), killed.end(), pid) == killed.end();
      });
    })) << "no page process came after the death";
    ASSERT_TRUE(waitUntil([&] {
      return test::shareOf(desktop_.screenshot(window, home_ + "/dead.png"),
                           qRgb(0xc0, 0xff, 0xee)) > 0.5;
    }, 30000)) << "the error page is not shown";
  }

  // The error page's link loads the page again in a new page process.
  ASSERT_TRUE(desktop_.xdotool({"mousemove", QString::number(frame.center().x()),
                                QString::number(frame.center().y()), "click", "1"}));
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Reloaded Page")));
  EXPECT_EQ(server_.requestedPaths().count(QStringLiteral("/doomed")), 2);
}

TEST_F(PageFailures, TheErrorPageOfADeadPageTakesNoPlaceInTheHistory) {
  packErrorPage();
  startClient();
  const Window window = waitForOnlyWindow();
  ASSERT_NE(window, 0u) << "no window appeared";
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Portal Start")));
  const QString home = server_.url("/home").toString();
  const auto killShownPage = [&] {
    ASSERT_TRUE(waitForTitle(window, QStringLiteral("Home Page")));
    const int loads = requestsOf("/home");
    const std::vector<qint64> pages = pageProcessesOf(client_.processId());
    ASSERT_FALSE(pages.empty()) << "no page process found";
    for (qint64 pid : pages) ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    ASSERT_TRUE(waitUntil([&] {
      return desktop_.title(window).startsWith(QLatin1String("RENDER_PROCESS_KILLED"));
    })) << "the window's title stayed " << desktop_.title(window).toStdString();
    ASSERT_TRUE(waitUntil([&] {
      return test::shareOf(desktop_.screenshot(window, home_ + "/dead.png"),
                           qRgb(0xc0, 0xff, 0xee)) > 0.5;
    }, 30000)) << "the error page is not shown";
    EXPECT_EQ(addressFieldText(window), home);
    // Shown without loading the dead page again.
    EXPECT_EQ(requestsOf("/home"), loads);
  };

  // Back from the error page goes where Back from the dead page would have gone.
  ASSERT_TRUE(typeAddress(window, home));
  ASSERT_NO_FATAL_FAILURE(killShownPage());
  ASSERT_TRUE(clickAt(window, kBackButton));
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Portal Start")))
      << "Back from the error page showed " << desktop_.title(window).toStdString();

  // Forward comes to the dead page's place; a page loaded on from its error page comes back to
  // that place and then to the page before it.
  ASSERT_TRUE(clickAt(window, kForwardButton));
  ASSERT_NO_FATAL_FAILURE(killShownPage());
  ASSERT_TRUE(typeAddress(window, server_.url("/other").toString()));
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Other Page")));
  ASSERT_TRUE(clickAt(window, kBackButton));
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Home Page")))
      << "Back to the dead page's place showed " << desktop_.title(window).toStdString();
  ASSERT_TRUE(clickAt(window, kBackButton));
  EXPECT_TRUE(waitForTitle(window, QStringLiteral("Portal Start")));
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
