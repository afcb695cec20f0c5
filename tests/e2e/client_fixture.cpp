// Qt first: the fixture's header brings Xlib, whose macros clash with Qt's names.
#include <QCoreApplication>
#include <QSettings>
#include <QTcpServer>

#include <cstdio>

#include "tests/e2e/client_fixture.h"
#include "tests/e2e/page_inspector.h"

namespace test {

// Builds the page by plain concatenation, so `title` lands both in `<title>` and in `<h1>`;
// page("Home Page", "#e2a72a") gives a window titled Home Page on an #e2a72a background, which
// waitForTitle and showsColour look for.
QByteArray page(const char* title, const char* colour) {
  return QByteArray("<html><head><title>") + title +
         "</title></head><body style=\"margin:0;background:" + colour +
         "\"><h1>" + title + "</h1></body></html>";
}

// Walks the process tree depth first with `parents` as a stack: each child is recorded with its
// parent before its own children are read, so the result holds children and grandchildren alike,
// in no fixed order across branches.
std::vector<ChildProcess> descendantsOf(qint64 root) {
  std::vector<ChildProcess> found;
  std::vector<qint64> parents{root};
  while (!parents.empty()) {
    const qint64 parent = parents.back();
    parents.pop_back();
    // Both %1 take the same number, so parent 42 reads /proc/42/task/42/children: only the
    // children of the process's main thread.
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(parent));
    // A process that ended after it was listed has no children file and is skipped rather than
    // failing the walk.
    if (!children.open(QIODevice::ReadOnly)) continue;
    // The kernel ends the list with a space, so the last word is empty; it fails the number check
    // below and is dropped.
    for (const QByteArray& word : children.readAll().split(' ')) {
      bool ok = false;
      const qint64 pid = word.trimmed().toLongLong(&ok);
      if (!ok) continue;
      QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid));
      // The open is unchecked: for a process already gone, readAll yields an empty command line,
      // and symLinkTarget yields an empty executable path.
      commandLine.open(QIODevice::ReadOnly);
      found.push_back({pid, parent,
                       QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget(),
                       commandLine.readAll()});
      // Pushing each child makes the loop visit its children too.
      parents.push_back(pid);
    }
  }
  return found;
}

namespace {

// A tool run on `display`, its exit awaited for at most `timeoutMs`.
bool runOnDisplay(const QString& display, const QString& program, const QStringList& arguments,
                  int timeoutMs) {
  // The tool gets the test's whole environment with only DISPLAY replaced, so it draws on and
  // reads the private server, not the one the test runs under.
  QProcess tool;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), display);
  tool.setProcessEnvironment(env);
  tool.start(program, arguments);
  // True only when the tool finished within `timeoutMs` and exited with 0; a tool that cannot
  // start or hangs counts as a failure.
  return tool.waitForFinished(timeoutMs) && tool.exitCode() == 0;
}

}  // namespace

// The connection closes first, then the window manager stops before the server it is a client of;
// each gets up to 5 s after terminate, and processes that never started are left alone.
Desktop::~Desktop() {
  if (display_) XCloseDisplay(display_);
  for (QProcess* p : {&windowManager_, &server_}) {
    p->terminate();
    p->waitForFinished(5000);
  }
}

// Brings the desktop up in dependency order: server, its display name, a connection, then the
// window manager, which is only ready once it has announced itself on the root window.
bool Desktop::start() {
  // The server picks a free display itself and names it on its output, so tests running side
  // by side never meet on one display.
  server_.start(QStringLiteral("Xvfb"), QStringList{"-displayfd", "1", "-screen", "0",
                                                    "1920x1080x24", "-nolisten", "tcp"});
  // Waiting up to 100 ms for output in each poll keeps the loop from spinning; canReadLine needs
  // the whole newline-ended line, so a partly written number is never read.
  if (!server_.waitForStarted() ||
      !waitUntil([&] {
        server_.waitForReadyRead(100);
        return server_.canReadLine();
      }, 20000))
    return false;
  // Xvfb prints only the display number: an output line "99" makes name_ ":99".
  name_ = QStringLiteral(":") + QString::fromLatin1(server_.readLine().trimmed());
  // The server may not accept connections as soon as it prints its number, so opening is retried;
  // the assignment keeps the first successful connection in display_.
  if (!waitUntil([&] { return (display_ = XOpenDisplay(name_.toLatin1().constData())); }, 20000))
    return false;
  // The program's windows come and go while the test reads them: a window gone between
  // listing and reading is not an error of the test.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), name_);
  windowManager_.setProcessEnvironment(env);
  // The window manager inherits the same environment with DISPLAY pointing at the private server.
  windowManager_.start(QStringLiteral("openbox"), QStringList());
  // An EWMH window manager sets _NET_SUPPORTING_WM_CHECK on the root window, so a non-empty list
  // means it manages windows; waiting for it keeps the program's first window from mapping
  // unmanaged.
  return windowManager_.waitForStarted() &&
         waitUntil([&] { return !rootWindows("_NET_SUPPORTING_WM_CHECK").empty(); }, 20000);
}

