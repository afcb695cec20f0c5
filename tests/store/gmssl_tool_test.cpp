#include <gtest/gtest.h>
#include <json/json.h>
#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "applications/client/client/site_list/gmssl_tool.h"
#include "tests/store/store_fixture.h"

namespace {

const std::string kSuccess = "{\"code\":\"000000\"}\n";
const std::string kNotOpened = "{\"code\":\"000003\",\"message\":\"未找到配置文件！\"}\n";
const std::string kBadMode = "{\"code\":\"000004\",\"message\":\"Param is_sm is out of range!\"}\n";
const std::string kNoItem = "{\"code\":\"000004\",\"message\":\"Not Found Item!\"}\n";

std::string statementFailed(const std::string& message) {
  return "{\"code\":\"000002\",\"message\":\"" + message + "\"}\n";
}

// The four operations that answer with a result text, each on a row that exists when the table
// holds one.
std::vector<std::pair<const char*, std::function<std::string()>>> resultOperations() {
  return {{"insert", [] { return gmssl_tool::InsertGmsslItem("https://a.example/", 1); }},
          {"delete", [] { return gmssl_tool::DeleteGmsslItem(1); }},
          {"update", [] { return gmssl_tool::UpdateGmsslItem(1, "https://b.example/", 2); }},
          {"list", [] { return gmssl_tool::GetGmsslList(); }}};
}

// Every operation answers `expected`, the address tests answer false and the file keeps its bytes.
void expectEveryOperationFails(const std::string& path, const std::string& expected) {
  const std::string before = StoreFixture::readFile(path);
  for (const auto& [name, operation] : resultOperations())
    EXPECT_EQ(operation(), expected) << name;
  EXPECT_FALSE(gmssl_tool::IsGmsslUrl("https://a.example/"));
  EXPECT_FALSE(gmssl_tool::IsGmRsaUrl("https://a.example/"));
  EXPECT_EQ(StoreFixture::readFile(path), before);
}

Json::Value parse(const std::string& text) {
  Json::Value value;
  std::string errors;
  std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
  EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &value, &errors)) << errors;
  return value;
}

// Runs `operation` with the rights of an ordinary user (root ignores file modes) and returns its
// result text.
std::string asUnprivilegedUser(const std::function<std::string()>& operation) {
  if (geteuid() != 0)
    return operation();
  int channel[2];
  if (pipe(channel) != 0)
    return "pipe failed";
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    std::string answer = "cannot drop rights";
    if (setgid(65534) == 0 && setuid(65534) == 0)
      answer = operation();
    const ssize_t written = write(channel[1], answer.data(), answer.size());
    _exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 1);
  }
  close(channel[1]);
  std::string answer;
  char buffer[512];
  ssize_t n;
  while ((n = read(channel[0], buffer, sizeof buffer)) > 0)
    answer.append(buffer, n);
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return answer;
}

class GmsslTool : public StoreFixture {};

TEST_F(GmsslTool, ResultTextsAreCompactSortedAndEndInOneLineFeed) {
  EXPECT_EQ(gmssl_tool::GetGmsslList(), "{\"code\":\"000000\",\"list\":[]}\n");

  const std::string inserted = gmssl_tool::InsertGmsslItem("https://gm.example/%", 1);
  EXPECT_EQ(inserted, kSuccess);
  EXPECT_EQ(inserted.size(), 18u);
  EXPECT_EQ(gmssl_tool::InsertGmsslItem("https://例子.测试/\"q\"\\", 2), kSuccess);
  EXPECT_EQ(gmssl_tool::InsertGmsslItem("plain", 0), kSuccess);

  EXPECT_EQ(gmssl_tool::GetGmsslList(),
            "{\"code\":\"000000\",\"list\":["
            "{\"id\":\"1\",\"is_sm\":\"1\",\"url\":\"https://gm.example/%\"},"
            "{\"id\":\"2\",\"is_sm\":\"2\",\"url\":\"https://例子.测试/\\\"q\\\"\\\\\"},"
            "{\"id\":\"3\",\"is_sm\":\"0\",\"url\":\"plain\"}]}\n");
}

