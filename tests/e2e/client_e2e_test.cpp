// The real program from the portal to the end of the program: what a user sees and gets.
#include "tests/e2e/client_fixture.h"

namespace {

using test::kWaitMs;
using test::page;
using test::waitUntil;

class ClientEndToEnd : public test::ClientFixture {
 protected:
  void SetUp() override {
    server_.route("/", page("Portal Start", "#2a7ae2"));
    server_.route("/home", page("Home Page", "#e2a72a"));
    server_.route("/typed", page("Typed Page", "#3cb371"));
    server_.route("/form", QByteArray(
        "<html><head><title>Form Page</title></head><body style='margin:0;background:#c0ffee'>"
        "<input style='position:absolute;left:0;top:0;width:600px;height:200px' "
        "oninput=\"document.title='typed:'+this.value\"></body></html>"));
    ClientFixture::SetUp();
  }
};

TEST_F(ClientEndToEnd, BrowsesFromThePortalToTheEnd) {
  startClient();
  const Window window = waitForOnlyWindow();
  ASSERT_NE(window, 0u) << "no window appeared";
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Portal Start")));

  // The page shows inside the window: its native window lies in the window's tree and its
  // colour fills the page area.
  const QRect frame = desktop_.geometry(window);
  EXPECT_EQ(frame.size(), QSize(1440, 810));
  EXPECT_GE(desktop_.descendants(window), 2);
  ASSERT_TRUE(showsColour(window, qRgb(0x2a, 0x7a, 0xe2), "portal"))
      << "the portal page is not painted in the window";

  // Keys pressed while the page has the focus belong to the page: the window's shortcuts
  // work from its own widgets, here the address field.
  ASSERT_TRUE(activate(window));
  ASSERT_TRUE(clickAddressField(window));
  ASSERT_TRUE(desktop_.xdotool({"key", "--clearmodifiers", "ctrl+t"}));
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Home Page")));

  // An address of the test server typed into the address field.
  ASSERT_TRUE(typeAddress(window, QStringLiteral("127.0.0.1:%1/typed").arg(server_.port())));
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Typed Page")));
  EXPECT_TRUE(server_.requestedPaths().contains(QStringLiteral("/typed")));
  ASSERT_TRUE(showsColour(window, qRgb(0x3c, 0xb3, 0x71), "typed"));
  QFile::remove(test::outDir() + "/../e2e-window.png");
  QFile::copy(home_ + "/typed.png", test::outDir() + "/../e2e-window.png");

  // Keys typed into a field of the page reach the page, and after a click on the address field
  // they reach the address field again.
  ASSERT_TRUE(typeAddress(window, QStringLiteral("127.0.0.1:%1/form").arg(server_.port())));
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Form Page")));
  ASSERT_TRUE(showsColour(window, qRgb(0xc0, 0xff, 0xee), "form"));
  ASSERT_TRUE(typeIntoPage(window, QPoint(100, 150), "hello", QStringLiteral("typed:hello")))
      << "keys typed into the page's field never reached it";
  ASSERT_TRUE(typeAddress(window, QStringLiteral("127.0.0.1:%1/typed").arg(server_.port())));
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Typed Page")));

  // The theme button, at the tool bar's right end left of the menu button.
  EXPECT_EQ(storedTheme(), QStringLiteral("light"));
  ASSERT_TRUE(desktop_.xdotool({"mousemove", QString::number(frame.right() - 50),
                                QString::number(frame.top() + 58), "click", "1"}));
  ASSERT_TRUE(waitUntil([&] { return storedTheme() == QLatin1String("dark"); }, 20000));

  // Closing the last window ends the program.
  desktop_.requestClose(window);
  ASSERT_TRUE(client_.waitForFinished(kWaitMs));
  EXPECT_EQ(client_.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(client_.exitCode(), 0);
}

}  // namespace
