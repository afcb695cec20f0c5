#ifndef APPLICATIONS_CLIENT_CLIENT_SITE_LIST_GMSSL_TOOL_H_
#define APPLICATIONS_CLIENT_CLIENT_SITE_LIST_GMSSL_TOOL_H_

#include <string>

struct sqlite3;

namespace Json {
class Value;
}

// The encrypted list of GM sites (`wtpd`, table `sm_whitelist`). Every operation opens, keys and
// closes the file itself, so nothing is cached between calls. The four list operations answer with
// compact JSON text: `code` "000000" success, "000002" a statement failed (with the database's own
// `message`), "000003" the file could not be opened or keyed, "000004" bad mode or unknown id.
namespace gmssl_tool {

// The database key (the deployment setting `database_key`). While it is empty every operation
// fails as "could not open" and no file is touched.
void SetDatabaseKey(std::string key);

// Where the database lives; empty (the default) means `wtpd` beside the executable.
void SetDatabasePath(std::string path);
std::string DatabasePath();

std::string InsertGmsslItem(const std::string& url, int is_sm);
std::string DeleteGmsslItem(int id);
std::string UpdateGmsslItem(int id, const std::string& url, int is_sm);
std::string GetGmsslList();

// Whether the address matches (as the left side of LIKE) the `url` pattern of a row in GM mode
// 1 or 2, or of a row marked for RSA mode.
bool IsGmsslUrl(const std::string& url);
bool IsGmRsaUrl(const std::string& url);

// Opens and keys the database. `*db` receives the handle even when this fails (possibly null);
// the caller closes it. Returns 0 or the database's status code.
int OpenDeCWTPD(sqlite3** db);

// One line of JSON without white space, members in byte order of their names, non-ASCII text as
// raw UTF-8, and a final line feed.
std::string toPlainString(const Json::Value& value);

}  // namespace gmssl_tool

#endif  // APPLICATIONS_CLIENT_CLIENT_SITE_LIST_GMSSL_TOOL_H_
