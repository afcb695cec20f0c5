/*
 * Finds per-user and per-executable locations. Configuration paths come from XDG_CONFIG_HOME or
 * HOME, with the password database as the last resort. Executable-relative paths resolve a link
 * such as /proc/self/exe and cut it at its last slash, through one helper shared by both public
 * functions.
 */
#include "base/file_util.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <vector>

namespace base {
namespace utils {

namespace {

// The user's home from the password database; empty when the user has no entry there.
std::string passwordDatabaseHome() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf returns -1 when the limit is indeterminate, and then a 16384-byte buffer is used.
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !found->pw_dir)
    return std::string();
  return found->pw_dir;
}

// The executable's directory; false, with the line on standard error, when it cannot be found.
bool findExecutableDirectory(const char* exeLink, std::string* directory) {
  char buffer[4096];
  // readlink appends no terminating zero, so the path is built from the returned length.
  const ssize_t length = readlink(exeLink, buffer, sizeof buffer);
  if (length < 0) {
    std::cerr << "Error reading " << exeLink << ": " << std::strerror(errno) << "\n";
    return false;
  }
  const std::string path(buffer, static_cast<size_t>(length));
  // Example: "/opt/app/bin/client" gives "/opt/app/bin", and "/client" gives slash 0 and an empty
  // directory.
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    std::cerr << "Unexpected path format: " << path << "\n";
    return false;
  }
  *directory = path.substr(0, slash);
  return true;
}

}  // namespace

std::string GetExecutableParentDirectory(const char* exeLink) {
  std::string directory;
  findExecutableDirectory(exeLink, &directory);
  return directory;
}

std::string PathBesideExecutable(const std::string& name, const char* exeLink) {
  std::string directory;
  return findExecutableDirectory(exeLink, &directory) ? directory + "/" + name : name;
}

std::string ConfigFilePath() {
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  // An unset, empty or relative XDG_CONFIG_HOME falls back to the HOME-based directory.
  const std::string directory =
      configHome && configHome[0] == '/' ? std::string(configHome) : GetAppDataDirector();
  return directory + "/client/config.ini";
}

std::string GetAppDataDirector() {
  const char* home = std::getenv("HOME");
  // A HOME that is set but empty gives "/.config". Only an unset HOME consults the password
  // database, and a failed lookup there also gives "/.config".
  return (home ? std::string(home) : passwordDatabaseHome()) + "/.config";
}

}  // namespace utils
}  // namespace base
