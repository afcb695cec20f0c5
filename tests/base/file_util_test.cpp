/*
 * Checks path helpers. The application data directory is built from HOME, or from the password
 * database when HOME is unset. The config file path honours XDG_CONFIG_HOME only when it is
 * absolute. The executable's directory and sibling paths are read through a symbolic link,
 * including what goes to standard error when the link is missing or relative. A fixture saves HOME
 * and restores it after each test.
 */
#include "base/file_util.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

// Restores HOME after a test changed it.
class AppDataDirector : public testing::Test {
 protected:
  void SetUp() override { saved_ = std::getenv("HOME"); }
  // Overwrite flag 1 restores the saved value even after a test has unset HOME.
  void TearDown() override { setenv("HOME", saved_.c_str(), 1); }

 private:
  std::string saved_;
};

TEST_F(AppDataDirector, FollowsHomeUnchanged) {
  const struct {
    const char* home;
    const char* directory;
  } cases[] = {{"/home/u", "/home/u/.config"}, {"", "/.config"}, {"/home/u/", "/home/u//.config"}};
  for (const auto& c : cases) {
    setenv("HOME", c.home, 1);
    EXPECT_EQ(base::utils::GetAppDataDirector(), c.directory) << c.home;
  }
}

TEST_F(AppDataDirector, WithoutHomeUsesPasswordDatabase) {
  unsetenv("HOME");
  const passwd* user = getpwuid(getuid());
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(base::utils::GetAppDataDirector(), std::string(user->pw_dir) + "/.config");
}

TEST_F(AppDataDirector, ConfigFileFollowsAnAbsoluteConfigHomeElseHome) {
  setenv("HOME", "/home/u", 1);
  const struct {
    const char* configHome;  // null: not set
    const char* path;
  } cases[] = {{nullptr, "/home/u/.config/client/config.ini"},
               {"/data/cfg", "/data/cfg/client/config.ini"},
               {"", "/home/u/.config/client/config.ini"},
               {"relative/cfg", "/home/u/.config/client/config.ini"}};
  for (const auto& c : cases) {
    if (c.configHome)
      setenv("XDG_CONFIG_HOME", c.configHome, 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(base::utils::ConfigFilePath(), c.path) << (c.configHome ? c.configHome : "(unset)");
  }
  // Unset again so that later tests do not see the last case's value.
  unsetenv("XDG_CONFIG_HOME");
}

struct LinkCase {
  const char* target;  // null: no link at all
  const char* directory;
  const char* beside;   // where "wtpd" is looked for
  const char* message;  // what standard error is told
};

TEST(ExecutableDirectory, IsThePathBeforeTheLastSlashOrElseTheWorkingDirectory) {
  // The link lives under HOME, so each case controls its target.
  const std::string link = std::string(std::getenv("HOME")) + "/exe-link";
  const std::string unreadable = "Error reading " + link + ": No such file or directory\n";
  // A target without a slash gives an empty directory and a bare sibling name, after reporting the
  // format; a missing link reports the read error.
  const LinkCase cases[] = {
      {"/opt/panora/client", "/opt/panora", "/opt/panora/wtpd", ""},
      {"/client", "", "/wtpd", ""},
      {"client", "", "wtpd", "Unexpected path format: client\n"},
      {nullptr, "", "wtpd", unreadable.c_str()},
  };
  for (const LinkCase& c : cases) {
    // Removes the previous case's link; on the first pass there may be none, and that failure is
    // ignored.
    unlink(link.c_str());
    if (c.target) {
      ASSERT_EQ(symlink(c.target, link.c_str()), 0);
    }
    const char* name = c.target ? c.target : "(no link)";
    testing::internal::CaptureStderr();
    // Each helper prints the same message for the same link, so standard error is captured and
    // checked around each call separately.
    EXPECT_EQ(base::utils::GetExecutableParentDirectory(link.c_str()), c.directory) << name;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message) << name;
    testing::internal::CaptureStderr();
    EXPECT_EQ(base::utils::PathBesideExecutable("wtpd", link.c_str()), c.beside) << name;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message) << name;
  }
  // The test's own executable lies in a directory of the build tree.
  const std::string own = base::utils::PathBesideExecutable("str_util_test");
  // With no link argument the helper uses the running test binary, whose directory must also hold
  // str_util_test.
  EXPECT_EQ(access(own.c_str(), X_OK), 0) << own;
}

}  // namespace
