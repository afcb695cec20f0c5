// Closing on the real program keeps what the user would lose: a page that asks before it is left
// asks when its tab or its window closes, in the program's language, and staying keeps it; the
// last tab closing with a download running asks whether to quit.
#include <algorithm>

#include "tests/e2e/client_fixture.h"
#include "tests/support/served_files.h"

namespace {

using test::page;
using test::waitUntil;

// From a tab's centre to its close button.
constexpr int kCloseButtonOffset = 84;
// Where the page's field lies, from the window's top left.
const QPoint kPageField(300, 250);

class ClosingEndToEnd : public test::ClientFixture {
 protected:
  void SetUp() override {
    server_.route("/", page("Portal Start", "#2a7ae2"));
    server_.route("/home", page("Home Page", "#e2a72a"));
    // Asks before it is left, once the user has typed into it.
    server_.route("/form", QByteArray(
        "<html><head><title>Form</title></head><body style='margin:0;background:#eeeeff'>"
        "<input style='margin:20px;width:800px;height:300px' "
        "oninput=\"document.title='draft:'+this.value\"><script>"
        "addEventListener('beforeunload', function (e) { e.preventDefault(); e.returnValue = ''; });"
        "</script></body></html>"));
    test::LocalHttpServer::Response large =
        test::attachment("large.bin", test::patternedBytes(32 * 1024 * 1024, 5));
    large.chunkSize = 64 * 1024;
    large.chunkDelayMs = 120;
    server_.route("/large.bin", large);
    // A page that closes itself when clicked anywhere.
    server_.route("/closer", QByteArray(
        "<html><head><title>Closer</title></head><body style='margin:0;background:#ddffdd'>"
        "<button style='width:100%;height:100vh' onclick='window.close()'>Close</button>"
        "</body></html>"));
    ClientFixture::SetUp();
    // The program's windows come and go between a listing and the questions about them.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }

  QString address(const char* path) const {
    return QStringLiteral("127.0.0.1:%1%2").arg(server_.port()).arg(QLatin1String(path));
  }

  // The program with the portal in its first tab and, in a second one, the form with a draft
  // typed into it; the window, or 0.
  Window startWithDraft() {
    startClient();
    const Window window = waitForOnlyWindow();
    if (window == 0 || !waitForTitle(window, QStringLiteral("Portal Start")) ||
        !activate(window) || !desktop_.xdotool({"key", "--clearmodifiers", "ctrl+t"}) ||
        !waitForTitle(window, QStringLiteral("Home Page")) ||
        !typeAddress(window, address("/form")) || !waitForTitle(window, QStringLiteral("Form")) ||
        !typeIntoPage(window, kPageField, QStringLiteral("kept"), QStringLiteral("draft:kept")))
      return 0;
    return window;
  }

  QPoint closeButton(Window window, int index) const {
    return tabCentre(window, index) + QPoint(kCloseButtonOffset, 0);
  }

  // The program's windows other than `window`: its dialogs.
  std::vector<Window> dialogsBeside(Window window) const {
    std::vector<Window> others = clientWindows();
    others.erase(std::remove(others.begin(), others.end(), window), others.end());
    return others;
  }

  // Starts a large download from `window` and accepts the save dialog; false when it did not
  // start.
  bool startLargeDownload(Window window) {
    QDir().mkpath(home_ + "/Downloads");
    if (!typeAddress(window, server_.url("/large.bin").toString())) return false;
    const Window save = windowTitled(QStringLiteral("File Save"));
    return save != 0 && answer(save, "Return") &&
           waitUntil([&] { return dialogsBeside(window).empty(); }, 30000) &&
           waitUntil([&] { return downloadedBytes() > 0; });
  }

  // The size of the download's file in ~/Downloads.
  qint64 downloadedBytes() const {
    return QDir(home_ + "/Downloads").entryInfoList(QDir::Files | QDir::Hidden).value(0).size();
  }

  // The dialog that stands beside `window` once there is one, or 0.
  Window waitForDialog(Window window) const {
    Window dialog = 0;
    waitUntil([&] {
      const std::vector<Window> others = dialogsBeside(window);
      dialog = others.empty() ? 0 : others.front();
      return dialog != 0;
    }, 30000);
    return dialog;
  }

  // The text a triple click selects at `point` of the screen, as the desktop's primary
  // selection gives it to any program.
  QString textSelectedAt(const QPoint& point) const {
    desktop_.xdotool({"mousemove", QString::number(point.x()), QString::number(point.y()),
                      "click", "--repeat", "3", "--delay", "80", "1"});
    return desktop_.selectedText();
  }

  bool answer(Window dialog, const char* key) {
    return activate(dialog) && desktop_.xdotool({"key", key});
  }
};

TEST_F(ClosingEndToEnd, ATabWithADraftAsksInTheUsersLanguageAndStayKeepsIt) {
  writeUserSettings(QStringLiteral("zh-CN"));
  const Window window = startWithDraft();
  ASSERT_NE(window, 0u) << "no window with a draft";

  ASSERT_TRUE(click(closeButton(window, 1)));
  const Window question = waitForDialog(window);
  ASSERT_NE(question, 0u) << "the tab closed without asking";
  const QRect asked = desktop_.geometry(question);
  desktop_.screenshot(DefaultRootWindow(desktop_.display()), home_ + "/leave-question.png");
  EXPECT_EQ(textSelectedAt(asked.topLeft() + QPoint(40, 20)),
            QStringLiteral("要离开此页面吗？您在页面上输入的内容可能不会保存。"));

  // Escape and the default button both stay.
  ASSERT_TRUE(answer(question, "Escape"));
  ASSERT_TRUE(waitUntil([&] { return dialogsBeside(window).empty(); }, 10000));
  EXPECT_EQ(desktop_.title(window), QStringLiteral("draft:kept"));
  ASSERT_TRUE(click(closeButton(window, 1)));
  const Window again = waitForDialog(window);
  ASSERT_NE(again, 0u) << "the second close did not ask";
  ASSERT_TRUE(answer(again, "Return"));
  ASSERT_TRUE(waitUntil([&] { return dialogsBeside(window).empty(); }, 10000));
  EXPECT_EQ(desktop_.title(window), QStringLiteral("draft:kept"));

  // Leaving closes the tab; the other tab asks nothing.
  ASSERT_TRUE(click(closeButton(window, 1)));
  const Window leave = waitForDialog(window);
  ASSERT_NE(leave, 0u);
  ASSERT_TRUE(activate(leave));
  ASSERT_TRUE(desktop_.xdotool({"key", "shift+Tab", "space"}));
  EXPECT_TRUE(waitForTitle(window, QStringLiteral("Portal Start")));
}

TEST_F(ClosingEndToEnd, AWindowWithADraftAsksAndStayKeepsTheWindow) {
  const Window window = startWithDraft();
  ASSERT_NE(window, 0u) << "no window with a draft";

  desktop_.requestClose(window);
  const Window question = waitForDialog(window);
  ASSERT_NE(question, 0u) << "the window closed without asking";
  ASSERT_TRUE(answer(question, "Escape"));
  ASSERT_TRUE(waitUntil([&] { return dialogsBeside(window).empty(); }, 10000));
  // The tab without a question closed at once; the one the user stayed on is in front.
  EXPECT_TRUE(waitForTitle(window, QStringLiteral("draft:kept")));
  const std::vector<Window> windows = clientWindows();
  EXPECT_NE(std::find(windows.begin(), windows.end(), window), windows.end());
  EXPECT_EQ(client_.state(), QProcess::Running);
}

TEST_F(ClosingEndToEnd, TheLastTabClosingWithADownloadRunningAsksAndDontQuitKeepsBoth) {
  startClient();
  const Window window = waitForOnlyWindow();
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Portal Start")));
  ASSERT_TRUE(startLargeDownload(window)) << "the download never started";

  ASSERT_TRUE(click(closeButton(window, 0)));
  const Window question = waitForDialog(window);
  ASSERT_NE(question, 0u) << "the program ended without asking: " << clientLog().toStdString();
  desktop_.screenshot(DefaultRootWindow(desktop_.display()), home_ + "/quit-question.png");
  ASSERT_TRUE(answer(question, "Escape"));
  ASSERT_TRUE(waitUntil([&] { return dialogsBeside(window).empty(); }, 10000));
  EXPECT_EQ(desktop_.title(window), QStringLiteral("Portal Start"));
  EXPECT_EQ(client_.state(), QProcess::Running);
  const std::vector<Window> windows = clientWindows();
  EXPECT_NE(std::find(windows.begin(), windows.end(), window), windows.end());
  // The download goes on.
  const qint64 before = downloadedBytes();
  EXPECT_TRUE(waitUntil([&] { return downloadedBytes() > before; }, 30000));
}

// The page itself (window.close()) as the last tab of the last window, while a download runs:
// asked as any other way out, and every time; "Don't quit" keeps the page and the download.
TEST_F(ClosingEndToEnd, ALastPageClosingItselfWithADownloadRunningAsksAndDontQuitKeepsBoth) {
  setStartAddress(server_.url("/closer").toString());
  startClient();
  const Window window = waitForOnlyWindow();
  ASSERT_NE(window, 0u);
  // The page's only history entry, so the engine lets its script close it.
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Closer")));
  ASSERT_TRUE(startLargeDownload(window)) << "the download never started";
  const QPoint inPage = desktop_.geometry(window).center() + QPoint(0, 100);

  for (int attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE(attempt);
    ASSERT_TRUE(click(inPage));
    const Window question = waitForDialog(window);
    ASSERT_NE(question, 0u) << "the page closed without asking: " << clientLog().toStdString();
    desktop_.screenshot(DefaultRootWindow(desktop_.display()), home_ + "/self-close-question.png");
    ASSERT_TRUE(answer(question, "Escape"));
    ASSERT_TRUE(waitUntil([&] { return dialogsBeside(window).empty(); }, 10000));
    EXPECT_EQ(client_.state(), QProcess::Running);
    EXPECT_EQ(desktop_.title(window), QStringLiteral("Closer"));
    const qint64 before = downloadedBytes();
    EXPECT_TRUE(waitUntil([&] { return downloadedBytes() > before; }, 30000));
  }
}

}  // namespace