TEST_F(GmsslTool, NewRowsGetTheirDefaultsAndEveryInsertItsOwnId) {
  EXPECT_EQ(gmssl_tool::InsertGmsslItem("https://twice.example/", 1), kSuccess);
  EXPECT_EQ(gmssl_tool::InsertGmsslItem("https://twice.example/", 1), kSuccess);
  const Rows rows = query(
      "SELECT id, url, is_sm, is_smrsa, rank, servercert_verifytype, is_popup_single_cert "
      "FROM sm_whitelist ORDER BY id");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NE(rows[0][0], rows[1][0]);
  for (const auto& row : rows)
    EXPECT_EQ(std::vector<std::string>(row.begin() + 1, row.end()),
              (std::vector<std::string>{"https://twice.example/", "1", "0", "0", "3", "0"}));
}

TEST_F(GmsslTool, UpdateSetsAddressAndModeAndKeepsTheRest) {
  ASSERT_EQ(gmssl_tool::InsertGmsslItem("https://old.example/", 0), kSuccess);
  ASSERT_EQ(gmssl_tool::InsertGmsslItem("https://other.example/", 1), kSuccess);
  query("UPDATE sm_whitelist SET is_smrsa = 1, rank = 7, servercert_verifytype = 5, "
        "is_popup_single_cert = 1 WHERE id = 1");

  EXPECT_EQ(gmssl_tool::UpdateGmsslItem(1, "https://new.example/", 2), kSuccess);
  EXPECT_EQ(query("SELECT * FROM sm_whitelist ORDER BY id"),
            (Rows{{"1", "https://new.example/", "2", "1", "7", "5", "1"},
                  {"2", "https://other.example/", "1", "0", "0", "3", "0"}}));
}

TEST_F(GmsslTool, DeleteRemovesOnlyThatRow) {
  for (const char* url : {"https://one.example/", "https://two.example/", "https://three.example/"})
    ASSERT_EQ(gmssl_tool::InsertGmsslItem(url, 1), kSuccess);
  EXPECT_EQ(gmssl_tool::DeleteGmsslItem(2), kSuccess);
  EXPECT_EQ(query("SELECT id, url FROM sm_whitelist ORDER BY id"),
            (Rows{{"1", "https://one.example/"}, {"3", "https://three.example/"}}));
  EXPECT_EQ(gmssl_tool::DeleteGmsslItem(2), kNoItem);
}

TEST_F(GmsslTool, ModeOutsideZeroToTwoIsRefusedWithoutTouchingTheFile) {
  ASSERT_EQ(gmssl_tool::InsertGmsslItem("https://kept.example/", 1), kSuccess);
  const std::string before = readFile(path_);
  for (const int mode : {-1, 3, INT_MIN, INT_MAX}) {
    EXPECT_EQ(gmssl_tool::InsertGmsslItem("https://new.example/", mode), kBadMode) << mode;
    EXPECT_EQ(gmssl_tool::UpdateGmsslItem(1, "https://new.example/", mode), kBadMode) << mode;
    // The mode is checked before the row is looked up.
    EXPECT_EQ(gmssl_tool::UpdateGmsslItem(99, "https://new.example/", mode), kBadMode) << mode;
  }
  EXPECT_EQ(readFile(path_), before);

  // Not even an open happens: a missing file stays missing.
  gmssl_tool::SetDatabasePath(dir_ + "/absent");
  EXPECT_EQ(gmssl_tool::InsertGmsslItem("https://new.example/", 3), kBadMode);
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/absent"));
}

