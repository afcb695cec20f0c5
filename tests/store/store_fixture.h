#ifndef TESTS_STORE_STORE_FIXTURE_H_
#define TESTS_STORE_STORE_FIXTURE_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Each test gets its own directory holding `wtpd`, a copy of the build-made database with its
// rows removed, and the store pointed at it with the deployment key.
class StoreFixture : public ::testing::Test {
 public:
  using Rows = std::vector<std::vector<std::string>>;

  // The key of the shipped database, read from the deployment settings beside the build output.
  static std::string deploymentKey();

  // Opens `path` keyed with `key` (unkeyed when empty) and runs `sql`. Returns the status of the
  // first failing call, or 0, with the failing call's text in `error`.
  static int runSql(const std::string& path, const std::string& key, const std::string& sql,
                    Rows* rows = nullptr, std::string* error = nullptr);

  static std::string readFile(const std::string& path);
  static void writeFile(const std::string& path, const std::string& content);

 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs `sql` on the test's database; the test fails when it does.
  Rows query(const std::string& sql);

  std::string dir_;
  std::string path_;
  std::string key_;
};

#endif  // TESTS_STORE_STORE_FIXTURE_H_
