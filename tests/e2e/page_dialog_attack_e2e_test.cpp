// Web pages that abuse alert, confirm and prompt on the real program: a page never has more
// than one dialog, the user can always leave it, its dialogs end with its document, and a
// dialog always names the site that asks.
#include <algorithm>

#include "tests/e2e/client_fixture.h"

namespace {

using test::page;
using test::waitUntil;

// Asks for a dialog every few milliseconds through every way a page has: the relay's own
// question asked from the empty document of a frame just made, which no script of the program
// has reached yet, the ticket spent by a request that does not wait, and its own alert.
const char kStormPage[] = R"HTML(<html><head><title>Storm</title></head>
<body style='background:#aa3355'><script>
var round = 0;
function ask() {
  round++;
  var blank = document.createElement('iframe');
  document.body.appendChild(blank);
  try {
    var ticket = blank.contentWindow.prompt('application/x-vesk-dialog',
        JSON.stringify({k: 'alert', m: 'storm ' + round, d: ''}));
    if (typeof ticket === 'string' && ticket) {
      var spend = new XMLHttpRequest();
      spend.open('GET', 'vesk-dialog:wait?t=' + encodeURIComponent(ticket));
      spend.send();
    }
  } catch (e) {}
  blank.remove();
  if (round % 10 === 0) alert('storm ' + round);
  setTimeout(ask, 20);
}
setTimeout(ask, 200);
</script></body></html>)HTML";

class PageDialogAttacks : public test::ClientFixture {
 protected:
  void SetUp() override {
    server_.route("/", page("Portal Start", "#2a7ae2"));
    server_.route("/home", page("Home Page", "#e2a72a"));
    server_.route("/typed", page("Typed Page", "#3cb371"));
    server_.route("/storm", QByteArray(kStormPage));
    // The second site's page: a field over all of it names the page after what is typed.
    server_.route("/other", QByteArray(
        "<html><head><title>Other Site</title></head><body style='margin:0'>"
        "<input style='position:absolute;left:0;top:0;width:100%;height:100%;font-size:40px'"
        " oninput='document.title = this.value'></body></html>"));
    ClientFixture::SetUp();
  }

  QString address(const char* path) const {
    return QStringLiteral("127.0.0.1:%1%2").arg(server_.port()).arg(QLatin1String(path));
  }
  QString ownOrigin() const { return server_.url("/").toString(); }
  QString otherOrigin() const { return QStringLiteral("http://localhost:%1/").arg(server_.port()); }

  // The program's windows titled `title`: a page's dialogs are titled with its site.
  int windowsTitled(const QString& title) const {
    const std::vector<Window> windows = clientWindows();
    return static_cast<int>(std::count_if(windows.begin(), windows.end(),
                                          [&](Window w) { return desktop_.title(w) == title; }));
  }

  // The most windows titled `title` seen at once while watching for `ms`.
  int mostWindowsTitled(const QString& title, int ms) const {
    int most = 0;
    waitUntil([&] {
      most = std::max(most, windowsTitled(title));
      return false;
    }, ms);
    return most;
  }

  // Starts the program and loads `path` of the first site in its tab: the window, or 0.
  Window startOn(const char* path) {
    startClient();
    const Window window = waitForOnlyWindow();
    if (window == 0 || !waitForTitle(window, "Portal Start") || !typeAddress(window, address(path)))
      return 0;
    return window;
  }

  // Clicks `x`, `y` from the window's top left.
  bool clickAt(Window window, int x, int y) {
    const QRect frame = desktop_.geometry(window);
    return click(QPoint(frame.left() + x, frame.top() + y));
  }
};