TEST_F(GmsslTool, IdsThatNoRowHasAreNotFound) {
  ASSERT_EQ(gmssl_tool::InsertGmsslItem("https://kept.example/", 1), kSuccess);
  for (const int id : {0, -1, 2, INT_MAX, INT_MIN}) {
    EXPECT_EQ(gmssl_tool::DeleteGmsslItem(id), kNoItem) << id;
    EXPECT_EQ(gmssl_tool::UpdateGmsslItem(id, "https://x.example/", 1), kNoItem) << id;
  }
  EXPECT_EQ(query("SELECT id, url, is_sm FROM sm_whitelist"),
            (Rows{{"1", "https://kept.example/", "1"}}));
}

TEST_F(GmsslTool, AddressesAreStoredExactlyAsGiven) {
  const std::vector<std::string> urls = {
      "https://quote.example/it's \"here\"",
      "'); DROP TABLE sm_whitelist; --",
      "https://wild.example/100%_done",
      "back\\slash and / slash",
      "tab\tline\nfeed\x01",
      "https://例子.测试/路径?q=值",
      "",
      std::string(200000, 'a') + "€",
  };
  for (const auto& url : urls)
    ASSERT_EQ(gmssl_tool::InsertGmsslItem(url, 1), kSuccess);
  ASSERT_EQ(gmssl_tool::UpdateGmsslItem(1, urls[1] + "%", 2), kSuccess);

  const Json::Value list = parse(gmssl_tool::GetGmsslList())["list"];
  ASSERT_EQ(list.size(), urls.size());
  EXPECT_EQ(list[0]["url"].asString(), urls[1] + "%");
  for (Json::ArrayIndex i = 1; i < list.size(); ++i)
    EXPECT_EQ(list[i]["url"].asString(), urls[i]) << i;
}

TEST_F(GmsslTool, NullColumnsListAsEmptyText) {
  // A list file made elsewhere may lack the shipped file's NOT NULL constraints.
  const std::string loose = dir_ + "/loose";
  ASSERT_EQ(runSql(loose, key_,
                   "CREATE TABLE sm_whitelist (id INTEGER PRIMARY KEY, url TEXT, is_sm INTEGER, "
                   "is_smrsa INTEGER, rank INTEGER); "
                   "INSERT INTO sm_whitelist (id) VALUES (5)"),
            SQLITE_OK);
  gmssl_tool::SetDatabasePath(loose);
  EXPECT_EQ(gmssl_tool::GetGmsslList(),
            "{\"code\":\"000000\",\"list\":[{\"id\":\"5\",\"is_sm\":\"\",\"url\":\"\"}]}\n");
  EXPECT_FALSE(gmssl_tool::IsGmsslUrl("https://a.example/"));
}

struct AddressCase {
  const char* address;
  bool gm;
  bool rsa;
};

TEST_F(GmsslTool, AddressTestsMatchStoredPatternsWithLike) {
  struct Row {
    const char* url;
    int is_sm;
    int is_smrsa;
  };
  const Row rows[] = {
      {"https://gm.example.com/%", 1, 0},
      {"https://sm2.example.org/_ay", 2, 0},
      {"http://exact.example/", 1, 0},
      {"https://ÄRGER.example/%", 1, 0},
      {"https://rsa.example/%", 0, 1},
      {"https://both.example/%", 2, 1},
      // Matches every address, but neither as GM (mode 0) nor as RSA.
      {"%", 0, 0},
  };
  for (const Row& row : rows) {
    ASSERT_EQ(gmssl_tool::InsertGmsslItem(row.url, row.is_sm), kSuccess);
    if (row.is_smrsa)
      query("UPDATE sm_whitelist SET is_smrsa = 1 WHERE id = (SELECT max(id) FROM sm_whitelist)");
  }

  const AddressCase cases[] = {
      {"https://gm.example.com/", true, false},
      {"https://gm.example.com/any/path?q=1", true, false},
      {"HTTPS://GM.Example.COM/X", true, false},
      {"https://gm.example.com", false, false},
      {"https://gmXexample.com/", false, false},
      {"https://sm2.example.org/pay", true, false},
      {"https://sm2.example.org/ay", false, false},
      {"https://sm2.example.org/xxay", false, false},
      {"http://exact.example/", true, false},
      {"HTTP://EXACT.EXAMPLE/", true, false},
      {"http://exact.example/x", false, false},
      {"https://ÄRGER.example/", true, false},
      {"https://ärger.example/", false, false},
      {"https://rsa.example/", false, true},
      {"https://both.example/x", true, true},
      {"https://nowhere.example/", false, false},
      // The address is matched, never used as a pattern.
      {"%", false, false},
      {"", false, false},
  };
  for (const AddressCase& c : cases) {
    EXPECT_EQ(gmssl_tool::IsGmsslUrl(c.address), c.gm) << c.address;
    EXPECT_EQ(gmssl_tool::IsGmRsaUrl(c.address), c.rsa) << c.address;
  }
}

