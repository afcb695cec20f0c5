// The pieces of process start-up: the navigation filter, the language and the engine settings.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QDir>
#include <QFile>

#include <string>

#include "applications/client/client/startup/engine_startup.h"
#include "applications/client/client/context/navigate_filter.h"
#include "applications/client/client/startup/startup_notice.h"
#include "base/deployment_settings.h"
#include "platform/cef_settings.h"
#include "tests/support/test_environment.h"

namespace {

// One address, and whether the filter built from the portal address must refuse it.
struct FilterCase {
  const wchar_t* url;
  bool blocked;
};

TEST(NavigateFilter, BlocksOnlyThePortalCallbackWithACode) {
  const auto filter = navigateFilter(L"https://portal.test/");
  const FilterCase cases[] = {
      {L"https://portal.test/callback?code=abc", true},
      {L"https://portal.test/callback?code=", true},
      // Anywhere in the address, also inside another address's query.
      {L"https://other.test/login?next=https://portal.test/callback?code=1", true},
      {L"https://portal.test/Callback?code=abc", false},
      {L"https://portal.test/callback?state=1", false},
      {L"https://portal.test/callback?state=1&code=abc", false},
      {L"http://portal.test/callback?code=abc", false},
      {L"https://PORTAL.test/callback?code=abc", false},
      {L"https://portal.test/", false},
      {L"", false},
  };
  // The address is streamed on failure so the failing case is named.
  for (const FilterCase& c : cases)
    EXPECT_EQ(filter(c.url), c.blocked) << c.url;
}

// Truncate makes each call replace the previous file instead of appending to it; ASSERT in a void
// helper only leaves the helper, so the calling test carries on after a failure.
void writeConfig(const QByteArray& content) {
  ASSERT_TRUE(QDir().mkpath(test::homeDir() + "/.config/client"));
  QFile file(test::homeDir() + "/.config/client/config.ini");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(content);
}

TEST(EngineStartup, LanguageComesFromTheSettingsFileOrDefaultsToSimplifiedChinese) {
  // The file is removed first so the no-file case does not depend on what an earlier test wrote.
  QFile::remove(test::homeDir() + "/.config/client/config.ini");
  EXPECT_EQ(engine_startup::ReadLanguage(), "zh-CN");

  writeConfig("[default]\ntheme=dark\n");
  EXPECT_EQ(engine_startup::ReadLanguage(), "zh-CN");

  // A language key outside [default] is ignored, just like a [default] section without one.
  writeConfig("[other]\nlanguage=en-US\n");
  EXPECT_EQ(engine_startup::ReadLanguage(), "zh-CN");

  writeConfig("[default]\ntheme=light\nlanguage=en-US\n");
  EXPECT_EQ(engine_startup::ReadLanguage(), "en-US");

  // Any plain language tag is taken as it stands, known code or not.
  writeConfig("[default]\nlanguage=xx\n");
  EXPECT_EQ(engine_startup::ReadLanguage(), "xx");
}

TEST(EngineStartup, ALanguageThatIsNoPlainTagGivesTheDefaultWithALine) {
  // The language becomes engine switches: anything but letters, digits and hyphens is refused.
  for (const char* language : {"en-US --renderer-cmd-prefix=/tmp/x", "en_US", "en-US,fr",
                               "zh-CN/../x", "--no-sandbox=0"}) {
    writeConfig(QByteArray("[default]\nlanguage=") + language + "\n");
    // Capture starts before ReadLanguage so its warning lands in the captured text;
    // GetCapturedStderr ends the capture.
    testing::internal::CaptureStderr();
    EXPECT_EQ(engine_startup::ReadLanguage(), "zh-CN") << language;
    const std::string line = testing::internal::GetCapturedStderr();
    // find rather than equality lets other output come before or after the warning line.
    EXPECT_NE(line.find("config.ini: the language \"" + std::string(language) +
                        "\" is not a language tag; using zh-CN instead.\n"),
              std::string::npos)
        << line;
  }
}

TEST(EngineStartup, SettingsCarryTheLanguageAndTheFixedValues) {
  writeConfig("[default]\nlanguage=en-US\n");
  // ReadLanguage's result is fed straight into MakeSettings, so the file-to-settings path is
  // checked end to end with en-US.
  const CefSettings settings = engine_startup::MakeSettings(engine_startup::ReadLanguage());
  EXPECT_EQ(settings.size, sizeof(CefSettings));
  EXPECT_EQ(settings.no_sandbox, 1);
  EXPECT_EQ(settings.locale.ToString(), "en-US");
  EXPECT_EQ(settings.accept_language_list.ToString(), "en-US");
  EXPECT_EQ(settings.user_agent.ToString(),
            "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) "
            "Kestova/4.0.4240.221 Chrome/133.0.4240.198 Safari/537.36");
  EXPECT_EQ(settings.log_severity, LOGSEVERITY_DISABLE);
  EXPECT_EQ(settings.uncaught_exception_stack_size, 10);
  // Everything else keeps the engine's defaults.
  EXPECT_EQ(settings.multi_threaded_message_loop, 0);
  EXPECT_EQ(settings.external_message_pump, 0);
  EXPECT_EQ(settings.windowless_rendering_enabled, 0);
  EXPECT_TRUE(settings.cache_path.empty());
  EXPECT_TRUE(settings.root_cache_path.empty());
}

// line is appended to the file name before comparing, e.g. "deployment.ini" + " lacks
// archive_password, database_key: ...\n".
struct DeploymentCase {
  const char* name;
  std::string content;
  std::string line;  // what standard error is told, after the file's path
};

TEST(StartupNotice, ADeploymentFileLackingKeysIsNamedWithTheKeysAndTheirDefaults) {
  // The report for a file giving no key: every key, then the fallback of each key that has one,
  // then what fails without the keys that have none.
  const std::string all =
      " lacks portal_start_url, portal_home_url, portal_callback_url, passport_authorize_url, "
      "passport_base_url, permission_service_url, navigation_service_host, web_search_host, "
      "oauth_client_id, oauth_client_secret, archive_password, database_key: "
      "portal_start_url falls back to https://portal.example.org/, portal_home_url falls back to "
      "https://home.portal.example.org/, portal_callback_url falls back to "
      "https://portal.example.org/callback, passport_authorize_url falls back to "
      "https://passport.example.org/oauth2/authorize, passport_base_url falls back to "
      "https://passport.example.org, permission_service_url falls back to "
      "https://permission.example.org, navigation_service_host falls back to "
      "nav.portal.example.org, web_search_host falls back to www.baidu.com; without "
      "oauth_client_id, oauth_client_secret, archive_password, database_key, the portal sign-in "
      "requests will fail, the built-in pages and the load-error page will not work, the GM site "
      "list will not work.\n";
  std::string garbage;
  // 700 fixed bytes from (i * 151 + 7) % 256, e.g. i = 0 gives 7 and i = 1 gives 158; since 151 is
  // odd, every byte value including zero occurs, and the result must be reported exactly like an
  // empty file.
  for (int i = 0; i < 700; ++i) garbage += static_cast<char>((i * 151 + 7) % 256);
  std::string cutShort;
  {
    QFile shipped(QString::fromStdString(test::outDir().toStdString() + "/deployment.ini"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray whole = shipped.readAll();
    // Keeps the shipped file up to nine bytes past the start of "archive_password=", which stops
    // inside the key name itself, so that key and database_key, which the expected line assumes
    // comes after it, are reported lacking.
    cutShort = whole.left(whole.indexOf("archive_password=") + 9).toStdString();
  }
  const DeploymentCase cases[] = {
      {"empty", "", all},
      {"garbage", garbage, all},
      {"cut inside the archive password", cutShort,
       " lacks archive_password, database_key: without archive_password, database_key, the "
       "built-in pages and the load-error page will not work, the GM site list will not work.\n"},
  };
  { QFile archive(QStringLiteral("webapp.zip")); ASSERT_TRUE(archive.open(QIODevice::WriteOnly)); }
  // Each round rewrites deployment.ini with its own content; webapp.zip, created empty just above,
  // is only handed to ReportArchive.
  for (const DeploymentCase& c : cases) {
    {
      QFile file(QStringLiteral("deployment.ini"));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      // The explicit size keeps the zero bytes of the garbage case, which a C-string write would
      // stop at.
      file.write(c.content.data(), static_cast<qint64>(c.content.size()));
    }
    // The settings are read before capturing starts, so anything the constructor prints is not
    // part of the compared text.
    const base::files::DeploymentSettings settings("deployment.ini");
    testing::internal::CaptureStderr();
    startup_notice::ReportDeployment(settings);
    // The third argument is false in every case here, and the check below requires that
    // ReportArchive then prints no "cannot be read" line.
    startup_notice::ReportArchive("webapp.zip", false, !settings.archivePassword().empty());
    const std::string err = testing::internal::GetCapturedStderr();
    // Only the first line is compared; if no newline is printed, find gives npos, npos + 1 wraps
    // to 0, and the empty prefix fails the comparison.
    EXPECT_EQ(err.substr(0, err.find('\n') + 1), "deployment.ini" + c.line) << c.name;
    // The archive is not blamed for the settings' missing password.
    EXPECT_EQ(err.find("cannot be read"), std::string::npos) << c.name << ": " << err;
  }
  // The shipped file lacks nothing.
  const base::files::DeploymentSettings shipped(test::outDir().toStdString() + "/deployment.ini");
  testing::internal::CaptureStderr();
  startup_notice::ReportDeployment(shipped);
  // A complete file must produce no output at all, not even an empty line.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
