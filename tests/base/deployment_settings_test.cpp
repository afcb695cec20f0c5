/*
 * Checks the deployment settings reader. A missing file gives built-in defaults: the shipped
 * file's addresses and empty secrets. Keys present in the [deployment] section override the
 * defaults, and other sections are ignored. The shared instance reads the file beside the
 * executable, not the one in the working directory. A table of key, getter and secret flag lets
 * each test walk every setting.
 */
#include "base/deployment_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "tests/support/test_environment.h"

namespace {

using base::files::DeploymentSettings;

// Every getter with its key, so tables can walk them all.
const struct {
  const char* key;
  // A pointer to the const getter, called as (settings.*get)().
  const std::string& (DeploymentSettings::*get)() const;
  // Secret entries default to empty; the others default to the shipped file's values.
  bool secret;
} kEntries[] = {
    {"portal_start_url", &DeploymentSettings::portalStartUrl, false},
    {"portal_home_url", &DeploymentSettings::portalHomeUrl, false},
    {"portal_callback_url", &DeploymentSettings::portalCallbackUrl, false},
    {"passport_authorize_url", &DeploymentSettings::passportAuthorizeUrl, false},
    {"passport_base_url", &DeploymentSettings::passportBaseUrl, false},
    {"permission_service_url", &DeploymentSettings::permissionServiceUrl, false},
    {"navigation_service_host", &DeploymentSettings::navigationServiceHost, false},
    {"web_search_host", &DeploymentSettings::webSearchHost, false},
    {"oauth_client_id", &DeploymentSettings::oauthClientId, true},
    {"oauth_client_secret", &DeploymentSettings::oauthClientSecret, true},
    {"archive_password", &DeploymentSettings::archivePassword, true},
    {"database_key", &DeploymentSettings::databaseKey, true},
};

std::string shippedFile() {
  // Taken from the source tree, so the comparison is against the file the client ships with.
  return test::sourceDir().toStdString() + "/applications/client/deployment.ini";
}

// Defaults for addresses are the shipped file's addresses; secrets default to nothing.
TEST(DeploymentSettings, MissingFileGivesDefaults) {
  // A path that cannot exist, so every value comes from the built-in defaults.
  const DeploymentSettings defaults("no-such-dir/deployment.ini");
  const DeploymentSettings shipped(shippedFile());
  for (const auto& entry : kEntries) {
    if (entry.secret)
      EXPECT_EQ((defaults.*entry.get)(), "") << entry.key;
    else
      EXPECT_EQ((defaults.*entry.get)(), (shipped.*entry.get)()) << entry.key;
  }
  EXPECT_EQ(defaults.portalStartUrl(), "https://portal.example.org/");
  EXPECT_EQ(defaults.webSearchHost(), "www.baidu.com");
  // Unlike the defaults, the shipped file gives both secrets a value.
  EXPECT_FALSE(shipped.databaseKey().empty());
  EXPECT_FALSE(shipped.archivePassword().empty());
}

TEST(DeploymentSettings, PresentKeysWin) {
  // Written to the working directory. The portal_home_url under [other] must not reach the result.
  std::ofstream("deployment.ini") << "[deployment]\n"
                                     "portal_start_url=http://127.0.0.1:8080/start\n"
                                     "web_search_host=search.test\n"
                                     "database_key=k3y\n"
                                     "archive_password=\n"
                                     "[other]\n"
                                     "portal_home_url=http://wrong.section/\n";
  const DeploymentSettings settings("deployment.ini");
  const DeploymentSettings defaults("absent.ini");
  EXPECT_EQ(settings.portalStartUrl(), "http://127.0.0.1:8080/start");
  EXPECT_EQ(settings.webSearchHost(), "search.test");
  EXPECT_EQ(settings.databaseKey(), "k3y");
  // A key that is present but has an empty value reads back empty.
  EXPECT_EQ(settings.archivePassword(), "");
  // Keys absent from [deployment], including one set only under [other], keep their defaults.
  EXPECT_EQ(settings.portalHomeUrl(), defaults.portalHomeUrl());
  EXPECT_EQ(settings.passportBaseUrl(), defaults.passportBaseUrl());
}

TEST(DeploymentSettings, InstanceReadsBesideExecutable) {
  // A file in the working directory must not be taken for the one beside the executable.
  std::ofstream("deployment.ini") << "[deployment]\nportal_start_url=http://cwd.test/\n";
  char exe[4096] = {};
  // readlink does not terminate its output, so one byte is held back and the zeroed buffer
  // supplies the terminator.
  ASSERT_GT(readlink("/proc/self/exe", exe, sizeof(exe) - 1), 0);
  const std::string path(exe);
  // Everything up to and including the last slash is the executable's directory.
  const DeploymentSettings beside(path.substr(0, path.rfind('/') + 1) + "deployment.ini");
  const DeploymentSettings& instance = DeploymentSettings::instance();
  // Two calls must return the same object.
  EXPECT_EQ(&instance, &DeploymentSettings::instance());
  for (const auto& entry : kEntries)
    EXPECT_EQ((instance.*entry.get)(), (beside.*entry.get)()) << entry.key;
  // The file written to the working directory must not be the one the instance read.
  EXPECT_NE(instance.portalStartUrl(), "http://cwd.test/");
}

}  // namespace
