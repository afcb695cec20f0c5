// The pieces of process start-up: the navigation filter, the language and the engine settings,
// and the executable's directory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QDir>
#include <QFile>

#include <string>

#include "applications/client/client/engine_startup.h"
#include "applications/client/client/executable_directory.h"
#include "applications/client/client/navigate_filter.h"
#include "platform/cef_settings.h"
#include "tests/support/test_environment.h"

namespace {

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
  for (const FilterCase& c : cases)
    EXPECT_EQ(filter(c.url), c.blocked) << c.url;
}

void writeConfig(const QByteArray& content) {
  ASSERT_TRUE(QDir().mkpath(test::homeDir() + "/.config/client"));
  QFile file(test::homeDir() + "/.config/client/config.ini");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(content);
}

TEST(EngineStartup, LanguageComesFromTheSettingsFileOrDefaultsToSimplifiedChinese) {
  QFile::remove(test::homeDir() + "/.config/client/config.ini");
  EXPECT_EQ(engine_startup::ReadLanguage(), "zh-CN");

  writeConfig("[default]\ntheme=dark\n");
  EXPECT_EQ(engine_startup::ReadLanguage(), "zh-CN");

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
    testing::internal::CaptureStderr();
    EXPECT_EQ(engine_startup::ReadLanguage(), "zh-CN") << language;
    const std::string line = testing::internal::GetCapturedStderr();
    EXPECT_NE(line.find("config.ini: the language \"" + std::string(language) +
                        "\" is not a language tag; using zh-CN instead.\n"),
              std::string::npos)
        << line;
  }
}

TEST(EngineStartup, SettingsCarryTheLanguageAndTheFixedValues) {
  writeConfig("[default]\nlanguage=en-US\n");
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

struct LinkCase {
  const char* target;  // null: no link at all
  const char* directory;
  const char* message;  // what standard error is told
};

TEST(ExecutableDirectory, IsThePathBeforeTheLastSlash) {
  const std::string link = test::homeDir().toStdString() + "/exe-link";
  const std::string unreadable = "Error reading " + link + ": No such file or directory\n";
  const LinkCase cases[] = {
      {"/opt/panora/client", "/opt/panora", ""},
      {"/client", "", ""},  // the archive is then looked for at "/webapp.zip"
      {"client", "", "Unexpected path format: client\n"},
      {nullptr, "", unreadable.c_str()},
  };
  for (const LinkCase& c : cases) {
    unlink(link.c_str());
    if (c.target) {
      ASSERT_EQ(symlink(c.target, link.c_str()), 0);
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(GetExecutableParentDirectory(link.c_str()), c.directory)
        << (c.target ? c.target : "(no link)");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
  }
  // The test's own executable lies in a directory of the build tree.
  const std::string own = GetExecutableParentDirectory();
  ASSERT_FALSE(own.empty());
  EXPECT_TRUE(QFile::exists(QString::fromStdString(own + "/host_startup_test")));
}

}  // namespace
