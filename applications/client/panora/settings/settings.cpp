#include "applications/client/panora/settings/settings.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QTextStream>
#include <QUrl>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

#include "base/atomic_file.h"
#include "base/file_util.h"

#include "applications/client/built_in_pages/built_in_pages.h"

namespace {

const char kDefaultConfigResource[] = ":/resources/config.ini";
const char kHomePageKey[] = "/default/home_page";
const char kThemeKey[] = "/default/theme";
const char kLanguageKey[] = "/default/language";
const char kZoomLevelKey[] = "/default/zoom_level";

QString configFilePath() {
  return QString::fromStdString(base::utils::ConfigFilePath());
}

// Why nothing can be written in `directory`: what the system says when a file is made there.
QString writeFailureReason(const QString& directory) {
  if (!QDir().mkpath(directory))
    return QStringLiteral("cannot create the directory ") + directory;
  const QByteArray probe = QFile::encodeName(directory + QStringLiteral("/.config.ini-probe"));
  const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0)
    return QString::fromLocal8Bit(std::strerror(errno));
  ::close(fd);
  ::unlink(probe.constData());
  return QStringLiteral("the file cannot be written");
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
  QFile source(resourcePath);
  if (!source.open(QIODevice::ReadOnly)) {
    qWarning() << "Failed to open source file for reading:" << resourcePath;
    return;
  }
  // The text stream drops the byte-order mark; the CR LF line ends stay.
  QTextStream in(&source);
  in.setCodec("UTF-8");
  const QString directory = QFileInfo(configPath).absolutePath();
  std::string problem;
  if (!QDir().mkpath(directory)) {
    problem = "cannot create the directory " + directory.toStdString();
  } else if (base::files::WriteFileAtomically(configPath.toStdString(),
                                                in.readAll().toStdString(), &problem)) {
    qDebug() << "Configuration file copied to:" << configPath;
    return;
  }
  qWarning().noquote() << "config.ini: the built-in settings were not copied to" << configPath
                       << "-" << QString::fromStdString(problem);
}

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

bool usableZoomLevel(const QVariant& value) {
  bool number = false;
  const double level = value.toDouble(&number);
  return number && std::isfinite(level);
}

// The shipped file, the fallback for every key the user's file lacks or garbles.
QVariant builtInDefault(const char* key) {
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

  // Sets the key and writes the file at once: a settings object of its own, so an earlier
  // failure of the shared one never colours this result.
  bool write(const char* key, const QVariant& value) {
    const QString path = settings.fileName();
    QSettings writer(path, QSettings::IniFormat);
    writer.setValue(QString::fromLatin1(key), value);
    writer.sync();
    if (writer.status() == QSettings::NoError)
      return true;
    const QString keyName = QString::fromLatin1(key).section(QLatin1Char('/'), -1);
    qWarning().noquote() << "config.ini: the setting" << keyName << "was not saved to" << path
                         << "-" << writeFailureReason(QFileInfo(path).absolutePath());
    return false;
  }

  QSettings settings;

 private:
  // Once per key and unusable value in the process, however many windows read it.
  void reportFallback(const char* key, const QVariant& stored) const {
    static QSet<QString> reported;
    const QString keyName = QString::fromLatin1(key).section(QLatin1Char('/'), -1);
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
  const QString address = homePage.trimmed();
  for (const QChar c : address) {
    if (c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter)
      return false;
  }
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

bool Settings::SetHomePage(const QString& homePage) {
  return d->write(kHomePageKey, homePage);
}

QString Settings::GetTheme() const {
  return d->read(kThemeKey, usableTheme).toString();
}

bool Settings::SetTheme(const QString& theme) {
  return d->write(kThemeKey, theme);
}

QString Settings::GetLanguage() const {
  return d->read(kLanguageKey, usableLanguage).toString();
}

bool Settings::SetLanguage(const QString& language) {
  return d->write(kLanguageKey, language);
}

double Settings::GetZoomLevel() const {
  return d->read(kZoomLevelKey, usableZoomLevel).toDouble();
}

bool Settings::SetZoomLevel(double zoomLevel) {
  return d->write(kZoomLevelKey, zoomLevel);
}

void Settings::InitStyle() {
  QFile sheet(QStringLiteral(":/resources/") + GetTheme() + QStringLiteral(".qss"));
  QString text;
  if (sheet.open(QIODevice::ReadOnly))
    text = QString::fromUtf8(sheet.readAll());
  qApp->setStyleSheet(text);
}
