// The exclusive file lock that keeps a second copy of the program off a profile: one holder at a
// time, and a holder that ends, by a kill too, leaves the lock free, even while a process it
// started after taking the lock still runs.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/file_lock.h"

namespace {

namespace fs = std::filesystem;
using base::files::FileLock;

class FileLockTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(testing::TempDir()) / testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    ASSERT_TRUE(fs::create_directories(dir));
    path = (dir / "client.lock").string();
  }
  void TearDown() override { fs::remove_all(dir); }

  // Whether a lock tried ends in `state`, polled while another process gets there.
  bool becomes(FileLock::State state) {
    for (int i = 0; i < 200; ++i) {
      if (FileLock(path).state() == state) return true;
      usleep(10000);
    }
    return false;
  }

  fs::path dir;
  std::string path;
};

TEST_F(FileLockTest, OneHolderAtATimeAndAMissingFolderIsSaid) {
  {
    FileLock first(path);
    EXPECT_EQ(first.state(), FileLock::State::kHeld);
    EXPECT_EQ(FileLock(path).state(), FileLock::State::kBusy);
  }
  EXPECT_EQ(FileLock(path).state(), FileLock::State::kHeld);
  const FileLock nowhere((dir / "missing" / "client.lock").string());
  EXPECT_EQ(nowhere.state(), FileLock::State::kUnavailable);
  EXPECT_EQ(nowhere.problem(), (dir / "missing" / "client.lock").string() +
                                   ": No such file or directory");
}

// The holder is killed outright, with a child it started after taking the lock still running (as
// the engine's helpers are): the next try takes the lock.
TEST_F(FileLockTest, AKilledHolderLeavesItFreeWhateverItStarted) {
  // The holder says when it has tried: a try of ours meanwhile would hold the lock for a moment
  // and turn the holder away.
  int told[2];
  ASSERT_EQ(pipe(told), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    close(told[0]);
    FileLock lock(path);
    const char held = lock.state() == FileLock::State::kHeld ? 'y' : 'n';
    if (fork() == 0) {
      execlp("sleep", "sleep", "5", static_cast<char*>(nullptr));
      _exit(127);
    }
    if (write(told[1], &held, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  close(told[1]);
  char held = 0;
  ASSERT_EQ(read(told[0], &held, 1), 1);
  close(told[0]);
  EXPECT_EQ(held, 'y');
  EXPECT_EQ(FileLock(path).state(), FileLock::State::kBusy);
  ASSERT_EQ(kill(holder, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(holder, &status, 0), holder);
  EXPECT_TRUE(becomes(FileLock::State::kHeld));
}

}  // namespace
