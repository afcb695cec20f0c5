#ifndef TESTS_E2E_DESKTOP_FIXTURE_H_
#define TESTS_E2E_DESKTOP_FIXTURE_H_

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Last: Xlib's macros clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

// The real program on its own X display with a window manager, as on a desktop, for tests that
// drive it as a user would.
namespace e2e {

const int kWaitMs = 90000;

// A page of one colour with its title as heading.
QByteArray page(const char* title, const char* colour);

// Polls until `condition` holds; the program and the X server run in other processes.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = kWaitMs);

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
    for (int n = 150; n < 250 && name_.isEmpty(); ++n) {
      if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) &&
          !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
        name_ = QStringLiteral(":%1").arg(n);
    }
    server_.start(QStringLiteral("Xvfb"),
                  QStringList{name_, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"});
    if (!server_.waitForStarted() ||
        !waitUntil([&] { return (display_ = XOpenDisplay(name_.toLatin1().constData())); }, 20000))
      return false;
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
double shareOf(const QImage& image, QRgb colour);

// The program's deliverables installed in the test's HOME and run there on a private desktop.
class ClientFixture : public ::testing::Test {
 protected:
  // The local server's thread needs an application object; this process shows no window.
  static void SetUpTestSuite();
  void TearDown() override;

  // Starts the desktop and installs the program with a deployment whose portal starts at
  // `portalStart` and whose home is `portalHome`. The executable and the site list are copies
  // (the program writes the list), the rest are links to the build's output.
  void installProgram(const QString& portalStart, const QString& portalHome);
  void writeUserSettings(const QString& homePage);
  // A value of section `default` of the user's config.ini, read from the file itself: the
  // program writes it from another process.
  QString storedSetting(const QByteArray& key) const;
  // `environment` adds to or replaces variables of the program's environment.
  void startClient(const QProcessEnvironment& environment = QProcessEnvironment());
  // The program's top-level windows that the window manager manages.
  std::vector<Window> clientWindows() const;
  // The program's only window, once it shows.
  Window waitForWindow();
  bool waitForTitle(Window window, const QString& title);
  QString configPath() const { return home_ + "/.config/client/config.ini"; }

  Desktop desktop_;
  QString home_;
  QString app_;
  QProcess client_;
};

}  // namespace e2e

#endif  // TESTS_E2E_DESKTOP_FIXTURE_H_
