#ifndef APPLICATIONS_CLIENT_CLIENT_EXECUTABLE_DIRECTORY_H_
#define APPLICATIONS_CLIENT_CLIENT_EXECUTABLE_DIRECTORY_H_

#include <string>

// The directory of the running executable, without a trailing "/", read from the link `exeLink`.
// Empty (with a message on standard error) when the link cannot be read or holds no "/".
std::string GetExecutableParentDirectory(const char* exeLink = "/proc/self/exe");

#endif  // APPLICATIONS_CLIENT_CLIENT_EXECUTABLE_DIRECTORY_H_