std::vector<Window> Desktop::rootWindows(const char* property) const {
  return windowList(DefaultRootWindow(display_), property);
}

std::vector<Window> Desktop::windowList(Window window, const char* property) const {
  std::vector<Window> list;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // XSync makes the server process this connection's earlier requests, such as a close or a key,
  // before the property is read.
  XSync(display_, False);
  // Asks for at most 4096 32-bit items; a longer list comes back cut short. A missing property or
  // one of another type leaves the list empty.
  if (XGetWindowProperty(display_, window, XInternAtom(display_, property, False), 0, 4096,
                         False, XA_WINDOW, &type, &format, &count, &after,
                         &data) == Success && data) {
    if (type == XA_WINDOW && format == 32) {
      // With format 32 Xlib hands the items back as an array of long, so reading them as Window
      // (an unsigned long) holds on 64-bit builds too.
      auto* windows = reinterpret_cast<Window*>(data);
      list.assign(windows, windows + count);
    }
    XFree(data);
  }
  return list;
}

QString Desktop::title(Window window) const {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  QString text;
  if (XGetWindowProperty(display_, window, XInternAtom(display_, "_NET_WM_NAME", False), 0,
                         4096, False, XInternAtom(display_, "UTF8_STRING", False), &type,
                         &format, &count, &after, &data) == Success && data) {
    // With UTF8_STRING's 8-bit format, `count` is the number of bytes. A window that sets only
    // WM_NAME has no _NET_WM_NAME and reads as an empty title.
    text = QString::fromUtf8(reinterpret_cast<char*>(data), static_cast<int>(count));
    XFree(data);
  }
  return text;
}

unsigned long Desktop::pidOf(Window window) const {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0, pid = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, window, XInternAtom(display_, "_NET_WM_PID", False), 0, 1,
                         False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
          Success && data) {
    // One 32-bit item is asked for, which Xlib stores as a long; a window without _NET_WM_PID
    // reads as 0.
    if (count == 1) pid = *reinterpret_cast<unsigned long*>(data);
    XFree(data);
  }
  return pid;
}

QRect Desktop::geometry(Window window) const {
  XWindowAttributes attributes;
  // A window that is gone or unreadable gives a null rectangle.
  if (!XGetWindowAttributes(display_, window, &attributes)) return QRect();
  int x = 0, y = 0;
  Window child = 0;
  // Maps the window's own origin to root coordinates, so under a reparenting window manager the
  // rectangle is the program's area inside the frame, not the frame with its title bar.
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  return QRect(x, y, attributes.width, attributes.height);
}

// Counts children and, recursively, theirs: a window with two children holding three each gives 2
// + 3 + 3 = 8. A failed query counts as 0.
int Desktop::descendants(Window window) const {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display_, window, &root, &parent, &children, &count)) return 0;
  int total = static_cast<int>(count);
  for (unsigned int i = 0; i < count; ++i) total += descendants(children[i]);
  if (children) XFree(children);
  return total;
}

void Desktop::requestClose(Window window) const {
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  // The WM_DELETE_WINDOW protocol message, the one a window manager sends for its close button,
  // with no timestamp.
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window, False, NoEventMask, &event);
  // Xlib buffers requests; without the flush the message might not reach the server before the
  // test starts waiting for a dialog.
  XFlush(display_);
}

