#include "applications/client/panora/settings.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTextStream>

namespace {

const char kDefaultConfigResource[] = ":/resources/config.ini";
const char kHomePageKey[] = "/default/home_page";
const char kThemeKey[] = "/default/theme";
const char kLanguageKey[] = "/default/language";
const char kZoomLevelKey[] = "/default/zoom_level";

QString configFilePath() {
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  QDir().mkpath(dir);
  return dir + QStringLiteral("/config.ini");
}

// First start: put the built-in defaults in place. An existing file is the user's and stays.
void copyDefaultConfig(const QString& configPath) {
  const QString resourcePath = QString::fromLatin1(kDefaultConfigResource);
  if (!QFile::exists(resourcePath)) {
    qWarning() << "Resource file does not exist:" << resourcePath;
    return;
  }
  if (QFile::exists(configPath))
    return;
  QDir().mkpath(QFileInfo(configPath).absolutePath());
  QFile source(resourcePath);
  if (!source.open(QIODevice::ReadOnly)) {
    qWarning() << "Failed to open source file for reading:" << resourcePath;
    return;
  }
  QFile destination(configPath);
  if (!destination.open(QIODevice::WriteOnly)) {
    qWarning() << "Failed to open destination file for writing:" << configPath;
    return;
  }
  // The text streams drop the byte-order mark and keep the CR LF line ends.
  QTextStream in(&source);
  in.setCodec("UTF-8");
  QTextStream out(&destination);
  out.setCodec("UTF-8");
  out << in.readAll();
  out.flush();
  destination.close();
  source.close();
  qDebug() << "Configuration file copied to:" << configPath;
}

}  // namespace

class SettingsPrivate {
 public:
  explicit SettingsPrivate(const QString& path) : settings(path, QSettings::IniFormat) {}
  QSettings settings;
};

Settings::Settings(QObject* parent) : QObject(parent) {
  const QString path = configFilePath();
  copyDefaultConfig(path);
  d = std::make_unique<SettingsPrivate>(path);
}

Settings::~Settings() = default;

QString Settings::GetHomePage() const {
  return d->settings.value(kHomePageKey, QString()).toString();
}

void Settings::SetHomePage(const QString& homePage) {
  d->settings.setValue(kHomePageKey, homePage);
}

QString Settings::GetTheme() const {
  return d->settings.value(kThemeKey, QString()).toString();
}

void Settings::SetTheme(const QString& theme) {
  d->settings.setValue(kThemeKey, theme);
}

QString Settings::GetLanguage() const {
  return d->settings.value(kLanguageKey, QString()).toString();
}

void Settings::SetLanguage(const QString& language) {
  d->settings.setValue(kLanguageKey, language);
}

double Settings::GetZoomLevel() const {
  return d->settings.value(kZoomLevelKey, QString()).toDouble();
}

void Settings::SetZoomLevel(double zoomLevel) {
  d->settings.setValue(kZoomLevelKey, zoomLevel);
}

void Settings::InitStyle() {
  QFile sheet(QStringLiteral(":/resources/") + GetTheme() + QStringLiteral(".qss"));
  QString text;
  if (sheet.open(QIODevice::ReadOnly))
    text = QString::fromUtf8(sheet.readAll());
  qApp->setStyleSheet(text);
}
