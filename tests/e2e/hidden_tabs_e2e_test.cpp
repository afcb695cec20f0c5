// Tabs whose pages were hidden, on a desktop with a window manager, driven with the real keyboard
// and pointer: a tab shown again paints and takes the keys typed into its page, keys go to the
// page of the window that has the keyboard, and a tab moved out and back shows in each window.
#include "tests/e2e/client_fixture.h"

namespace {

using test::waitUntil;

const QRgb kPortalColour = qRgb(0x2a, 0x7a, 0xe2);
const QRgb kHomeColour = qRgb(0xe2, 0xa7, 0x2a);
const QRgb kTypedColour = qRgb(0x3c, 0xb3, 0x71);

// A page filled with `colour` whose field, at its top left, names what is typed in the title.
QByteArray fieldPage(const char* title, const char* colour) {
  return QByteArray("<html><head><title>") + title + "</title></head><body style='margin:0;"
         "background:" + colour + "'><input style='position:absolute;left:0;top:0;width:600px;"
         "height:200px' oninput=\"document.title='" + title + ":'+this.value\"></body></html>";
}

class HiddenTabsEndToEnd : public test::ClientFixture {
 protected:
  void SetUp() override {
    server_.route("/", fieldPage("Portal Start", "#2a7ae2"));
    server_.route("/home", fieldPage("Home Page", "#e2a72a"));
    server_.route("/typed", fieldPage("Typed Page", "#3cb371"));
    ClientFixture::SetUp();
    // The program's windows come and go between a listing and the questions about them.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }

  bool clickTab(Window window, int index) { return click(tabCentre(window, index)); }

  // The field of every page here lies at the page's top left.
  bool typeIntoPage(Window window, const QString& text, const QString& title) {
    return ClientFixture::typeIntoPage(window, QPoint(100, 150), text, title);
  }
};

TEST_F(HiddenTabsEndToEnd, TabsShownAgainPaintAndTakeTheKeysOfTheirOwnWindow) {
  startClient();
  const Window first = waitForOnlyWindow();
  ASSERT_NE(first, 0u) << "no window appeared";
  ASSERT_TRUE(waitForTitle(first, QStringLiteral("Portal Start")));
  ASSERT_TRUE(activate(first));

  // A second tab hides the first one's page.
  ASSERT_TRUE(clickAddressField(first));
  ASSERT_TRUE(desktop_.xdotool({"key", "--clearmodifiers", "ctrl+t"}));
  ASSERT_TRUE(waitForTitle(first, QStringLiteral("Home Page")));
  ASSERT_TRUE(showsColour(first, kHomeColour, "second-tab"));

  // Back on the first tab, its page paints again and takes the keys typed into it.
  ASSERT_TRUE(clickTab(first, 0));
  ASSERT_TRUE(waitForTitle(first, QStringLiteral("Portal Start")));
  ASSERT_TRUE(showsColour(first, kPortalColour, "first-tab-again"))
      << "the page of the tab shown again is not painted";
  ASSERT_TRUE(typeIntoPage(first, "abc", QStringLiteral("Portal Start:abc")))
      << "keys typed into the page shown again never reached it";

  // The address field takes its keys back from the page.
  ASSERT_TRUE(typeAddress(first, QStringLiteral("127.0.0.1:%1/typed").arg(server_.port())));
  ASSERT_TRUE(waitForTitle(first, QStringLiteral("Typed Page")));
  ASSERT_TRUE(showsColour(first, kTypedColour, "typed"));

  // The hidden second tab dragged out shows in a window of its own, and keys typed there reach
  // that window's page only.
  ASSERT_TRUE(drag(tabCentre(first, 1), tabCentre(first, 1) + QPoint(0, 480)));
  const Window second = otherWindow(first);
  ASSERT_NE(second, 0u) << "the dragged tab made no window";
  ASSERT_TRUE(waitForTitle(second, QStringLiteral("Home Page")));
  ASSERT_TRUE(showsColour(second, kHomeColour, "moved-out"));
  ASSERT_TRUE(activate(second));
  ASSERT_TRUE(typeIntoPage(second, "xyz", QStringLiteral("Home Page:xyz")));
  EXPECT_EQ(desktop_.title(first), QStringLiteral("Typed Page"));

  // Dropped on the first window's tab bar, it shows there over the page it hides, which shows
  // again from its tab.
  ASSERT_TRUE(drag(tabCentre(second, 0), tabCentre(first, 0)));
  ASSERT_TRUE(waitUntil([&] { return clientWindows().size() == 1; }))
      << "the dropped tab's window stayed";
  ASSERT_TRUE(waitForTitle(first, QStringLiteral("Home Page:xyz")));
  ASSERT_TRUE(showsColour(first, kHomeColour, "moved-back"));
  ASSERT_TRUE(clickTab(first, 0));
  ASSERT_TRUE(waitForTitle(first, QStringLiteral("Typed Page")));
  ASSERT_TRUE(showsColour(first, kTypedColour, "first-tab-after-move"));
  ASSERT_TRUE(typeIntoPage(first, "done", QStringLiteral("Typed Page:done")));

  // The program ends cleanly, without complaints about the pages' windows.
  ASSERT_TRUE(clickAddressField(first));
  ASSERT_TRUE(desktop_.xdotool({"key", "--clearmodifiers", "ctrl+q"}));
  ASSERT_TRUE(client_.waitForFinished(test::kWaitMs));
  EXPECT_EQ(client_.exitCode(), 0);
  EXPECT_FALSE(clientOutput().contains("XCB error")) << clientOutput().constData();
}

}  // namespace