// Requests PRIMARY as UTF-8 into a property of a throwaway 1×1 window that is never mapped, so the
// window manager never lists it among the program's windows.
QString Desktop::selectedText() const {
  Display* display = display_;
  const Window requestor =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  const Atom property = XInternAtom(display, "E2E_SELECTION", False);
  XConvertSelection(display, XA_PRIMARY, XInternAtom(display, "UTF8_STRING", False), property,
                    requestor, CurrentTime);
  XFlush(display);
  QString text;
  waitUntil([&] {
    XEvent event;
    // SelectionNotify is delivered to the requestor regardless of event mask; the non-blocking
    // check lets waitUntil poll until the owner answers or 10 s pass.
    if (!XCheckTypedWindowEvent(display, requestor, SelectionNotify, &event)) return false;
    // No owner, or an owner that refuses the conversion, answers with property None: the result
    // stays empty.
    if (event.xselection.property == None) return true;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // Deletes the property as it reads it; up to 65536 32-bit units, so selections up to 256 KiB
    // come back whole.
    if (XGetWindowProperty(display, requestor, property, 0, 65536, True, AnyPropertyType, &type,
                           &format, &count, &remaining, &data) == Success && data) {
      text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(count));
      XFree(data);
    }
    return true;
  }, 10000);
  XDestroyWindow(display, requestor);
  return text;
}

bool Desktop::xdotool(const QStringList& arguments) const {
  return runOnDisplay(name_, QStringLiteral("xdotool"), arguments, 20000);
}

// ImageMagick's import saves the window by its decimal id; a failed or slow run, or an unreadable
// file, gives a null image.
QImage Desktop::screenshot(Window window, const QString& path) const {
  if (!runOnDisplay(name_, QStringLiteral("import"), {"-window", QString::number(window), path},
                    30000))
    return QImage();
  return QImage(path);
}

void ClientFixture::SetUpTestSuite() {
  // Static locals keep argc and argv alive for as long as QCoreApplication needs them; the
  // application is built once per process, and later suites reuse it.
  static int argc = 1;
  static char name[] = "e2e_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication application(argc, argv);
}

void ClientFixture::SetUp() {
  // The server starts first: installProgram and writeUserSettings put its address into the
  // program's files.
  ASSERT_TRUE(server_.start());
  ASSERT_TRUE(desktop_.start());
  home_ = test::homeDir();
  // The tests of one binary share its HOME: each starts from an empty one.
  const QDir home(home_);
  for (const QFileInfo& entry :
       home.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
    // A link to a directory is removed as a link, so its target outside HOME is never emptied.
    if (entry.isDir() && !entry.isSymLink())
      QDir(entry.absoluteFilePath()).removeRecursively();
    else
      QFile::remove(entry.absoluteFilePath());
  }
  installProgram();
  writeUserSettings();
}

void ClientFixture::TearDown() {
  if (client_.state() != QProcess::NotRunning) {
    // The program may still run, for example after a failed assertion; it is killed so it cannot
    // outlive its desktop.
    client_.kill();
    client_.waitForFinished(10000);
  }
  // The program's log is printed only for failed tests, to keep passing runs quiet.
  if (HasFailure()) std::fprintf(stderr, "client output:\n%s\n", clientOutput().constData());
}

void ClientFixture::installProgram() {
  app_ = home_ + QStringLiteral("/app");
  // Tests of one process share its HOME: each installs afresh.
  ASSERT_TRUE(QDir(app_).removeRecursively());
  ASSERT_TRUE(QDir().mkpath(app_));
  const QDir out(test::outDir());
  for (const QFileInfo& entry : out.entryInfoList(QDir::Files | QDir::NoDotAndDotDot)) {
    // These two are real copies; every other deliverable is a symbolic link into the build output,
    // and deployment.ini is written below.
    if (entry.fileName() == QLatin1String("client") || entry.fileName() == QLatin1String("wtpd")) {
      ASSERT_TRUE(QFile::copy(entry.absoluteFilePath(), app_ + "/" + entry.fileName()));
    } else if (entry.fileName() != QLatin1String("deployment.ini")) {
      ASSERT_TRUE(QFile::link(entry.absoluteFilePath(), app_ + "/" + entry.fileName()));
    }
  }
  QFile deployment(app_ + "/deployment.ini");
  ASSERT_TRUE(deployment.open(QIODevice::WriteOnly));
  QFile shipped(test::outDir() + "/deployment.ini");
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  const QString base = server_.url("/").toString();
  // Both portal lines are replaced; every other line of the shipped file is kept unchanged.
  for (const QByteArray& line : shipped.readAll().split('\n')) {
    if (line.startsWith("portal_start_url="))
      deployment.write("portal_start_url=" + base.toUtf8() + "\n");
    else if (line.startsWith("portal_home_url="))
      deployment.write("portal_home_url=" + base.toUtf8() + "home\n");
    else
      deployment.write(line + "\n");
  }
}

