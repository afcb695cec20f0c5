// A page's dialog on the real program: a background tab's alert stands above the window that
// holds the tab, stays there when the user clicks the window, names its tab, and holds only its
// own page while other tabs load.
#include <algorithm>

#include "tests/e2e/client_fixture.h"

// After the fixture, which brings Xlib in last.
#include <X11/Xutil.h>

namespace {

using test::page;
using test::waitUntil;

class PageDialogsEndToEnd : public test::ClientFixture {
 protected:
  void SetUp() override {
    server_.route("/", page("Portal Start", "#2a7ae2"));
    server_.route("/typed", page("Typed Page", "#3cb371"));
    // Alerts once another tab of its origin says so: by then it is a background tab.
    server_.route("/waiting", QByteArray(
        "<html><head><title>Waiting</title></head><body style='background:#e2a72a'><script>"
        "new BroadcastChannel('dialogs').onmessage = function () {"
        "  alert('From the background'); document.title = 'Answered'; };"
        "</script></body></html>"));
    server_.route("/trigger", QByteArray(
        "<html><head><title>Trigger</title></head><body style='background:#aa55aa'><script>"
        "new BroadcastChannel('dialogs').postMessage('go');</script></body></html>"));
    ClientFixture::SetUp();
    // The program's windows come and go between a listing and the questions about them.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }

  QString address(const char* path) const {
    return QStringLiteral("127.0.0.1:%1%2").arg(server_.port()).arg(QLatin1String(path));
  }

  // Whether the window manager stacks `upper` above `lower`.
  bool stackedAbove(Window upper, Window lower) const {
    const std::vector<Window> stack = desktop_.rootWindows("_NET_CLIENT_LIST_STACKING");
    const auto top = std::find(stack.begin(), stack.end(), upper);
    const auto bottom = std::find(stack.begin(), stack.end(), lower);
    return top != stack.end() && bottom != stack.end() && top > bottom;
  }

  // How far the window manager's frame reaches below the window, and to its left.
  QPair<long, long> frameBelowAndLeft(Window window) const {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    QPair<long, long> extents(-1, -1);
    const Atom extentsAtom = XInternAtom(desktop_.display(), "_NET_FRAME_EXTENTS", False);
    if (XGetWindowProperty(desktop_.display(), window, extentsAtom, 0, 4, False, XA_CARDINAL,
                           &type, &format, &count, &left, &data) == Success &&
        data && count == 4) {
      const long* values = reinterpret_cast<const long*>(data);
      extents = {values[3], values[0]};
    }
    if (data) XFree(data);
    return extents;
  }

  Window transientFor(Window window) const {
    Window parent = 0;
    return XGetTransientForHint(desktop_.display(), window, &parent) ? parent : 0;
  }
};

TEST_F(PageDialogsEndToEnd, ABackgroundTabsAlertStaysAboveItsWindowWhileOtherTabsLoad) {
  startClient();
  const Window window = waitForOnlyWindow();
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(waitForTitle(window, "Portal Start"));
  ASSERT_TRUE(typeAddress(window, address("/waiting")));
  ASSERT_TRUE(waitForTitle(window, "Waiting"));
  ASSERT_TRUE(clickAddressField(window));
  ASSERT_TRUE(desktop_.xdotool({"key", "--clearmodifiers", "ctrl+t"}));
  ASSERT_TRUE(typeAddress(window, address("/trigger")));
  ASSERT_TRUE(waitForTitle(window, "Trigger"));

  const Window dialog = otherWindow(window);
  ASSERT_NE(dialog, 0u) << clientLog().toStdString();
  EXPECT_EQ(transientFor(dialog), window);
  EXPECT_EQ(desktop_.title(dialog), server_.url("/").toString());
  // Below the buttons only the frame's border, as on its sides: no resize bar.
  const QPair<long, long> border = frameBelowAndLeft(dialog);
  EXPECT_GE(border.second, 0);
  EXPECT_LE(border.first, border.second);
  desktop_.screenshot(DefaultRootWindow(desktop_.display()), home_ + "/background-alert.png");

  // The tab in front loads while the background tab's alert waits.
  ASSERT_TRUE(typeAddress(window, address("/typed")));
  EXPECT_TRUE(waitForTitle(window, "Typed Page"));
  const std::vector<Window> open = clientWindows();
  EXPECT_NE(std::find(open.begin(), open.end(), dialog), open.end());

  // A click on the window's page leaves the dialog above the window.
  const QRect frame = desktop_.geometry(window);
  ASSERT_TRUE(click(QPoint(frame.left() + 60, frame.bottom() - 60)));
  EXPECT_TRUE(waitUntil([&] { return stackedAbove(dialog, window); }, 5000));
  desktop_.screenshot(DefaultRootWindow(desktop_.display()), home_ + "/after-click.png");
  EXPECT_TRUE(stackedAbove(dialog, window));

  // Closing the alert lets its page go on.
  ASSERT_TRUE(click(desktop_.geometry(dialog).center()));
  ASSERT_TRUE(desktop_.xdotool({"key", "Escape"}));
  ASSERT_TRUE(click(tabCentre(window, 0)));
  EXPECT_TRUE(waitForTitle(window, "Answered"));
}

}  // namespace
