#ifndef BASE_FILE_UTIL_H_
#define BASE_FILE_UTIL_H_

#include <string>

namespace base {
namespace utils {

// The per-user configuration directory: HOME followed by "/.config", neither created nor normalised.
// Without HOME the home directory comes from the password database.
std::string GetAppDataDirector();

}  // namespace utils
}  // namespace base

#endif  // BASE_FILE_UTIL_H_
