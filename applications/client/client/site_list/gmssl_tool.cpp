/*
 * Keeps a list of site URL patterns with mode values in the SQLite table sm_whitelist, opened with
 * a key through sqlite3_key, and serves it as JSON text. Each operation opens its own connection
 * through OpenDeCWTPD. That needs the key set by SetDatabaseKey, and the path from SetDatabasePath
 * or the default beside the executable. Connections and statements are closed by their unique_ptr
 * owners on every return path. Changes go through change(), which can first check that the row
 * exists. The list and URL lookups read rows directly, and all JSON is written by the local
 * writer: no spaces, members in name order and a final newline.
 */
#include "applications/client/client/site_list/gmssl_tool.h"

#include <json/json.h>
#include <sqlite3.h>

#include "base/file_util.h"

#include <cstdio>
#include <iostream>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace gmssl_tool {
namespace {

const char kSuccess[] = "000000";
const char kStatementFailed[] = "000002";
const char kNotOpened[] = "000003";
const char kBadRequest[] = "000004";

const char kNotOpenedMessage[] = "未找到配置文件！";
const char kBadModeMessage[] = "Param is_sm is out of range!";
const char kNoItemMessage[] = "Not Found Item!";

using Connection = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;
using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

std::string& databaseKey() {
  static std::string key;
  return key;
}

std::string& databasePath() {
  static std::string path;
  return path;
}

std::string result(const char* code) {
  Json::Value value(Json::objectValue);
  value["code"] = code;
  return toPlainString(value);
}

std::string failure(const char* code, const std::string& message) {
  Json::Value value(Json::objectValue);
  value["code"] = code;
  value["message"] = message;
  return toPlainString(value);
}

// One line on standard error the first time the list cannot be used (a missing or damaged file,
// a wrong or missing key); the page shows each failure itself.
void reportUnusable(const std::string& reason) {
  // A process-wide flag, so only the first failure of any kind is written out and later ones stay
  // silent.
  static bool reported = false;
  if (reported) return;
  reported = true;
  std::cerr << DatabasePath() << ": " << reason
            << ": the GM site list cannot be shown or changed.\n";
}

std::string statementFailure(sqlite3* db) {
  // Nothing runs on the connection between the two sqlite3_errmsg calls, so both read the same
  // message.
  reportUnusable(sqlite3_errmsg(db));
  return failure(kStatementFailed, sqlite3_errmsg(db));
}

bool validMode(int is_sm) {
  // Only 0, 1 and 2 are accepted. For example, -1 or 3 gets kBadRequest before the database is
  // opened.
  return is_sm >= 0 && is_sm <= 2;
}

Connection openDatabase() {
  sqlite3* db = nullptr;
  const int status = OpenDeCWTPD(&db);
  // The handle is wrapped before the status is checked, because sqlite3_open can hand back a
  // connection even on failure, and that connection still has to be closed.
  Connection connection(db, &sqlite3_close);
  if (status != SQLITE_OK) {
    // An empty key makes OpenDeCWTPD return SQLITE_MISUSE, so the report names the missing key
    // instead of the generic status text.
    reportUnusable(databaseKey().empty() ? "no database key is configured"
                                         : sqlite3_errstr(status));
    connection.reset();
  }
  return connection;
}

Statement prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  // The status is not checked here. On failure the statement stays null, and callers test for
  // that.
  sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  return Statement(statement, &sqlite3_finalize);
}

// The 64-bit form refuses text above the database's length limit instead of truncating it.
bool bindText(sqlite3_stmt* statement, int index, const std::string& text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string may go away before the statement
  // is stepped.
  return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT,
                             SQLITE_UTF8) == SQLITE_OK;
}

std::string columnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  if (!text)
    return std::string();
  // Passing the byte count keeps text that holds zero bytes. A NULL column gives an empty string.
  return std::string(text, sqlite3_column_bytes(statement, column));
}

enum class Lookup { kFound, kMissing, kFailed };

