#ifndef TESTS_E2E_CLIENT_FIXTURE_H_
#define TESTS_E2E_CLIENT_FIXTURE_H_

// The real program on its own X display with a window manager, against pages served on
// 127.0.0.1: the desktop, the installed program and the waits that end-to-end tests share.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QThread>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/local_http_server.h"
#include "tests/support/test_environment.h"

// Last: Xlib's macros clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace test {


inline constexpr int kWaitMs = 90000;

inline QByteArray page(const char* title, const char* colour) {
  return QByteArray("<html><head><title>") + title +
         "</title></head><body style=\"margin:0;background:" + colour +
         "\"><h1>" + title + "</h1></body></html>";
}

// Polls until `condition` holds; the program and the X server run in other processes.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = kWaitMs) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > timeoutMs) return false;
    QThread::msleep(50);
  }
  return true;
}

// A private X server with an EWMH window manager, as on a desktop.
class Desktop {
 public:
  ~Desktop() {
    if (display_) XCloseDisplay(display_);
    for (QProcess* p : {&windowManager_, &server_}) {
      p->terminate();
      p->waitForFinished(5000);
    }
  }

  bool start() {
    for (int n = 150; n < 250 && !display_; ++n) {
      const QString lock = QStringLiteral("/tmp/.X%1-lock").arg(n);
      if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) || QFileInfo::exists(lock))
        continue;
      server_.start(QStringLiteral("Xvfb"), QStringList{QStringLiteral(":%1").arg(n), "-screen",
                                                        "0", "1920x1080x24", "-nolisten", "tcp"});
      if (!server_.waitForStarted()) return false;
      // Tests running beside this one may pick the same number: the display is ours once its lock
      // names our server; a server that lost the race ends.
      const QByteArray pid = QByteArray::number(server_.processId());
      bool ended = false;
      const bool ours = waitUntil([&] {
        QFile file(lock);
        ended = server_.waitForFinished(0);
        return ended || (file.open(QIODevice::ReadOnly) && file.readAll().trimmed() == pid);
      }, 20000) && !ended;
      if (!ours) {
        server_.kill();
        server_.waitForFinished(5000);
        continue;
      }
      name_ = QStringLiteral(":%1").arg(n);
      waitUntil([&] { return (display_ = XOpenDisplay(name_.toLatin1().constData())); }, 20000);
    }
    if (!display_) return false;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), name_);
    windowManager_.setProcessEnvironment(env);
    windowManager_.start(QStringLiteral("openbox"), QStringList());
    return windowManager_.waitForStarted() &&
           waitUntil([&] { return !rootWindows("_NET_SUPPORTING_WM_CHECK").empty(); }, 20000);
  }

  QString name() const { return name_; }
  Display* display() const { return display_; }

  std::vector<Window> rootWindows(const char* property) const {
    return windowList(DefaultRootWindow(display_), property);
  }

  std::vector<Window> windowList(Window window, const char* property) const {
    std::vector<Window> list;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XSync(display_, False);
    if (XGetWindowProperty(display_, window, XInternAtom(display_, property, False), 0, 4096,
                           False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success && data) {
      if (type == XA_WINDOW && format == 32) {
        auto* windows = reinterpret_cast<Window*>(data);
        list.assign(windows, windows + count);
      }
      XFree(data);
    }
    return list;
  }

  QString title(Window window) const {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    QString text;
    if (XGetWindowProperty(display_, window, XInternAtom(display_, "_NET_WM_NAME", False), 0,
                           4096, False, XInternAtom(display_, "UTF8_STRING", False), &type,
                           &format, &count, &after, &data) == Success && data) {
      text = QString::fromUtf8(reinterpret_cast<char*>(data), static_cast<int>(count));
      XFree(data);
    }
    return text;
  }

  unsigned long pidOf(Window window) const {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0, pid = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, window, XInternAtom(display_, "_NET_WM_PID", False), 0, 1,
                           False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success && data) {
      if (count == 1) pid = *reinterpret_cast<unsigned long*>(data);
      XFree(data);
    }
    return pid;
  }

  QRect geometry(Window window) const {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window, &attributes)) return QRect();
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    return QRect(x, y, attributes.width, attributes.height);
  }

  int descendants(Window window) const {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, window, &root, &parent, &children, &count)) return 0;
    int total = static_cast<int>(count);
    for (unsigned int i = 0; i < count; ++i) total += descendants(children[i]);
    if (children) XFree(children);
    return total;
  }

  // Asks the window to close, as the window manager's close does.
  void requestClose(Window window) const {
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
  }

  // xdotool drives the keyboard and the pointer through the server's test extension.
  bool xdotool(const QStringList& arguments) const {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), name_);
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral("xdotool"), arguments);
    return tool.waitForFinished(20000) && tool.exitCode() == 0;
  }

  QImage screenshot(Window window, const QString& path) const {
    QProcess import;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), name_);
    import.setProcessEnvironment(env);
    import.start(QStringLiteral("import"),
                 {"-window", QString::number(window), path});
    if (!import.waitForFinished(30000) || import.exitCode() != 0) return QImage();
    return QImage(path);
  }

 private:
  QString name_;
  QProcess server_;
  QProcess windowManager_;
  Display* display_ = nullptr;
};

