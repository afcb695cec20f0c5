#include "base/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace base {
namespace files {

FileLock::FileLock(const std::string& path) {
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    const int createError = errno;
    // A lock needs no write access: an existing file in a folder the user cannot write serves.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
      problem_ = path + ": " + std::strerror(createError);
      return;
    }
  }
  int result;
  do {
    result = ::flock(fd_, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) {
    state_ = State::kHeld;
  } else if (errno == EWOULDBLOCK) {
    state_ = State::kBusy;
  } else {
    problem_ = path + ": " + std::strerror(errno);
  }
}

FileLock::~FileLock() {
  if (fd_ >= 0)
    ::close(fd_);
}

}  // namespace files
}  // namespace base