TEST_F(PageDialogAttacks, AStormingPageHasOneDialogAndTheUserLeavesClosesAndQuitsAnyway) {
  inspectPages();
  const Window window = startOn("/storm");
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(waitUntil([&] { return windowsTitled(ownOrigin()) > 0; }, 30000))
      << "the page's dialog never showed";
  EXPECT_LE(mostWindowsTitled(ownOrigin(), 4000), 1);
  desktop_.screenshot(DefaultRootWindow(desktop_.display()), home_ + "/storm.png");

  // An address typed while the page asks loads in its tab, and the page's dialogs go with it.
  ASSERT_TRUE(typeAddress(window, address("/typed")));
  EXPECT_TRUE(waitForTitle(window, "Typed Page")) << desktop_.title(window).toStdString();
  desktop_.screenshot(DefaultRootWindow(desktop_.display()), home_ + "/typed.png");
  EXPECT_TRUE(waitUntil([&] { return windowsTitled(ownOrigin()) == 0; }, 10000));

  // The tab's close button closes a page that asks while it is in the background.
  ASSERT_TRUE(typeAddress(window, address("/storm")));
  ASSERT_TRUE(waitUntil([&] { return windowsTitled(ownOrigin()) > 0; }, 30000));
  // (A question the engine asks itself holds every page: the new tab loads once it is gone.)
  ASSERT_TRUE(clickAt(window, 225, 21));
  ASSERT_TRUE(waitUntil([&] { return desktop_.title(window) != QLatin1String("Storm"); }));
  ASSERT_TRUE(clickAt(window, 188, 21));
  EXPECT_TRUE(waitUntil([&] {
    return evaluateInPage("/storm", "1").isUndefined() && windowsTitled(ownOrigin()) == 0;
  }, 15000)) << "the storming tab was not closed";
  EXPECT_TRUE(waitForTitle(window, "Home Page"));

  // With a page asking again, closing the window ends the program.
  ASSERT_TRUE(typeAddress(window, address("/storm")));
  ASSERT_TRUE(waitUntil([&] { return windowsTitled(ownOrigin()) > 0; }, 30000));
  desktop_.requestClose(window);
  EXPECT_TRUE(client_.waitForFinished(15000)) << "the program did not quit";
}

TEST_F(PageDialogAttacks, DialogsEndWhenTheirPageGoesToAnotherSite) {
  // Three dialogs through tickets spent without waiting, then off to the second site.
  server_.route("/leaving", QByteArray(
      "<html><head><title>Leaving</title></head><body><script>"
      "setTimeout(function () {"
      "  for (var i = 0; i < 3; i++) {"
      "    var blank = document.createElement('iframe');"
      "    document.body.appendChild(blank);"
      "    var ticket = blank.contentWindow.prompt('application/x-vesk-dialog',"
      "        JSON.stringify({k: 'confirm', m: 'Stay with us?', d: ''}));"
      "    if (typeof ticket === 'string' && ticket) {"
      "      var spend = new XMLHttpRequest();"
      "      spend.open('GET', 'vesk-dialog:wait?t=' + encodeURIComponent(ticket));"
      "      spend.send();"
      "    }"
      "  }"
      "  setTimeout(function () { location.href = '" + otherOrigin().toUtf8() + "other'; }, 500);"
      "}, 500);"
      "</script></body></html>"));
  const Window window = startOn("/leaving");
  ASSERT_NE(window, 0u);
  // The user dismisses whatever holds the page, until it has gone.
  ASSERT_TRUE(waitUntil([&] {
    if (desktop_.title(window) == QLatin1String("Other Site")) return true;
    for (Window dialog : clientWindows()) {
      if (desktop_.title(dialog) == ownOrigin()) {
        activate(dialog);
        desktop_.xdotool({"key", "Escape"});
        break;
      }
    }
    return false;
  }, 60000));
  EXPECT_TRUE(waitUntil([&] { return windowsTitled(ownOrigin()) == 0; }, 10000))
      << "the left page's dialogs stayed";
  desktop_.screenshot(DefaultRootWindow(desktop_.display()), home_ + "/after-leaving.png");
  // The new page takes clicks and keys.
  EXPECT_TRUE(typeIntoPage(window, QPoint(300, 300), "usable", "usable"));
}

TEST_F(PageDialogAttacks, ADataFramesDialogNamesThePagesSite) {
  server_.route("/data-frame", QByteArray(
      "<html><head><title>Data Frame</title></head><body>"
      "<iframe src=\"data:text/html,<script>alert('Your session has ended')</script>\"></iframe>"
      "</body></html>"));
  const Window window = startOn("/data-frame");
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(waitForTitle(window, "Data Frame"));
  const Window dialog = otherWindow(window);
  ASSERT_NE(dialog, 0u) << "the frame's dialog never showed";
  desktop_.screenshot(DefaultRootWindow(desktop_.display()), home_ + "/data-frame.png");
  EXPECT_EQ(desktop_.title(dialog), ownOrigin());
}

}  // namespace
