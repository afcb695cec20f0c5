#include "base/file_util.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace base {
namespace utils {

namespace {

// The user's home from the password database; empty when the user has no entry there.
std::string passwordDatabaseHome() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !found->pw_dir)
    return std::string();
  return found->pw_dir;
}

}  // namespace

std::string GetAppDataDirector() {
  const char* home = std::getenv("HOME");
  return (home ? std::string(home) : passwordDatabaseHome()) + "/.config";
}

}  // namespace utils
}  // namespace base
