#ifndef BASE_FILE_LOCK_H_
#define BASE_FILE_LOCK_H_

#include <string>

namespace base {
namespace files {

// An exclusive lock on a file, tried once and never waited for. The kernel drops it when the
// process ends, however it ends, so a killed holder never leaves it behind; helper processes
// started later do not inherit it.
class FileLock {
 public:
  enum class State {
    kHeld,         // this object holds it
    kBusy,         // another process holds it
    kUnavailable,  // the file could neither be made nor opened: `problem()` says why
  };

  // Tries to lock `path`, creating the file when it is missing.
  explicit FileLock(const std::string& path);
  ~FileLock();

  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  State state() const { return state_; }
  const std::string& problem() const { return problem_; }

 private:
  int fd_ = -1;
  State state_ = State::kUnavailable;
  std::string problem_;
};

}  // namespace files
}  // namespace base

#endif  // BASE_FILE_LOCK_H_