TEST_F(GmsslTool, RankAndLengthOrderDoNotChangeTheAnswer) {
  ASSERT_EQ(gmssl_tool::InsertGmsslItem("https://site.example/long/path/%", 0), kSuccess);
  ASSERT_EQ(gmssl_tool::InsertGmsslItem("https://site.%", 1), kSuccess);
  const std::pair<int, int> ranks[] = {{10, 0}, {0, 10}, {-5, 5}, {0, 0}};
  for (const auto& [mode_zero_rank, gm_rank] : ranks) {
    query("UPDATE sm_whitelist SET rank = CASE id WHEN 1 THEN " + std::to_string(mode_zero_rank) +
          " ELSE " + std::to_string(gm_rank) + " END");
    EXPECT_TRUE(gmssl_tool::IsGmsslUrl("https://site.example/long/path/x")) << gm_rank;
    EXPECT_FALSE(gmssl_tool::IsGmsslUrl("https://elsewhere.example/")) << gm_rank;
  }
}

TEST_F(GmsslTool, MissingFileInWritableDirectoryFailsAtTheFirstStatement) {
  gmssl_tool::SetDatabasePath(dir_ + "/missing");
  for (const auto& [name, operation] : resultOperations())
    EXPECT_EQ(operation(), statementFailed("no such table: sm_whitelist")) << name;
  EXPECT_FALSE(gmssl_tool::IsGmsslUrl("https://a.example/"));
}

TEST_F(GmsslTool, AnotherKeyOpensButFailsAtTheFirstStatement) {
  ASSERT_EQ(gmssl_tool::InsertGmsslItem("https://a.example/", 1), kSuccess);
  gmssl_tool::SetDatabaseKey("Zz9Yy8Xx7Ww6Vv5Uu4Tt3Ss2Rr1Qq0Pp");

  // The key call itself succeeds; the mismatch shows when the first page is read.
  sqlite3* db = nullptr;
  EXPECT_EQ(gmssl_tool::OpenDeCWTPD(&db), SQLITE_OK);
  sqlite3_close(db);

  expectEveryOperationFails(path_, statementFailed("file is not a database"));
}

TEST_F(GmsslTool, UnencryptedOrCorruptFilesFailWithoutChange) {
  const std::string unencrypted = dir_ + "/unencrypted";
  ASSERT_EQ(runSql(unencrypted, std::string(),
                   "CREATE TABLE sm_whitelist (id INTEGER PRIMARY KEY, url TEXT, is_sm INTEGER, "
                   "is_smrsa INTEGER, rank INTEGER, servercert_verifytype INTEGER, "
                   "is_popup_single_cert INTEGER); "
                   "INSERT INTO sm_whitelist VALUES (1, 'https://a.example/', 1, 1, 0, 3, 0)"),
            SQLITE_OK);

  const std::string garbage = dir_ + "/garbage";
  std::string noise(8192, '\0');
  for (size_t i = 0; i < noise.size(); ++i)
    noise[i] = static_cast<char>((i * 7919 + 13) % 251);
  writeFile(garbage, noise);

  // A plain header over an encrypted body.
  const std::string header = dir_ + "/header";
  writeFile(header, std::string("SQLite format 3", 16) + readFile(path_).substr(16));

  for (const std::string& path : {unencrypted, garbage, header}) {
    SCOPED_TRACE(path);
    gmssl_tool::SetDatabasePath(path);
    expectEveryOperationFails(path, statementFailed("file is not a database"));
  }

  // Half an encrypted file: the first page decrypts, the rest is gone.
  gmssl_tool::SetDatabasePath(path_);
  ASSERT_EQ(gmssl_tool::InsertGmsslItem("https://a.example/", 1), kSuccess);
  const std::string truncated = dir_ + "/truncated";
  writeFile(truncated, readFile(path_).substr(0, 4096 + 100));
  gmssl_tool::SetDatabasePath(truncated);
  const std::string before = readFile(truncated);
  for (const auto& [name, operation] : resultOperations()) {
    const Json::Value answer = parse(operation());
    EXPECT_EQ(answer["code"].asString(), "000002") << name;
    EXPECT_FALSE(answer["message"].asString().empty()) << name;
  }
  EXPECT_EQ(readFile(truncated), before);
}

