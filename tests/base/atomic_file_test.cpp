// The whole-file save shared by the settings files and the download records: new files follow the
// process's file mode mask without changing it, failures name the path and the reason and leave
// nothing behind, a symbolic link stays a link and its target gets the bytes, and only what
// interrupted saves left is cleared away.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/atomic_file.h"

namespace {

namespace fs = std::filesystem;
using base::files::WriteFileAtomically;

std::string readAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

mode_t modeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

class AtomicFileTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(testing::TempDir()) / testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    ASSERT_TRUE(fs::create_directories(dir));
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(AtomicFileTest, NewFileFollowsTheMaskAndTheMaskStays) {
  const mode_t previous = umask(027);
  EXPECT_TRUE(WriteFileAtomically(dir / "new.dat", std::string("a\0b", 3)));
  EXPECT_EQ(umask(previous), 027u);
  EXPECT_EQ(readAll(dir / "new.dat"), std::string("a\0b", 3));
  EXPECT_EQ(modeOf(dir / "new.dat"), 0640u);
  // An existing file keeps its own bits whatever the mask.
  ASSERT_EQ(chmod((dir / "new.dat").c_str(), 0604), 0);
  EXPECT_TRUE(WriteFileAtomically(dir / "new.dat", "replaced"));
  EXPECT_EQ(readAll(dir / "new.dat"), "replaced");
  EXPECT_EQ(modeOf(dir / "new.dat"), 0604u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1);
}

TEST_F(AtomicFileTest, FailureNamesPathAndReasonAndLeavesNothingBehind) {
  ASSERT_TRUE(fs::create_directories(dir / "taken"));
  struct FailureCase {
    fs::path path;
    std::string problem;
  };
  const FailureCase cases[] = {
      {dir / "missing" / "out.dat", "cannot create a temporary file in " +
                                        (dir / "missing").string() + " to save " +
                                        (dir / "missing" / "out.dat").string() +
                                        ": No such file or directory"},
      {dir / "taken", "cannot replace " + (dir / "taken").string() + ": Is a directory"},
  };
  for (const FailureCase& c : cases) {
    std::string problem;
    EXPECT_FALSE(WriteFileAtomically(c.path, "x", &problem));
    EXPECT_EQ(problem, c.problem);
  }
  EXPECT_TRUE(fs::is_directory(dir / "taken"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1);
}

// A link to a link in another folder, relative and absolute, and a link whose target does not exist
// yet: each save writes the final target, beside which its temporary file lived.
TEST_F(AtomicFileTest, SaveThroughSymbolicLinkWritesItsTarget) {
  ASSERT_TRUE(fs::create_directories(dir / "store"));
  fs::create_symlink(dir / "store" / "real.dat", dir / "store" / "hop.dat");
  fs::create_symlink("store/hop.dat", dir / "record.dat");
  for (const char* content : {"first", "second"}) {
    ASSERT_TRUE(WriteFileAtomically(dir / "record.dat", content));
    EXPECT_TRUE(fs::is_symlink(dir / "record.dat"));
    EXPECT_TRUE(fs::is_symlink(dir / "store" / "hop.dat"));
    EXPECT_EQ(readAll(dir / "store" / "real.dat"), content);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 2);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "store"), {}), 2);
  // Leftovers of interrupted saves are looked for beside the target too.
  std::ofstream(dir / "store" / "real.dat.a1B2c3") << "partial";
  base::files::RemoveInterruptedSaves(dir / "record.dat");
  EXPECT_FALSE(fs::exists(dir / "store" / "real.dat.a1B2c3"));
}

TEST_F(AtomicFileTest, OnlyLeftoversOfInterruptedSavesAreRemoved) {
  const char* const names[] = {"downloaded.dat", "downloaded.dat.a1B2c3", "downloaded.dat.x",
                               "downloaded.dat.damaged-20260101-000000", "downloaded.dat.a1B2c3d",
                               "other.dat.a1B2c3", "downloaded.dat.a-B2c3"};
  for (const char* name : names)
    std::ofstream(dir / name) << name;
  base::files::RemoveInterruptedSaves(dir / "downloaded.dat");
  for (const char* name : names)
    EXPECT_EQ(fs::exists(dir / name), std::string(name) != "downloaded.dat.a1B2c3") << name;
}

}  // namespace