// Call it after SetUp installed the program and before startClient. It rewrites the whole file,
// dropping empty lines, with `address` written exactly as given.
void ClientFixture::setStartAddress(const QString& address) {
  QFile deployment(app_ + "/deployment.ini");
  ASSERT_TRUE(deployment.open(QIODevice::ReadOnly));
  QByteArray text;
  for (const QByteArray& line : deployment.readAll().split('\n')) {
    if (!line.isEmpty())
      text += (line.startsWith("portal_start_url=") ? "portal_start_url=" + address.toUtf8()
                                                    : line) + "\n";
  }
  // The file is closed and reopened with Truncate, so a shorter result leaves no tail of the old
  // text.
  deployment.close();
  ASSERT_TRUE(deployment.open(QIODevice::WriteOnly | QIODevice::Truncate));
  deployment.write(text);
}

void ClientFixture::writeUserSettings(const QString& language) {
  // Keys under "default/" end up in a [default] section; QSettings writes them out when it is
  // destroyed on return, before any start of the program.
  QSettings settings(home_ + "/.config/client/config.ini", QSettings::IniFormat);
  settings.setValue("default/theme", "light");
  settings.setValue("default/language", language);
  settings.setValue("default/home_page", server_.url("/home").toString());
  settings.setValue("default/zoom_level", 0.0);
}

QString ClientFixture::storedTheme() const {
  QFile file(home_ + "/.config/client/config.ini");
  if (!file.open(QIODevice::ReadOnly)) return QString();
  for (const QByteArray& line : file.readAll().split('\n')) {
    // Takes the first trimmed line starting "theme=" in any section; mid(6) drops the key, so
    // "theme=dark" gives "dark". No file or no line gives an empty string.
    if (line.trimmed().startsWith("theme=")) return QString::fromUtf8(line.trimmed().mid(6));
  }
  return QString();
}

void ClientFixture::startClient(const QProcessEnvironment& environment) {
  startCopy(client_, QStringLiteral("client.log"), environment);
}

// The variables are set in layers: the test's own, then DISPLAY and HOME, then the removals, then
// debugging. `environment` goes in last, so it can replace any of these, DISPLAY and HOME
// included.
void ClientFixture::startCopy(QProcess& copy, const QString& logName,
                              const QProcessEnvironment& environment) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), desktop_.name());
  env.insert(QStringLiteral("HOME"), home_);
  // Without XDG_CONFIG_HOME the program's settings resolve under HOME/.config, where
  // writeUserSettings put them.
  env.remove(QStringLiteral("XDG_CONFIG_HOME"));
  for (const char* engineVariable :
       {"QTWEBENGINE_DISABLE_SANDBOX", "QTWEBENGINE_CHROMIUM_FLAGS", "QTWEBENGINEPROCESS_PATH"})
    env.remove(QString::fromLatin1(engineVariable));
  if (inspectionPort_)
    env.insert(QStringLiteral("QTWEBENGINE_REMOTE_DEBUGGING"),
               QStringLiteral("127.0.0.1:%1").arg(inspectionPort_));
  env.insert(environment);
  copy.setProcessEnvironment(env);
  copy.setWorkingDirectory(home_);
  copy.setProcessChannelMode(QProcess::MergedChannels);
  // Output and errors go to one file in HOME, truncated at each start under the same `logName`.
  copy.setStandardOutputFile(home_ + "/" + logName);
  copy.start(app_ + "/client", QStringList());
  ASSERT_TRUE(copy.waitForStarted());
}

// Borrows a free port from the system: the probe closes on return, leaving the port for the
// program's debugging endpoint. The port holds for every later start in this test.
void ClientFixture::inspectPages() {
  QTcpServer probe;
  ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
  inspectionPort_ = probe.serverPort();
}

QJsonValue ClientFixture::evaluateInPage(const QString& address,
                                         const QString& expression) const {
  return PageInspector(inspectionPort_).evaluate(address, expression);
}

std::vector<Window> ClientFixture::clientWindows() const {
  std::vector<Window> mine;
  // Keeps only windows whose _NET_WM_PID matches client_, so a copy started with its own QProcess
  // is not counted. While client_ is not running its id is 0, which matches windows that have no
  // _NET_WM_PID.
  for (Window w : desktop_.rootWindows("_NET_CLIENT_LIST")) {
    if (desktop_.pidOf(w) == static_cast<unsigned long>(client_.processId())) mine.push_back(w);
  }
  return mine;
}

QString ClientFixture::clientLog() const { return QString::fromUtf8(clientOutput()); }