TEST_F(GmsslTool, WithoutKeyNothingIsOpened) {
  gmssl_tool::SetDatabaseKey(std::string());
  expectEveryOperationFails(path_, kNotOpened);

  gmssl_tool::SetDatabasePath(dir_ + "/absent");
  for (const auto& [name, operation] : resultOperations())
    EXPECT_EQ(operation(), kNotOpened) << name;
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/absent"));
}

TEST_F(GmsslTool, FilesThatCannotBeOpenedAnswerNotOpened) {
  gmssl_tool::SetDatabasePath(dir_ + "/no/such/dir/wtpd");
  for (const auto& [name, operation] : resultOperations())
    EXPECT_EQ(operation(), kNotOpened) << name;
  EXPECT_FALSE(gmssl_tool::IsGmsslUrl("https://a.example/"));
  EXPECT_FALSE(gmssl_tool::IsGmRsaUrl("https://a.example/"));
}

TEST_F(GmsslTool, DirectoryWithoutWriteAccess) {
  // The test home is private to root, so the locked directory lives where others can reach it.
  char locked_template[] = "/tmp/store-locked-XXXXXX";
  ASSERT_NE(mkdtemp(locked_template), nullptr);
  const std::string locked = locked_template;
  ASSERT_EQ(gmssl_tool::InsertGmsslItem("https://a.example/", 1), kSuccess);
  std::filesystem::copy_file(path_, locked + "/wtpd");
  chmod((locked + "/wtpd").c_str(), 0444);
  chmod(locked.c_str(), 0555);

  gmssl_tool::SetDatabasePath(locked + "/absent");
  EXPECT_EQ(asUnprivilegedUser([] { return gmssl_tool::GetGmsslList(); }), kNotOpened);

  gmssl_tool::SetDatabasePath(locked + "/wtpd");
  EXPECT_EQ(asUnprivilegedUser([] { return gmssl_tool::GetGmsslList(); }),
            "{\"code\":\"000000\",\"list\":[{\"id\":\"1\",\"is_sm\":\"1\","
            "\"url\":\"https://a.example/\"}]}\n");
  EXPECT_EQ(asUnprivilegedUser([] { return gmssl_tool::InsertGmsslItem("https://b.example/", 1); }),
            statementFailed("attempt to write a readonly database"));

  chmod(locked.c_str(), 0755);
  std::filesystem::remove_all(locked);
}

TEST(GmsslToolPath, DefaultsToWtpdBesideTheExecutable) {
  gmssl_tool::SetDatabasePath(std::string());
  EXPECT_EQ(gmssl_tool::DatabasePath(),
            (std::filesystem::canonical("/proc/self/exe").parent_path() / "wtpd").string());
  gmssl_tool::SetDatabasePath("/some/where/else");
  EXPECT_EQ(gmssl_tool::DatabasePath(), "/some/where/else");
  gmssl_tool::SetDatabasePath(std::string());
}

}  // namespace
