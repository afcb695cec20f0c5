// Scratch files of a fuzz target.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fuzz {

// One directory per process, on tmpfs where there is one (the code under test syncs every file it
// writes), removed at exit. The path is never freed, so the exit handler can still read it.
inline const std::string& scratchDir(const char* target) {
  static std::string* dir = nullptr;
  if (!dir) {
    dir = new std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
    *dir += std::string("/") + target + "-XXXXXX";
    if (!mkdtemp(&(*dir)[0]))
      std::abort();
    std::atexit([] { std::filesystem::remove_all(*dir); });
  }
  return *dir;
}

inline std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace fuzz
