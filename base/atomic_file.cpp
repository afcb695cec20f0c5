/*
 * Saves whole files by writing to a uniquely named sibling, flushing it and renaming it over the
 * target, and clears siblings left by saves that stopped midway. saveTarget resolves symbolic
 * links first, so both the save and the cleanup act in the directory of the file actually
 * replaced. temporaryName and RemoveInterruptedSaves must agree on the name shape: the target's
 * name followed by kTemporarySuffixLength characters.
 */
#include "base/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>

namespace base {
namespace files {

namespace {

constexpr char kNameLetters[] =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// A name for a temporary file beside `path` that no other save of this or another process picks
// at the same moment.
std::string temporaryName(const std::string& path) {
  // The counter separates calls within the same clock tick of one process; the pid term separates
  // processes.
  static std::atomic<unsigned> counter{0};
  unsigned long long seed =
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) *
          1000003ULL +
      static_cast<unsigned long long>(getpid()) * 7919ULL + counter++;
  std::string name = path + ".";
  // Starts at 1 because the dot counts toward kTemporarySuffixLength, leaving six characters drawn
  // from the 62 in kNameLetters.
  for (int i = 1; i < kTemporarySuffixLength; ++i) {
    name += kNameLetters[seed % (sizeof(kNameLetters) - 1)];
    seed = seed / (sizeof(kNameLetters) - 1) + seed * 2654435761ULL;
  }
  return name;
}

bool writeAll(int fd, const std::string& content) {
  const char* data = content.data();
  size_t left = content.size();
  // Short writes advance the pointer and continue; an interrupted call is retried, and any other
  // error fails.
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  return true;
}

// "a.txt" gives ".", "/a" gives "/", "/x/a" gives "/x".
std::string directoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a save of `path` replaces: symbolic links followed, so a link stays a link and its
// target, existing or not yet, gets the bytes. A chain too long is left to fail where it ends.
std::string saveTarget(const std::string& path) {
  constexpr int kMostLinks = 40;
  std::string target = path;
  for (int hop = 0; hop < kMostLinks; ++hop) {
    char link[PATH_MAX];
    const ssize_t length = ::readlink(target.c_str(), link, sizeof(link));
    // A failing readlink means a regular or missing file, which is then the target itself. A
    // result that fills the buffer may be truncated, so it is not followed.
    if (length <= 0 || static_cast<size_t>(length) == sizeof(link))
      return target;
    const std::string next(link, static_cast<size_t>(length));
    // A relative link is resolved against the directory holding the link, not the working
    // directory.
    target = next[0] == '/' ? next : directoryOf(target) + "/" + next;
  }
  return target;
}

}  // namespace

bool WriteFileAtomically(const std::string& requestedPath, const std::string& content,
                         std::string* problem, std::string* reason) {
  const std::string path = saveTarget(requestedPath);
  std::string failedStep;
  int error = 0;
  // Keeps only the first failure and its errno, so later steps such as close cannot replace the
  // reason.
  const auto note = [&](const std::string& step) {
    if (failedStep.empty()) {
      failedStep = step;
      error = errno;
    }
  };
  struct stat target {};
  const bool exists = ::stat(path.c_str(), &target) == 0;
  std::string temporary;
  int fd = -1;
  // Created with the usual mode, so the process's mask applies as to any new file.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = temporaryName(path);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // O_EXCL makes a clash with an existing name fail with EEXIST, which just tries another name,
    // up to 100 times; any other error ends the search.
    if (fd < 0 && errno != EEXIST)
      break;
  }
  if (fd < 0) {
    note("cannot create a temporary file in " + directoryOf(path) + " to save ");
  } else {
    // Masking with 07777 copies the permission, setuid, setgid and sticky bits but not the file
    // type.
    if (exists && ::fchmod(fd, target.st_mode & 07777) != 0)
      note("cannot keep the permissions of ");
    // After an earlier failure nothing is written and the rename is skipped, but the descriptor is
    // still closed and the temporary file unlinked.
    if (failedStep.empty() && (!writeAll(fd, content) || ::fsync(fd) != 0))
      note("cannot write ");
    if (::close(fd) != 0)
      note("cannot write ");
    if (failedStep.empty() && ::rename(temporary.c_str(), path.c_str()) != 0)
      note("cannot replace ");
    if (failedStep.empty())
      return true;
    ::unlink(temporary.c_str());
  }
  const std::string why = std::strerror(error);
  if (problem)
    *problem = failedStep + path + ": " + why;
  if (reason)
    *reason = why;
  return false;
}

void RemoveInterruptedSaves(const std::string& savedPath) {
  const std::string path = saveTarget(savedPath);
  const std::string folder = directoryOf(path);
  const size_t slash = path.rfind('/');
  const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".";
  // e.g. "/x/a.conf" gives the prefix "a.conf." and matching names of 13 characters.
  const size_t length = prefix.size() + kTemporarySuffixLength - 1;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir)
    return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() != length || name.compare(0, prefix.size(), prefix) != 0)
      continue;
    const bool temporary =
        std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                    [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
    if (temporary)
      ::unlink((folder + "/" + name).c_str());
  }
  ::closedir(dir);
}

}  // namespace files
}  // namespace base
