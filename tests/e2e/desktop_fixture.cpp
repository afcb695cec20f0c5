#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QThread>

#include <cstdio>

#include "tests/support/test_environment.h"
// Last: it brings Xlib, whose macros clash with Qt's names.
#include "tests/e2e/desktop_fixture.h"

namespace e2e {

QByteArray page(const char* title, const char* colour) {
  return QByteArray("<html><head><title>") + title +
         "</title></head><body style=\"margin:0;background:" + colour +
         "\"><h1>" + title + "</h1></body></html>";
}

// Polls until `condition` holds; the program and the X server run in other processes.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > timeoutMs) return false;
    QThread::msleep(50);
  }
  return true;
}

// The share of a colour among the pixels of an image.
double shareOf(const QImage& image, QRgb colour) {
  if (image.isNull()) return 0;
  qint64 hits = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if ((image.pixel(x, y) & 0xffffff) == (colour & 0xffffff)) ++hits;
    }
  }
  return double(hits) / (double(image.width()) * image.height());
}


void ClientFixture::SetUpTestSuite() {
  static int argc = 1;
  static char name[] = "e2e_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication application(argc, argv);
}

void ClientFixture::TearDown() {
  if (client_.state() != QProcess::NotRunning) {
    client_.kill();
    client_.waitForFinished(10000);
  }
  QFile log(home_ + "/client.log");
  if (HasFailure() && log.open(QIODevice::ReadOnly))
    std::fprintf(stderr, "client output:\n%s\n", log.readAll().constData());
}

void ClientFixture::installProgram(const QString& portalStart, const QString& portalHome) {
  ASSERT_TRUE(desktop_.start());
  home_ = test::homeDir();
  app_ = home_ + QStringLiteral("/app");
  ASSERT_TRUE(QDir().mkpath(app_));
  const QDir out(test::outDir());
  for (const QFileInfo& entry : out.entryInfoList(QDir::Files | QDir::NoDotAndDotDot)) {
    const QString name = entry.fileName();
    if (name == QLatin1String("client") || name == QLatin1String("wtpd")) {
      ASSERT_TRUE(QFile::copy(entry.absoluteFilePath(), app_ + "/" + name));
    } else if (name != QLatin1String("deployment.ini")) {
      ASSERT_TRUE(QFile::link(entry.absoluteFilePath(), app_ + "/" + name));
    }
  }
  QFile deployment(app_ + "/deployment.ini");
  ASSERT_TRUE(deployment.open(QIODevice::WriteOnly));
  QFile shipped(test::outDir() + "/deployment.ini");
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  for (const QByteArray& line : shipped.readAll().split('\n')) {
    if (line.startsWith("portal_start_url="))
      deployment.write("portal_start_url=" + portalStart.toUtf8() + "\n");
    else if (line.startsWith("portal_home_url="))
      deployment.write("portal_home_url=" + portalHome.toUtf8() + "\n");
    else
      deployment.write(line + "\n");
  }
}

void ClientFixture::writeUserSettings(const QString& homePage) {
  QSettings settings(configPath(), QSettings::IniFormat);
  settings.setValue("default/theme", "light");
  settings.setValue("default/language", "en-US");
  settings.setValue("default/home_page", homePage);
  settings.setValue("default/zoom_level", 0.0);
}

QString ClientFixture::storedSetting(const QByteArray& key) const {
  QFile file(configPath());
  if (!file.open(QIODevice::ReadOnly)) return QString();
  for (const QByteArray& line : file.readAll().split('\n')) {
    const QByteArray trimmed = line.trimmed();
    if (trimmed.startsWith(key + "=")) return QString::fromUtf8(trimmed.mid(key.size() + 1));
  }
  return QString();
}

void ClientFixture::startClient(const QProcessEnvironment& environment) {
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

std::vector<Window> ClientFixture::clientWindows() const {
  std::vector<Window> mine;
  for (Window w : desktop_.rootWindows("_NET_CLIENT_LIST")) {
    if (desktop_.pidOf(w) == static_cast<unsigned long>(client_.processId())) mine.push_back(w);
  }
  return mine;
}

Window ClientFixture::waitForWindow() {
  Window window = 0;
  waitUntil([&] {
    const std::vector<Window> windows = clientWindows();
    if (windows.size() == 1) window = windows[0];
    return window != 0;
  });
  return window;
}

bool ClientFixture::waitForTitle(Window window, const QString& title) {
  return waitUntil([&] { return desktop_.title(window) == title; });
}

}  // namespace e2e