// Lets an update or delete of an absent id report kNoItemMessage, instead of succeeding while
// changing no row.
Lookup findItem(sqlite3* db, int id) {
  Statement statement = prepare(db, "SELECT id FROM sm_whitelist WHERE id = ?1");
  if (!statement || sqlite3_bind_int(statement.get(), 1, id) != SQLITE_OK)
    return Lookup::kFailed;
  switch (sqlite3_step(statement.get())) {
    case SQLITE_ROW:
      return Lookup::kFound;
    case SQLITE_DONE:
      return Lookup::kMissing;
    default:
      return Lookup::kFailed;
  }
}

// Runs one changing statement; with `existing_id`, only after checking that the row exists.
std::string change(const char* sql, const std::function<bool(sqlite3_stmt*)>& bind,
                   std::optional<int> existing_id = std::nullopt) {
  Connection db = openDatabase();
  if (!db)
    return failure(kNotOpened, kNotOpenedMessage);
  if (existing_id) {
    const Lookup lookup = findItem(db.get(), *existing_id);
    if (lookup == Lookup::kMissing)
      return failure(kBadRequest, kNoItemMessage);
    if (lookup == Lookup::kFailed)
      return statementFailure(db.get());
  }
  Statement statement = prepare(db.get(), sql);
  // A null statement, a failed bind, or any step result other than SQLITE_DONE is reported with
  // the connection's current error message.
  const bool done =
      statement && bind(statement.get()) && sqlite3_step(statement.get()) == SQLITE_DONE;
  return done ? result(kSuccess) : statementFailure(db.get());
}

bool matches(const char* sql, const std::string& url) {
  Connection db = openDatabase();
  if (!db)
    return false;
  Statement statement = prepare(db.get(), sql);
  // Only tells whether at least one row matches; the callers' ORDER BY does not change the answer.
  return statement && bindText(statement.get(), 1, url) &&
         sqlite3_step(statement.get()) == SQLITE_ROW;
}

