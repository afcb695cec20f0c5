// Makes the site-list database that ships beside `client`: an encrypted SQLite file holding the
// empty table `sm_whitelist`, keyed with the deployment setting `database_key`.
//
//   make_wtpd <deployment.ini> <output>
//
// An output that already opens with the key and holds the table is kept (with its rows), so a
// rebuild never loses a list; any other output is replaced by a new file written beside it and
// renamed into place.
#include <sqlite3.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "base/deployment_settings.h"

namespace {

const char kSchema[] =
    "CREATE TABLE sm_whitelist ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "url TEXT NOT NULL DEFAULT '', "
    "is_sm INTEGER NOT NULL DEFAULT 0, "
    "is_smrsa INTEGER NOT NULL DEFAULT 0, "
    "rank INTEGER NOT NULL DEFAULT 0, "
    "servercert_verifytype INTEGER NOT NULL DEFAULT 3, "
    "is_popup_single_cert INTEGER NOT NULL DEFAULT 0)";

// Runs `sql` on `path` keyed with `key`; `flags` decide whether a missing file may be created.
bool runKeyed(const std::string& path, const std::string& key, int flags, const char* sql,
              std::string* error) {
  sqlite3* db = nullptr;
  int status = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (status == SQLITE_OK)
    status = sqlite3_key(db, key.data(), static_cast<int>(key.size()));
  if (status == SQLITE_OK)
    status = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (status != SQLITE_OK && error)
    *error = db ? sqlite3_errmsg(db) : sqlite3_errstr(status);
  if (sqlite3_close(db) != SQLITE_OK)
    status = SQLITE_ERROR;
  return status == SQLITE_OK;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_wtpd <deployment.ini> <output>\n");
    return 2;
  }
  if (!std::filesystem::is_regular_file(argv[1])) {
    std::fprintf(stderr, "make_wtpd: no settings file %s\n", argv[1]);
    return 1;
  }
  const std::string key = base::files::DeploymentSettings(argv[1]).databaseKey();
  if (key.empty()) {
    std::fprintf(stderr, "make_wtpd: %s has no deployment/database_key\n", argv[1]);
    return 1;
  }

  const std::string output = argv[2];
  if (runKeyed(output, key, SQLITE_OPEN_READONLY, "SELECT count(*) FROM sm_whitelist", nullptr)) {
    // Mark the kept file up to date for the build.
    utimensat(AT_FDCWD, output.c_str(), nullptr, 0);
    return 0;
  }

  const std::string partial = output + ".partial";
  std::remove(partial.c_str());
  std::string error;
  if (!runKeyed(partial, key, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, kSchema, &error)) {
    std::fprintf(stderr, "make_wtpd: cannot make %s: %s\n", partial.c_str(), error.c_str());
    std::remove(partial.c_str());
    return 1;
  }
  if (std::rename(partial.c_str(), output.c_str()) != 0) {
    std::perror("make_wtpd: rename");
    std::remove(partial.c_str());
    return 1;
  }
  return 0;
}
