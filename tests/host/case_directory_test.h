#ifndef TESTS_HOST_CASE_DIRECTORY_TEST_H_
#define TESTS_HOST_CASE_DIRECTORY_TEST_H_

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

namespace test {

// Runs each test in a fresh directory of its own, for code that uses fixed file names in the
// working directory (downloaded.dat, webapp.zip), which the tests of one process share.
class CaseDirectoryTest : public testing::Test {
 protected:
  void SetUp() override {
    char name[] = "case-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    ASSERT_EQ(chdir(name), 0);
  }
  void TearDown() override { ASSERT_EQ(chdir(".."), 0); }
};

}  // namespace test

#endif  // TESTS_HOST_CASE_DIRECTORY_TEST_H_