// The share of a colour among the pixels of an image.
inline double shareOf(const QImage& image, QRgb colour) {
  if (image.isNull()) return 0;
  qint64 hits = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if ((image.pixel(x, y) & 0xffffff) == (colour & 0xffffff)) ++hits;
    }
  }
  return double(hits) / (double(image.width()) * image.height());
}

// The real program installed in the test's HOME with a deployment that points at the local
// server, and a desktop to show it on. A test adds its routes, then calls this SetUp.
class ClientFixture : public ::testing::Test {
 protected:
  // The local server's thread needs an application object; this process shows no window.
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "e2e_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
  }

  void SetUp() override {
    ASSERT_TRUE(server_.start());
    ASSERT_TRUE(desktop_.start());
    // A home of its own for each test of the binary.
    home_ = QDir(test::homeDir())
                .filePath(QString::fromLatin1(
                    ::testing::UnitTest::GetInstance()->current_test_info()->name()));
    ASSERT_TRUE(QDir().mkpath(home_));
    installProgram();
    writeUserSettings();
  }

  void TearDown() override {
    if (client_.state() != QProcess::NotRunning) {
      client_.kill();
      client_.waitForFinished(10000);
    }
    QFile log(home_ + "/client.log");
    if (HasFailure() && log.open(QIODevice::ReadOnly))
      std::fprintf(stderr, "client output:\n%s\n", log.readAll().constData());
  }

  // The program's deliverables beside copies of the executable and of the site list (which the
  // program writes), with this test's deployment.
  void installProgram() {
    app_ = home_ + QStringLiteral("/app");
    ASSERT_TRUE(QDir().mkpath(app_));
    const QDir out(test::outDir());
    for (const QFileInfo& entry : out.entryInfoList(QDir::Files | QDir::NoDotAndDotDot)) {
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
    for (const QByteArray& line : shipped.readAll().split('\n')) {
      if (line.startsWith("portal_start_url="))
        deployment.write("portal_start_url=" + base.toUtf8() + "\n");
      else if (line.startsWith("portal_home_url="))
        deployment.write("portal_home_url=" + base.toUtf8() + "home\n");
      else
        deployment.write(line + "\n");
    }
  }

  void writeUserSettings() {
    QSettings settings(home_ + "/.config/client/config.ini", QSettings::IniFormat);
    settings.setValue("default/theme", "light");
    settings.setValue("default/language", "en-US");
    settings.setValue("default/home_page", server_.url("/home").toString());
    settings.setValue("default/zoom_level", 0.0);
  }

  // Read from the file itself: the program writes it from another process.
  QString storedTheme() const {
    QFile file(home_ + "/.config/client/config.ini");
    if (!file.open(QIODevice::ReadOnly)) return QString();
    for (const QByteArray& line : file.readAll().split('\n')) {
      if (line.trimmed().startsWith("theme=")) return QString::fromUtf8(line.trimmed().mid(6));
    }
    return QString();
  }

  // `environment` adds to or replaces variables of the program's environment.
  void startClient(const QProcessEnvironment& environment = QProcessEnvironment()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), desktop_.name());
    env.insert(QStringLiteral("HOME"), home_);
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    env.insert(environment);
    client_.setProcessEnvironment(env);
    client_.setWorkingDirectory(home_);
    client_.setProcessChannelMode(QProcess::MergedChannels);
    client_.setStandardOutputFile(home_ + "/client.log");
    client_.start(app_ + "/client", QStringList());
    ASSERT_TRUE(client_.waitForStarted());
  }

  // The program's top-level windows that the window manager manages.
  std::vector<Window> clientWindows() const {
    std::vector<Window> mine;
    for (Window w : desktop_.rootWindows("_NET_CLIENT_LIST")) {
      if (desktop_.pidOf(w) == static_cast<unsigned long>(client_.processId())) mine.push_back(w);
    }
    return mine;
  }

  // The program's one window once it shows, or 0.
  Window waitForOnlyWindow() const {
    Window window = 0;
    waitUntil([&] {
      const std::vector<Window> windows = clientWindows();
      if (windows.size() == 1) window = windows[0];
      return window != 0;
    });
    return window;
  }

  bool waitForTitle(Window window, const QString& title) {
    return waitUntil([&] { return desktop_.title(window) == title; });
  }

  test::LocalHttpServer server_;
  Desktop desktop_;
  QString home_;
  QString app_;
  QProcess client_;
};

}  // namespace test

#endif  // TESTS_E2E_CLIENT_FIXTURE_H_
