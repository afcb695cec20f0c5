#ifndef TESTS_E2E_CLIENT_FIXTURE_H_
#define TESTS_E2E_CLIENT_FIXTURE_H_

// The real program on its own X display with a window manager, against pages served on
// 127.0.0.1: the desktop, the installed program and the waits that end-to-end tests share.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonValue>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/colour_share.h"
#include "tests/support/local_http_server.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait.h"

// Last: Xlib's macros clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace test {

// The left end of the first tab and a tab's width, from the tab bar's style sheet and layout, and
// the address field's middle, below the title bar.
inline constexpr int kFirstTabLeft = 4;
inline constexpr int kTabWidth = 200;
inline constexpr int kAddressFieldY = 58;

// A page with `title` as its title and heading on a `colour` background.
QByteArray page(const char* title, const char* colour);

// A process below another one: its parent, executable and command line (arguments separated by
// NUL bytes).
struct ChildProcess {
  qint64 pid;
  qint64 parent;
  QString executable;
  QByteArray commandLine;
};

// The processes below `root`, read from /proc.
std::vector<ChildProcess> descendantsOf(qint64 root);

// A private X server with an EWMH window manager, as on a desktop.
class Desktop {
 public:
  ~Desktop();

  bool start();

  QString name() const { return name_; }
  Display* display() const { return display_; }

  std::vector<Window> rootWindows(const char* property) const;
  std::vector<Window> windowList(Window window, const char* property) const;
  QString title(Window window) const;
  unsigned long pidOf(Window window) const;
  // The window's rectangle on the screen.
  QRect geometry(Window window) const;
  // How many windows the window holds, at any depth.
  int descendants(Window window) const;
  // Asks the window to close, as the window manager's close does.
  void requestClose(Window window) const;
  // xdotool drives the keyboard and the pointer through the server's test extension.
  bool xdotool(const QStringList& arguments) const;
  // The text selected on the desktop (the X primary selection), as any program asking for it
  // gets it.
  QString selectedText() const;
  // The window's pixels, saved at `path`; a null image when they cannot be taken.
  QImage screenshot(Window window, const QString& path) const;

 private:
  QString name_;
  QProcess server_;
  QProcess windowManager_;
  Display* display_ = nullptr;
};

// The real program installed in the test's HOME with a deployment that points at the local
// server, and a desktop to show it on. A test adds its routes, then calls this SetUp.
class ClientFixture : public ::testing::Test {
 protected:
  // The local server's thread needs an application object; this process shows no window.
  static void SetUpTestSuite();

  void SetUp() override;
  void TearDown() override;

  // The program's deliverables beside copies of the executable and of the site list (which the
  // program writes), with this test's deployment.
  void installProgram();
  void writeUserSettings(const QString& language = QStringLiteral("en-US"));
  // Makes `address` the first page of the program started next.
  void setStartAddress(const QString& address);
  // Read from the file itself: the program writes it from another process.
  QString storedTheme() const;

  // Starts the program as from a plain shell (no engine variables) with the test's HOME and
  // working directory, its output in client.log. `environment` adds to or replaces variables of
  // the program's environment.
  void startClient(const QProcessEnvironment& environment = QProcessEnvironment());
  // Starts `copy` the same way, with its output in `logName` in HOME: another start of the
  // program with the same profile.
  void startCopy(QProcess& copy, const QString& logName,
                 const QProcessEnvironment& environment = QProcessEnvironment());

  // Lets the test read the pages of the program started next, through the engine's remote
  // debugging endpoint on a free port of 127.0.0.1.
  void inspectPages();
  // The value of `expression` in the program's page whose address contains `address`; undefined
  // when there is no such page or the endpoint does not answer.
  QJsonValue evaluateInPage(const QString& address, const QString& expression) const;

  // The program's top-level windows that the window manager manages.
  std::vector<Window> clientWindows() const;
  // What the program has written to standard output and error so far.
  QString clientLog() const;
  QByteArray clientOutput() const;
  bool waitForOutput(const QByteArray& fragment);

  // The program's one window once it shows, or 0.
  Window waitForOnlyWindow() const;
  // The program's window that is not `known`, once there is one.
  Window otherWindow(Window known) const;
  // The program's window titled `title` (a dialog, say), once there is one, or 0.
  Window windowTitled(const QString& title) const;
  QPoint tabCentre(Window window, int index) const;
  bool waitForTitle(Window window, const QString& title);

  bool activate(Window window);
  bool click(const QPoint& point);
  bool clickAddressField(Window window);
  // What the address field of `window` shows, read by selecting it all.
  QString addressFieldText(Window window);
  // Clicks the address field of `window`, types `text` (`delayMs` between keys) and presses
  // Return.
  bool typeAddress(Window window, const QString& text, int delayMs = 20);
  // Most of `window` shows `colour` (within the generous wait); the last look is kept in the
  // test's HOME as `name`.png.
  bool showsColour(Window window, QRgb colour, const QString& name);
  // Clicks once into the page of `window` at `offset` from the window's top left, replaces the
  // text of the field there with `text` and waits until the page's title is `title`: the page
  // must be on screen already.
  bool typeIntoPage(Window window, const QPoint& offset, const QString& text,
                    const QString& title);
  // Presses the first button at `from` and moves to `to` in `steps` even steps before releasing.
  bool drag(const QPoint& from, const QPoint& to, int steps = 8);

  test::LocalHttpServer server_;
  Desktop desktop_;
  QString home_;
  QString app_;
  QProcess client_;
  quint16 inspectionPort_ = 0;
};

}  // namespace test

#endif  // TESTS_E2E_CLIENT_FIXTURE_H_
