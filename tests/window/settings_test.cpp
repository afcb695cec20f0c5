// The user's settings file: first-start copy, getters on a partial file, shared state, themes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>

#include <functional>

#include "applications/client/panora/settings/settings.h"
#include "tests/window/config_file.h"
#include "tests/support/test_environment.h"

namespace {

using test::configPath;
using test::readFile;
using test::ReadOnlyDirectory;
using test::writeFile;

// The portal home address shipped in the deployment settings.
QString deployedHomePage() {
  // Reads the source tree's deployment.ini and takes the portal_home_url value, trimmed; "" when
  // the key is absent.
  const QString text = QString::fromUtf8(readFile(test::sourceDir() + "/applications/client/deployment.ini"));
  const QRegularExpressionMatch match =
      QRegularExpression("^portal_home_url=(.*)$", QRegularExpression::MultilineOption).match(text);
  return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

class SettingsTest : public ::testing::Test {
 protected:
  // Every test starts without a user file, so the first-start copy runs unless the test writes
  // one.
  void SetUp() override { QFile::remove(configPath()); }
};

TEST_F(SettingsTest, LivesUnderTheConfigHomeWhenOneIsSet) {
  const QString elsewhere = test::homeDir() + "/elsewhere";
  // With XDG_CONFIG_HOME set, the file goes under it at client/config.ini and the default path
  // stays absent; once unset, a new Settings copies to the default path.
  qputenv("XDG_CONFIG_HOME", elsewhere.toLocal8Bit());
  {
    Settings settings;
    settings.SetTheme("dark");
  }
  qunsetenv("XDG_CONFIG_HOME");
  EXPECT_TRUE(readFile(elsewhere + "/client/config.ini").contains("theme=dark"));
  EXPECT_FALSE(QFile::exists(configPath()));
  Settings settings;
  EXPECT_EQ(settings.GetTheme(), "light");
  EXPECT_TRUE(QFile::exists(configPath()));
}

TEST_F(SettingsTest, FirstStartCopiesTheBuiltInFileWithoutByteOrderMark) {
  const QString home = deployedHomePage();
  ASSERT_TRUE(home.startsWith("https://")) << home.toStdString();

  Settings settings;
  // The copy uses CRLF line endings and no byte order mark, with the home page taken from the
  // deployment settings.
  EXPECT_EQ(readFile(configPath()), "[default]\r\ntheme=light\r\nlanguage=zh-CN\r\nhome_page=" +
                                        home.toUtf8() + "\r\nzoom_level=0.0\r\n");
  EXPECT_EQ(settings.GetTheme(), "light");
  EXPECT_EQ(settings.GetLanguage(), "zh-CN");
  EXPECT_EQ(settings.GetHomePage(), home);
  EXPECT_EQ(settings.GetZoomLevel(), 0.0);
}

TEST_F(SettingsTest, ExistingFileIsNeverReplacedAndMissingKeysReadTheBuiltInDefaults) {
  const QByteArray own = "[default]\ntheme=dark\n";
  writeFile(configPath(), own);
  // Three keys are missing from this file, so the no-usable-value warning is declared in advance.
  test::expectQtWarning("config.ini: no usable value");

  Settings settings;
  // The user's file stays byte for byte as written, though keys are missing.
  EXPECT_EQ(readFile(configPath()), own);
  EXPECT_EQ(settings.GetTheme(), "dark");
  EXPECT_EQ(settings.GetLanguage(), "zh-CN");
  EXPECT_EQ(settings.GetHomePage(), deployedHomePage());
  EXPECT_EQ(settings.GetZoomLevel(), 0.0);
}

TEST_F(SettingsTest, ValuesStoredThroughOneWindowAreSeenByAnotherAndWritten) {
  {
    Settings first;
    Settings second;
    // Settings instances share state: values set through first are read through second with no
    // reload, and are in the file after both are gone.
    first.SetZoomLevel(-1.5);
    first.SetLanguage("en-US");
    first.SetHomePage("https://example.org/start");
    first.SetTheme("dark");
    EXPECT_EQ(second.GetZoomLevel(), -1.5);
    EXPECT_EQ(second.GetLanguage(), "en-US");
    EXPECT_EQ(second.GetHomePage(), "https://example.org/start");
    EXPECT_EQ(second.GetTheme(), "dark");
  }
  QSettings file(configPath(), QSettings::IniFormat);
  EXPECT_EQ(file.value("default/zoom_level").toDouble(), -1.5);
  EXPECT_EQ(file.value("default/language").toString(), "en-US");
}

TEST_F(SettingsTest, InitStyleInstallsTheThemesSheetAndTheDefaultsForAnUnknownTheme) {
  Settings settings;
  test::expectQtWarning("config.ini: no usable value");
  const struct {
    const char* theme;
    const char* sheet;
  } cases[] = {{"light", ":/resources/light.qss"},
               {"dark", ":/resources/dark.qss"},
               {"blue", ":/resources/light.qss"}};
  for (const auto& c : cases) {
    settings.SetTheme(c.theme);
    settings.InitStyle();
    const QString expected = QString::fromUtf8(readFile(c.sheet));
    EXPECT_FALSE(expected.isEmpty()) << c.theme;
    EXPECT_EQ(qApp->styleSheet(), expected) << c.theme;
    // Styling a widget parses the sheet; a sheet Qt cannot parse is reported as a warning.
    QLineEdit probe;
    probe.setObjectName("address_edit");
    // Polishing applies the application style sheet to this widget, which makes Qt parse it.
    probe.ensurePolished();
  }
}

// The Qt warnings issued while it lives.
class WarningLog {
 public:
  // Keeps only warnings, and does not clear the shared list; each test clears it after
  // construction.
  WarningLog() { previous_ = qInstallMessageHandler(&WarningLog::collect); }
  ~WarningLog() { qInstallMessageHandler(previous_); }
  static QStringList& lines() {
    static QStringList collected;
    return collected;
  }

 private:
  static void collect(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg) lines().append(message);
  }
  QtMessageHandler previous_ = nullptr;
};

TEST_F(SettingsTest, EveryWriteToAReadOnlyDirectoryFailsWithPathAndReason) {
  const QByteArray before =
      "[default]\ntheme=light\nlanguage=zh-CN\nhome_page=https://a.example/\nzoom_level=0\n";
  writeFile(configPath(), before);
  Settings settings;
  const struct {
    const char* key;
    // Each setter returns false when its write fails.
    std::function<bool()> write;
  } cases[] = {
      {"theme", [&] { return settings.SetTheme("dark"); }},
      {"home_page", [&] { return settings.SetHomePage("https://b.example/"); }},
      {"language", [&] { return settings.SetLanguage("en-US"); }},
      {"zoom_level", [&] { return settings.SetZoomLevel(2.0); }},
  };
  for (const auto& c : cases) {
    WarningLog log;
    // The list is static and would otherwise carry the previous case's warning.
    WarningLog::lines().clear();
    {
      // The config directory is read-only only for this scope, so the write inside must fail.
      ReadOnlyDirectory readOnly(QFileInfo(configPath()).absolutePath());
      EXPECT_FALSE(c.write()) << c.key;
    }
    // Exactly one warning with the key, the path and the reason, and the file's bytes unchanged.
    ASSERT_EQ(WarningLog::lines().size(), 1) << c.key;
    EXPECT_EQ(WarningLog::lines()[0], QStringLiteral("config.ini: the setting %1 was not saved to %2 "
                                                     "- Permission denied")
                                          .arg(c.key, configPath()));
    EXPECT_EQ(readFile(configPath()), before) << c.key;
  }
  // Writable again: the next write succeeds.
  EXPECT_TRUE(settings.SetTheme("dark"));
  EXPECT_TRUE(readFile(configPath()).contains("theme=dark"));
}

TEST_F(SettingsTest, FirstStartCopyIntoAReadOnlyDirectoryIsReportedNotClaimed) {
  // The directory must exist before it can be made read-only; constructing Settings inside then
  // attempts the first-start copy there.
  ASSERT_TRUE(QDir().mkpath(QFileInfo(configPath()).absolutePath()));
  WarningLog log;
  WarningLog::lines().clear();
  {
    ReadOnlyDirectory readOnly(QFileInfo(configPath()).absolutePath());
    Settings settings;
  }
  // No file appears, and the first warning names the path and ends with the reason.
  EXPECT_FALSE(QFile::exists(configPath()));
  ASSERT_FALSE(WarningLog::lines().isEmpty());
  EXPECT_TRUE(WarningLog::lines()[0].startsWith(
      "config.ini: the built-in settings were not copied to " + configPath()))
      << WarningLog::lines()[0].toStdString();
  EXPECT_TRUE(WarningLog::lines()[0].endsWith("Permission denied"))
      << WarningLog::lines()[0].toStdString();
}

}  // namespace