void appendQuoted(const std::string& text, std::string& out) {
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[7];
          std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned char>(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void appendValue(const Json::Value& value, std::string& out) {
  switch (value.type()) {
    case Json::nullValue:
      out += "null";
      break;
    case Json::intValue:
      // The largest integer forms keep every digit of 64-bit values.
      out += Json::valueToString(value.asLargestInt());
      break;
    case Json::uintValue:
      out += Json::valueToString(value.asLargestUInt());
      break;
    case Json::realValue:
      out += Json::valueToString(value.asDouble());
      break;
    case Json::booleanValue:
      out += value.asBool() ? "true" : "false";
      break;
    case Json::stringValue: {
      const char* begin = nullptr;
      const char* end = nullptr;
      // Reading the string as a begin/end range copies it whole, even when it holds zero bytes.
      value.getString(&begin, &end);
      appendQuoted(std::string(begin, end), out);
      break;
    }
    case Json::arrayValue:
      out += '[';
      for (Json::ArrayIndex i = 0; i < value.size(); ++i) {
        if (i > 0)
          out += ',';
        appendValue(value[i], out);
      }
      out += ']';
      break;
    case Json::objectValue: {
      // The library keeps members in byte order of their names, the order this text promises.
      out += '{';
      for (auto member = value.begin(); member != value.end(); ++member) {
        if (member != value.begin())
          out += ',';
        appendQuoted(member.name(), out);
        out += ':';
        appendValue(*member, out);
      }
      out += '}';
      break;
    }
  }
}

}  // namespace

void SetDatabaseKey(std::string key) {
  databaseKey() = std::move(key);
}

void SetDatabasePath(std::string path) {
  databasePath() = std::move(path);
}

std::string DatabasePath() {
  if (!databasePath().empty())
    return databasePath();
  // With no path set, the file "wtpd" beside the executable is used.
  return base::utils::PathBesideExecutable("wtpd");
}

int OpenDeCWTPD(sqlite3** db) {
  *db = nullptr;
  const std::string& key = databaseKey();
  // Without a key the file would be read or created unencrypted.
  if (key.empty())
    return SQLITE_MISUSE;
  const int status = sqlite3_open(DatabasePath().c_str(), db);
  if (status != SQLITE_OK)
    return status;
  // The status of sqlite3_key becomes the open status. The handle stays in *db even when keying
  // fails, so the caller can close it.
  return sqlite3_key(*db, key.data(), static_cast<int>(key.size()));
}

std::string InsertGmsslItem(const std::string& url, int is_sm) {
  if (!validMode(is_sm))
    return failure(kBadRequest, kBadModeMessage);
  // New rows get fixed values in the other columns: is_smrsa 0, rank 0, servercert_verifytype 3
  // and is_popup_single_cert 0.
  return change(
      "INSERT INTO sm_whitelist (url, is_sm, is_smrsa, rank, servercert_verifytype, "
      "is_popup_single_cert) VALUES (?1, ?2, 0, 0, 3, 0)",
      [&](sqlite3_stmt* statement) {
        return bindText(statement, 1, url) && sqlite3_bind_int(statement, 2, is_sm) == SQLITE_OK;
      });
}

std::string DeleteGmsslItem(int id) {
  return change(
      "DELETE FROM sm_whitelist WHERE id = ?1",
      [&](sqlite3_stmt* statement) { return sqlite3_bind_int(statement, 1, id) == SQLITE_OK; },
      id);
}

std::string UpdateGmsslItem(int id, const std::string& url, int is_sm) {
  if (!validMode(is_sm))
    return failure(kBadRequest, kBadModeMessage);
  // The mode is checked before the row lookup. A bad mode therefore wins over a missing id and
  // never opens the database.
  return change(
      "UPDATE sm_whitelist SET is_sm = ?1, url = ?2 WHERE id = ?3",
      [&](sqlite3_stmt* statement) {
        return sqlite3_bind_int(statement, 1, is_sm) == SQLITE_OK &&
               bindText(statement, 2, url) && sqlite3_bind_int(statement, 3, id) == SQLITE_OK;
      },
      id);
}

std::string GetGmsslList() {
  Connection db = openDatabase();
  if (!db)
    return failure(kNotOpened, kNotOpenedMessage);
  Statement statement = prepare(db.get(), "SELECT id, url, is_sm FROM sm_whitelist");
  if (!statement)
    return statementFailure(db.get());
  Json::Value list(Json::arrayValue);
  int status;
  while ((status = sqlite3_step(statement.get())) == SQLITE_ROW) {
    Json::Value item(Json::objectValue);
    // All three columns are read as text, so a row reaches the page as strings, for example
    // {"id":"5","is_sm":"1","url":"..."}.
    item["id"] = columnText(statement.get(), 0);
    item["url"] = columnText(statement.get(), 1);
    item["is_sm"] = columnText(statement.get(), 2);
    list.append(item);
  }
  // An error partway through discards the rows already read, and only the failure is returned.
  if (status != SQLITE_DONE)
    return statementFailure(db.get());
  Json::Value value(Json::objectValue);
  value["code"] = kSuccess;
  value["list"] = list;
  return toPlainString(value);
}

bool IsGmsslUrl(const std::string& url) {
  // The stored url is the LIKE pattern and the given url is the text matched against it, so stored
  // entries may use % and _. Rows with mode 1 or 2 count; mode 0 never matches.
  return matches(
      "SELECT id FROM sm_whitelist WHERE (is_sm = 1 OR is_sm = 2) AND ?1 LIKE url "
      "ORDER BY rank DESC, length(url) DESC",
      url);
}

bool IsGmRsaUrl(const std::string& url) {
  // Only rows whose is_smrsa is 1 count. Rows added by InsertGmsslItem start with 0 there.
  return matches(
      "SELECT id FROM sm_whitelist WHERE is_smrsa = 1 AND ?1 LIKE url "
      "ORDER BY rank DESC, length(url) DESC",
      url);
}

std::string toPlainString(const Json::Value& value) {
  std::string out;
  appendValue(value, out);
  // Every text ends in one newline, after the closing brace for objects.
  out += '\n';
  return out;
}

}  // namespace gmssl_tool
