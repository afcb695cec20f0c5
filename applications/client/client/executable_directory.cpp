/*
 * Finds the running program's folder by reading a symbolic link and cutting its last path
 * component.
 */
#include "applications/client/client/executable_directory.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

std::string GetExecutableParentDirectory(const char* exeLink) {
  char buffer[4096];
  // readlink adds no terminating null, so the string is built from the returned length.
  const ssize_t length = readlink(exeLink, buffer, sizeof buffer);
  if (length < 0) {
    std::cerr << "Error reading " << exeLink << ": " << std::strerror(errno) << "\n";
    return {};
  }
  const std::string path(buffer, static_cast<size_t>(length));
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    std::cerr << "Unexpected path format: " << path << "\n";
    return {};
  }
  // "/usr/bin/client" gives "/usr/bin".
  return path.substr(0, slash);
}
