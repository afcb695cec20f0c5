#ifndef BASE_FILE_UTIL_H_
#define BASE_FILE_UTIL_H_

#include <string>

namespace base {
namespace utils {

// The per-user configuration directory: HOME followed by "/.config", neither created nor normalised.
// Without HOME the home directory comes from the password database.
std::string GetAppDataDirector();

// The user's settings file, config.ini in the directory "client" of the configuration directory:
// XDG_CONFIG_HOME when that is an absolute path, else GetAppDataDirector(). The one rule for the
// program's start and its windows.
std::string ConfigFilePath();

// The directory of the running executable, read from the link `exeLink`, without a trailing "/"
// ("" for a program in "/"). When the link cannot be read or holds no "/", one line on standard
// error says so and the result is empty.
std::string GetExecutableParentDirectory(const char* exeLink = "/proc/self/exe");

// The file `name` beside the running executable. When the executable's directory cannot be found,
// `name` itself, so the file is looked for in the working directory (after the line above).
std::string PathBesideExecutable(const std::string& name, const char* exeLink = "/proc/self/exe");

}  // namespace utils
}  // namespace base

#endif  // BASE_FILE_UTIL_H_
