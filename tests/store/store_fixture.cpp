/*
 * Implements StoreFixture. SetUp copies the build's wtpd database into a per-test directory,
 * empties its table with the deployment key, then points gmssl_tool at the copy, and TearDown
 * resets that key and path to empty strings. runSql is the single route to SQLite: it opens, keys,
 * executes and closes on every call. query wraps runSql for the fixture's own file and records
 * failures, while readFile and writeFile give tests the raw bytes.
 */
#include "tests/store/store_fixture.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "applications/client/client/site_list/gmssl_tool.h"
#include "base/deployment_settings.h"
#include "tests/support/test_environment.h"

void StoreFixture::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // A directory named "suite.test" under the per-process HOME is new for each test, so the copy
  // below never finds an existing file; copy_file with default options throws if the target
  // exists.
  dir_ = (test::homeDir() + "/" + info->test_suite_name() + "." + info->name()).toStdString();
  std::filesystem::create_directories(dir_);
  path_ = dir_ + "/wtpd";
  key_ = deploymentKey();
  // ASSERT returns from SetUp, so without a key the test stops before anything is copied or
  // opened.
  ASSERT_FALSE(key_.empty());
  std::filesystem::copy_file((test::outDir() + "/wtpd").toStdString(), path_);
  // Emptying sqlite_sequence resets AUTOINCREMENT counters, so ids start again at 1 in every test.
  // This runs before gmssl_tool is pointed at the file.
  query("DELETE FROM sm_whitelist; DELETE FROM sqlite_sequence;");
  gmssl_tool::SetDatabaseKey(key_);
  gmssl_tool::SetDatabasePath(path_);
}

void StoreFixture::TearDown() {
  gmssl_tool::SetDatabaseKey(std::string());
  gmssl_tool::SetDatabasePath(std::string());
}

std::string StoreFixture::deploymentKey() {
  return base::files::DeploymentSettings((test::outDir() + "/deployment.ini").toStdString())
      .databaseKey();
}

int StoreFixture::runSql(const std::string& path, const std::string& key, const std::string& sql,
                         Rows* rows, std::string* error) {
  sqlite3* db = nullptr;
  int status = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // The key is applied only when non-empty; an unkeyed open of an encrypted file fails at the
  // first statement with SQLITE_NOTADB, which the wtpd tests check for.
  if (status == SQLITE_OK && !key.empty())
    status = sqlite3_key(db, key.data(), static_cast<int>(key.size()));
  if (status == SQLITE_OK) {
    // Row callback: without a Rows pointer the rows are dropped, and SQL NULL becomes the text
    // "NULL". Returning 0 lets sqlite3_exec go on through every statement in `sql`.
    auto collect = [](void* out, int columns, char** values, char**) {
      if (out) {
        std::vector<std::string> row;
        for (int i = 0; i < columns; ++i)
          row.emplace_back(values[i] ? values[i] : "NULL");
        static_cast<Rows*>(out)->push_back(row);
      }
      return 0;
    };
    status = sqlite3_exec(db, sql.c_str(), collect, rows, nullptr);
  }
  if (error)
    *error = db ? sqlite3_errmsg(db) : sqlite3_errstr(status);
  // sqlite3_close accepts a null handle, so this runs on every path.
  sqlite3_close(db);
  return status;
}

StoreFixture::Rows StoreFixture::query(const std::string& sql) {
  Rows rows;
  std::string error;
  // EXPECT rather than ASSERT: a failing statement is recorded, and the rows collected before it
  // are still returned.
  EXPECT_EQ(runSql(path_, key_, sql, &rows, &error), SQLITE_OK) << sql << ": " << error;
  return rows;
}

std::string StoreFixture::readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Binary mode keeps the bytes unchanged; a missing or unreadable file yields an empty string.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void StoreFixture::writeFile(const std::string& path, const std::string& content) {
  // Truncates first, so shorter content leaves no tail of the old file.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}
