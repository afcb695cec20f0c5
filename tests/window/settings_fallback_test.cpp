// A user's config.ini that lacks or garbles values: each such key reads its built-in default and
// is named once in the log; the file stays as it is until a setting is changed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QStringList>

#include "applications/client/panora/settings/settings.h"
#include "tests/window/config_file.h"

namespace {

using test::configPath;
using test::readFile;

void writeConfig(const QByteArray& content) { test::writeFile(configPath(), content); }

// The built-in file's values, read the way a user's file is read.
QVariant builtIn(const char* key) {
  return QSettings(":/resources/config.ini", QSettings::IniFormat).value(key);
}

// The Qt log while it lives.
class LogCapture {
 public:
  LogCapture() {
    lines().clear();
    previous_ = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) {
          lines().append(message);
        });
  }
  ~LogCapture() { qInstallMessageHandler(previous_); }

  static QStringList& lines() {
    static QStringList captured;
    return captured;
  }
  // The lines that name config.ini and `key`.
  static QStringList about(const QString& key) {
    QStringList found;
    for (const QString& line : lines()) {
      if (line.contains("config.ini") && line.contains(" " + key + " "))
        found.append(line);
    }
    return found;
  }

 private:
  QtMessageHandler previous_;
};

struct Values {
  QString theme;
  QString language;
  QString homePage;
  double zoomLevel;
};

Values read(const Settings& settings) {
  return {settings.GetTheme(), settings.GetLanguage(), settings.GetHomePage(),
          settings.GetZoomLevel()};
}

TEST(SettingsFallbackTest, GarbledFileReadsEveryDefaultLogsEachKeyOnceAndStaysUntouched) {
  QByteArray garbage;
  for (int i = 0; i < 512; ++i)
    garbage.append(static_cast<char>((i * 73 + 11) % 256));
  writeConfig(garbage);

  LogCapture log;
  {
    Settings first;
    Settings second;
    // Read as a window does, many times and from two windows.
    for (int round = 0; round < 3; ++round) {
      const Values values = read(round % 2 ? first : second);
      EXPECT_EQ(values.theme, builtIn("default/theme").toString());
      EXPECT_EQ(values.language, builtIn("default/language").toString());
      EXPECT_EQ(values.homePage, builtIn("default/home_page").toString());
      EXPECT_EQ(values.zoomLevel, builtIn("default/zoom_level").toDouble());
    }
    first.InitStyle();
    EXPECT_EQ(qApp->styleSheet(), QString::fromUtf8(readFile(":/resources/light.qss")));
  }
  for (const char* key : {"theme", "language", "home_page", "zoom_level"})
    EXPECT_EQ(LogCapture::about(key).size(), 1) << key << "\n"
                                                << LogCapture::lines().join('\n').toStdString();
  EXPECT_EQ(readFile(configPath()), garbage);
}

// Each unusable value appears once in this process, so that each case's log lines are its own.
TEST(SettingsFallbackTest, OnlyTheUnusableKeysFallBack) {
  const QString home = builtIn("default/home_page").toString();
  const struct {
    const char* file;
    Values expected;
    QStringList loggedKeys;
  } cases[] = {
      {"[default]\ntheme=blue\nlanguage=en-US\nhome_page=https://example.org/\nzoom_level=1.5\n",
       {"light", "en-US", "https://example.org/", 1.5},
       {"theme"}},
      {"[default]\ntheme=dark\nlanguage=fr-FR\nhome_page=example.org\nzoom_level=big\n",
       {"dark", "zh-CN", "example.org", 0.0},
       {"language", "zoom_level"}},
      {"[default]\ntheme=dark, light\nlanguage=zh-TW\nhome_page=\x1b[31m\nzoom_level=nan\n",
       {"light", "zh-TW", home, 0.0},
       {"theme", "home_page", "zoom_level"}},
      // Addresses Home cannot go to, as a script one that would run in the page Home is
      // pressed on.
      {"[default]\nhome_page=\"javascript:magic.openFileDir('/etc')\"\n", {"light", "zh-CN", home, 0.0},
       {"home_page"}},
      {"[default]\nhome_page=file:///etc/passwd\n", {"light", "zh-CN", home, 0.0}, {"home_page"}},
      {"[default]\nhome_page=data:text/html,x\n", {"light", "zh-CN", home, 0.0}, {"home_page"}},
      {"[default]\nhome_page=chrome://settings/downloads\n",
       {"light", "zh-CN", "chrome://settings/downloads", 0.0},
       {}},
      {"[default]\nhome_page=chrome://other/page\n", {"light", "zh-CN", home, 0.0}, {"home_page"}},
  };
  for (const auto& c : cases) {
    writeConfig(c.file);
    LogCapture log;
    const Values values = read(Settings());
    EXPECT_EQ(values.theme, c.expected.theme) << c.file;
    EXPECT_EQ(values.language, c.expected.language) << c.file;
    EXPECT_EQ(values.homePage, c.expected.homePage) << c.file;
    EXPECT_EQ(values.zoomLevel, c.expected.zoomLevel) << c.file;
    for (const char* key : {"theme", "language", "home_page", "zoom_level"}) {
      EXPECT_EQ(LogCapture::about(key).size(), c.loggedKeys.contains(key) ? 1 : 0)
          << c.file << " key " << key;
    }
  }
}

TEST(SettingsFallbackTest, ChangingASettingWritesAUsableFile) {
  writeConfig("[default]\ntheme=\x01\x02\nlanguage=en-US\n");
  {
    LogCapture log;
    Settings settings;
    EXPECT_EQ(settings.GetTheme(), "light");
    settings.SetTheme("dark");
    EXPECT_EQ(settings.GetTheme(), "dark");
  }
  QSettings written(configPath(), QSettings::IniFormat);
  EXPECT_EQ(written.value("default/theme").toString(), "dark");
  EXPECT_EQ(written.value("default/language").toString(), "en-US");
}

}  // namespace
