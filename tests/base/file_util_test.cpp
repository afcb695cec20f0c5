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

}  // namespace
