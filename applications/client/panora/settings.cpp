/*
 * Keeps the user's settings in an INI file in the application's writable config location, seeded
 * on first use from a copy in the resources. Each getter passes the stored value through a check
 * for its key. A value the check refuses yields the built-in file's value instead and is reported
 * once per process. Setters hand values to QSettings without checking them.
 */
#include "applications/client/panora/settings.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

#include <cmath>

#include "applications/client/panora/built_in_pages.h"

namespace {

const char kDefaultConfigResource[] = ":/resources/config.ini";
const char kHomePageKey[] = "/default/home_page";
const char kThemeKey[] = "/default/theme";
const char kLanguageKey[] = "/default/language";
const char kZoomLevelKey[] = "/default/zoom_level";

QString configFilePath() {
  // The directory is made before the path is handed out, so the copy and QSettings find it in
  // place.
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  QDir().mkpath(dir);
  return dir + QStringLiteral("/config.ini");
}

// First start: put the built-in defaults in place. An existing file is the user's and stays.
void copyDefaultConfig(const QString& configPath) {
  const QString resourcePath = QString::fromLatin1(kDefaultConfigResource);
  // With no built-in file, nothing is copied and no fallback has a value to give.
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

// Only a real string passes: an unquoted value such as light,dark reads back from INI as a list
// and is refused.
bool isText(const QVariant& value) { return value.userType() == QMetaType::QString; }

bool usableTheme(const QVariant& value) {
  const QString theme = value.toString();
  return isText(value) && (theme == QLatin1String("light") || theme == QLatin1String("dark"));
}

bool usableLanguage(const QVariant& value) {
  const QString language = value.toString();
  return isText(value) &&
         (language == QLatin1String("zh-CN") || language == QLatin1String("zh-TW") ||
          language == QLatin1String("en-US"));
}

bool usableHomePage(const QVariant& value) {
  return isText(value) && Settings::AcceptsHomePage(value.toString());
}

// Any value that converts to a finite double passes, e.g. "1.5" from the file; "inf", "nan" or
// words do not.
bool usableZoomLevel(const QVariant& value) {
  bool number = false;
  const double level = value.toDouble(&number);
  return number && std::isfinite(level);
}

// The shipped file, the fallback for every key the user's file lacks or garbles.
QVariant builtInDefault(const char* key) {
  // Static, so the built-in file is parsed once for the process and shared by every read.
  static const QSettings defaults(QString::fromLatin1(kDefaultConfigResource),
                                  QSettings::IniFormat);
  return defaults.value(QString::fromLatin1(key));
}

}  // namespace

class SettingsPrivate {
 public:
  explicit SettingsPrivate(const QString& path) : settings(path, QSettings::IniFormat) {}

  // The stored value when `usable` accepts it, else the built-in default. The file itself is
  // left as it is: only a setter writes it.
  QVariant read(const char* key, bool (*usable)(const QVariant&)) const {
    const QVariant stored = settings.value(QString::fromLatin1(key));
    if (usable(stored))
      return stored;
    reportFallback(key, stored);
    return builtInDefault(key);
  }

  QSettings settings;

 private:
  // Once per key and unusable value in the process, however many windows read it.
  void reportFallback(const char* key, const QVariant& stored) const {
    // Function-local static, so the entries already reported outlive every Settings object.
    static QSet<QString> reported;
    // Only the last part of the key names it in the message, e.g. home_page for
    // /default/home_page.
    const QString keyName = QString::fromLatin1(key).section(QLatin1Char('/'), -1);
    // A single value becomes a one-item list and a list keeps its items, so both kinds form one
    // entry, e.g. theme=a,b.
    const QString entry = keyName + QLatin1Char('=') + stored.toStringList().join(QLatin1Char(','));
    if (reported.contains(entry))
      return;
    reported.insert(entry);
    qWarning().noquote() << "config.ini: no usable value for the key" << keyName << "in"
                         << settings.fileName() << "- using the built-in default";
  }
};

Settings::Settings(QObject* parent) : QObject(parent) {
  const QString path = configFilePath();
  copyDefaultConfig(path);
  d = std::make_unique<SettingsPrivate>(path);
}

Settings::~Settings() = default;

bool Settings::AcceptsHomePage(const QString& homePage) {
  // Trimmed first, so a trailing newline is cut away rather than failing the control-character
  // check.
  const QString address = homePage.trimmed();
  for (const QChar c : address) {
    // A replacement character stands for text that failed to decode, so such an address is
    // refused.
    if (c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter)
      return false;
  }
  // Checked after the loop, so a value of spaces alone also ends here.
  if (address.isEmpty()) return false;
  if (built_in_pages::IsBuiltInAddress(address.toStdWString())) return true;
  // As the user could have typed it: the address field completes the rest.
  const QUrl url = QUrl::fromUserInput(address);
  return url.isValid() &&
         (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

QString Settings::GetHomePage() const {
  return d->read(kHomePageKey, usableHomePage).toString();
}

void Settings::SetHomePage(const QString& homePage) {
  // Only QSettings' copy changes here and it reaches the disk when QSettings syncs; a value the
  // getter would refuse is stored all the same.
  d->settings.setValue(kHomePageKey, homePage);
}

QString Settings::GetTheme() const {
  return d->read(kThemeKey, usableTheme).toString();
}

void Settings::SetTheme(const QString& theme) {
  d->settings.setValue(kThemeKey, theme);
}

QString Settings::GetLanguage() const {
  return d->read(kLanguageKey, usableLanguage).toString();
}

void Settings::SetLanguage(const QString& language) {
  d->settings.setValue(kLanguageKey, language);
}

double Settings::GetZoomLevel() const {
  return d->read(kZoomLevelKey, usableZoomLevel).toDouble();
}

void Settings::SetZoomLevel(double zoomLevel) {
  d->settings.setValue(kZoomLevelKey, zoomLevel);
}

void Settings::InitStyle() {
  // E.g. theme dark loads :/resources/dark.qss; a sheet that cannot be opened sets no text, which
  // clears any style sheet set before.
  QFile sheet(QStringLiteral(":/resources/") + GetTheme() + QStringLiteral(".qss"));
  QString text;
  if (sheet.open(QIODevice::ReadOnly))
    text = QString::fromUtf8(sheet.readAll());
  qApp->setStyleSheet(text);
}
