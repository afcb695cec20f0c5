// The real components are wired: the cipher library encrypts, and the engine loads a real page.
#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <sqlite3.h>

#include "tests/support/local_http_server.h"

namespace {

int execute(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

TEST(Smoke, KeyedDatabaseIsEncrypted) {
  const std::string key = "0123456789abcdefghijklmnopqrstuv";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open("keyed.db", &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_key(db, key.data(), static_cast<int>(key.size())), SQLITE_OK);
  ASSERT_EQ(execute(db, "CREATE TABLE t(v TEXT); INSERT INTO t VALUES('secret');"), SQLITE_OK);
  sqlite3_close(db);

  QFile file("keyed.db");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_FALSE(file.read(16).startsWith("SQLite format 3"));

  ASSERT_EQ(sqlite3_open("keyed.db", &db), SQLITE_OK);
  EXPECT_NE(execute(db, "SELECT * FROM t;"), SQLITE_OK);
  sqlite3_close(db);

  ASSERT_EQ(sqlite3_open("keyed.db", &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_key(db, key.data(), static_cast<int>(key.size())), SQLITE_OK);
  EXPECT_EQ(execute(db, "SELECT * FROM t;"), SQLITE_OK);
  sqlite3_close(db);
}

TEST(Smoke, EngineLoadsLocalPage) {
  test::LocalHttpServer server;
  server.route("/", QByteArray("<html><head><title>smoke page</title></head><body>hi</body></html>"));
  ASSERT_TRUE(server.start());

  QWebEngineProfile profile;
  auto* page = new QWebEnginePage(&profile);
  QSignalSpy finished(page, &QWebEnginePage::loadFinished);
  page->load(server.url("/"));
  ASSERT_TRUE(finished.wait(60000));
  EXPECT_TRUE(finished.first().first().toBool());
  EXPECT_EQ(page->title(), QStringLiteral("smoke page"));
  delete page;
}

}  // namespace