QByteArray ClientFixture::clientOutput() const {
  // Reread on every call, so waits see output the running program has written since.
  QFile log(home_ + "/client.log");
  return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

bool ClientFixture::waitForOutput(const QByteArray& fragment) {
  return waitUntil([&] { return clientOutput().contains(fragment); });
}

Window ClientFixture::waitForOnlyWindow() const {
  Window window = 0;
  waitUntil([&] {
    const std::vector<Window> windows = clientWindows();
    // Accepts the list only when it holds exactly one window; once found, the window is kept and
    // the wait ends. A timeout returns 0.
    if (windows.size() == 1) window = windows[0];
    return window != 0;
  });
  return window;
}

Window ClientFixture::otherWindow(Window known) const {
  Window window = 0;
  waitUntil([&] {
    for (Window w : clientWindows()) {
      // Keeps the last window in list order that is not `known`; 0 if none appears before the
      // timeout.
      if (w != known) window = w;
    }
    return window != 0;
  });
  return window;
}

Window ClientFixture::windowTitled(const QString& title) const {
  Window window = 0;
  waitUntil([&] {
    for (Window w : clientWindows()) {
      // When several windows share the title, the last one listed wins.
      if (desktop_.title(w) == title) window = w;
    }
    return window != 0;
  });
  return window;
}

QPoint ClientFixture::tabCentre(Window window, int index) const {
  const QRect frame = desktop_.geometry(window);
  // Measured from the program's area, not the frame: tab 1 is centred at left + 4 + 200 + 100 =
  // left + 304, 21 pixels below its top.
  return QPoint(frame.left() + kFirstTabLeft + kTabWidth * index + kTabWidth / 2,
                frame.top() + 21);
}

bool ClientFixture::waitForTitle(Window window, const QString& title) {
  return waitUntil([&] { return desktop_.title(window) == title; });
}

bool ClientFixture::activate(Window window) {
  // With --sync, xdotool returns only once the window is active, so the next keys go to it.
  return desktop_.xdotool({"windowactivate", "--sync", QString::number(window)});
}

bool ClientFixture::click(const QPoint& point) {
  // Screen coordinates; the move and the left click run as one xdotool call.
  return desktop_.xdotool(
      {"mousemove", QString::number(point.x()), QString::number(point.y()), "click", "1"});
}

bool ClientFixture::clickAddressField(Window window) {
  const QRect frame = desktop_.geometry(window);
  return click(QPoint(frame.center().x(), frame.top() + kAddressFieldY));
}

QString ClientFixture::addressFieldText(Window window) {
  // Ctrl+A selects the whole field, which makes the text available as the X primary selection; a
  // failed click or key gives an empty string.
  if (!clickAddressField(window) || !desktop_.xdotool({"key", "ctrl+a"})) return QString();
  return desktop_.selectedText();
}

bool ClientFixture::typeAddress(Window window, const QString& text, int delayMs) {
  // Each step runs only if the previous one succeeded; selecting all first makes the typed text
  // replace the field instead of adding to it.
  return clickAddressField(window) && desktop_.xdotool({"key", "ctrl+a"}) &&
         desktop_.xdotool({"type", "--delay", QString::number(delayMs), text}) &&
         desktop_.xdotool({"key", "Return"});
}

bool ClientFixture::showsColour(Window window, QRgb colour, const QString& name) {
  return waitUntil([&] {
    // Each poll takes a new screenshot into the same file, so the file holds the last look; a
    // failed screenshot gives a null image to shareOf.
    return shareOf(desktop_.screenshot(window, home_ + "/" + name + ".png"), colour) > 0.5;
  });
}

bool ClientFixture::typeIntoPage(Window window, const QPoint& offset, const QString& text,
                                 const QString& title) {
  return click(desktop_.geometry(window).topLeft() + offset) &&
         desktop_.xdotool({"key", "ctrl+a"}) &&
         desktop_.xdotool({"type", "--delay", "20", text}) && waitForTitle(window, title);
}

bool ClientFixture::drag(const QPoint& from, const QPoint& to, int steps) {
  if (!desktop_.xdotool({"mousemove", QString::number(from.x()), QString::number(from.y()),
                         "mousedown", "1"}))
    return false;
  for (int step = 1; step <= steps; ++step) {
    // From (0,0) to (80,40) in 8 steps, step 1 moves to (10,5) and step 8 ends exactly on `to`;
    // with `steps` 0 or less there is no move, and the button is released at `from`.
    const QPoint at = from + (to - from) * step / steps;
    if (!desktop_.xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())}))
      return false;
  }
  return desktop_.xdotool({"mouseup", "1"});
}

}  // namespace test
