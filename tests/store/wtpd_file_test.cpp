/*
 * Checks the encrypted wtpd database from two sides: the file the build ships and the maker
 * program at MAKE_WTPD_PATH. A file counts as encrypted when its first 16 bytes differ from
 * SQLite's plain header and an open without the key, or with another key, returns SQLITE_NOTADB.
 * The store tests work on StoreFixture's copy through gmssl_tool. The maker tests write their own
 * deployment.ini into the test directory, then check which key the new file uses, that a usable
 * file is kept, that a file under another key or a damaged file is remade, and that settings
 * without a key are refused.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "applications/client/client/site_list/gmssl_tool.h"
#include "tests/store/store_fixture.h"
#include "tests/support/test_environment.h"

namespace {

// Sixteen bytes, the literal's 15 characters plus its terminating NUL, which is the whole header
// of an unencrypted SQLite file.
const std::string kPlainHeader("SQLite format 3", 16);

class WtpdFile : public StoreFixture {
 protected:
  // Runs the build's database maker; returns its exit status.
  int makeWtpd(const std::string& settings, const std::string& output) {
    // Both paths are single-quoted for the shell, and the maker's stderr is discarded so expected
    // failures stay quiet.
    const std::string command = std::string("'") + MAKE_WTPD_PATH + "' '" + settings + "' '" +
                                output + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    // A maker killed by a signal yields -1, which can never equal a success status of 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The database_key line is left out for an empty key, which gives the keyless settings used by
  // MakerRefusesSettingsWithoutAKey.
  std::string settingsWithKey(const std::string& key) {
    const std::string settings = dir_ + "/deployment.ini";
    writeFile(settings, "; test settings\n[deployment]\narchive_password=x\n" +
                            (key.empty() ? std::string() : "database_key=" + key + "\n"));
    return settings;
  }
};

TEST_F(WtpdFile, BuildMadeDatabaseIsEncryptedAndHoldsTheTable) {
  const std::string shipped = (test::outDir() + "/wtpd").toStdString();
  EXPECT_NE(readFile(shipped).substr(0, 16), kPlainHeader);
  std::string error;
  // The shipped file itself, opened without any key, must not read as a database.
  EXPECT_EQ(runSql(shipped, std::string(), "SELECT * FROM sqlite_master", nullptr, &error),
            SQLITE_NOTADB)
      << error;

  // The fixture's copy of the shipped file, opened with the deployment key.
  EXPECT_EQ(query("SELECT name, type, pk FROM pragma_table_info('sm_whitelist')"),
            (Rows{{"id", "INTEGER", "1"},
                  {"url", "TEXT", "0"},
                  {"is_sm", "INTEGER", "0"},
                  {"is_smrsa", "INTEGER", "0"},
                  {"rank", "INTEGER", "0"},
                  {"servercert_verifytype", "INTEGER", "0"},
                  {"is_popup_single_cert", "INTEGER", "0"}}));
}

TEST_F(WtpdFile, StoredRowsCannotBeReadWithoutTheKey) {
  // The row is written through the store, so it is encrypted with the key SetUp gave gmssl_tool.
  ASSERT_EQ(gmssl_tool::InsertGmsslItem("https://needle.example/", 1), "{\"code\":\"000000\"}\n");
  const std::string bytes = readFile(path_);
  EXPECT_NE(bytes.substr(0, 16), kPlainHeader);
  // The URL's text must not appear anywhere in the raw file bytes.
  EXPECT_EQ(bytes.find("needle"), std::string::npos);
  EXPECT_EQ(runSql(path_, std::string(), "SELECT url FROM sm_whitelist"), SQLITE_NOTADB);
  // A key of the right shape but the wrong value fails the same way as no key.
  EXPECT_EQ(runSql(path_, "Zz9Yy8Xx7Ww6Vv5Uu4Tt3Ss2Rr1Qq0Pp", "SELECT url FROM sm_whitelist"),
            SQLITE_NOTADB);
  EXPECT_EQ(query("SELECT url FROM sm_whitelist"), (Rows{{"https://needle.example/"}}));
}

TEST_F(WtpdFile, MakerKeysANewFileWithTheSettingsKey) {
  const std::string key = "Ab1Cd2Ef3Gh4Ij5Kl6Mn7Op8Qr9St0Uv";
  const std::string output = dir_ + "/made";
  ASSERT_EQ(makeWtpd(settingsWithKey(key), output), 0);
  EXPECT_NE(readFile(output).substr(0, 16), kPlainHeader);
  // The fixture's deployment key must not open a file made from other settings.
  EXPECT_EQ(runSql(output, key_, "SELECT count(*) FROM sm_whitelist"), SQLITE_NOTADB);
  Rows rows;
  EXPECT_EQ(runSql(output, key, "SELECT count(*) FROM sm_whitelist", &rows), SQLITE_OK);
  EXPECT_EQ(rows, (Rows{{"0"}}));
  // After a successful run, no ".partial" file is left beside the output.
  EXPECT_FALSE(std::filesystem::exists(output + ".partial"));
}

TEST_F(WtpdFile, MakerKeepsAUsableFileAndReplacesAnyOther) {
  const std::string key = "Ab1Cd2Ef3Gh4Ij5Kl6Mn7Op8Qr9St0Uv";
  const std::string settings = settingsWithKey(key);
  const std::string output = dir_ + "/made";
  ASSERT_EQ(makeWtpd(settings, output), 0);
  // A marker row shows whether the second run kept the existing file or made a new one.
  ASSERT_EQ(runSql(output, key, "INSERT INTO sm_whitelist (url) VALUES ('https://kept.example/')"),
            SQLITE_OK);

  ASSERT_EQ(makeWtpd(settings, output), 0);
  Rows rows;
  EXPECT_EQ(runSql(output, key, "SELECT url FROM sm_whitelist", &rows), SQLITE_OK);
  EXPECT_EQ(rows, (Rows{{"https://kept.example/"}}));

  // A file under another key (the setting changed) and a damaged file are both made anew.
  ASSERT_EQ(makeWtpd(settingsWithKey("Zz9Yy8Xx7Ww6Vv5Uu4Tt3Ss2Rr1Qq0Pp"), output), 0);
  // The file is now keyed with the other key, so the next run under `key` cannot use it.
  const std::string under_old_key = readFile(output);
  ASSERT_EQ(makeWtpd(settingsWithKey(key), output), 0);
  // Different bytes show the file was made anew rather than kept.
  EXPECT_NE(readFile(output), under_old_key);
  EXPECT_EQ(runSql(output, key, "SELECT count(*) FROM sm_whitelist"), SQLITE_OK);

  // Five thousand 'x' bytes are not a database under any key; the maker must replace them with an
  // empty table.
  writeFile(output, std::string(5000, 'x'));
  ASSERT_EQ(makeWtpd(settings, output), 0);
  rows.clear();
  EXPECT_EQ(runSql(output, key, "SELECT count(*) FROM sm_whitelist", &rows), SQLITE_OK);
  EXPECT_EQ(rows, (Rows{{"0"}}));
}

TEST_F(WtpdFile, MakerRefusesSettingsWithoutAKey) {
  const std::string output = dir_ + "/made";
  EXPECT_NE(makeWtpd(settingsWithKey(std::string()), output), 0);
  EXPECT_NE(makeWtpd(dir_ + "/no-such.ini", output), 0);
  // Neither failing run may leave an output file behind.
  EXPECT_FALSE(std::filesystem::exists(output));
}

}  // namespace
