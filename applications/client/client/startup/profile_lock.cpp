/*
 * Claims the profile with two file locks of the same name, taken in order: first in the settings
 * folder, then in the current working directory. The first busy lock decides the claim. A busy
 * settings lock means the second is never tried. Both locks are kept in members so they last as
 * long as the object.
 */
#include "applications/client/client/startup/profile_lock.h"

#include <filesystem>
#include <iostream>
#include <system_error>

namespace {

constexpr char kLockFile[] = "client.lock";
constexpr char kSocketFile[] = "client.socket";

// Whether `lock` stops another copy; one that cannot be had is said and stops nothing.
bool busy(const base::files::FileLock& lock) {
  if (lock.state() == base::files::FileLock::State::kUnavailable)
    std::cerr << "The profile cannot be locked (" << lock.problem()
              << "); a second start with it is not prevented" << std::endl;
  return lock.state() == base::files::FileLock::State::kBusy;
}

}  // namespace

ProfileLock::ProfileLock(const std::string& configFile)
    : settingsFolder_(std::filesystem::path(configFile).parent_path().string()) {
  std::error_code ignored;
  std::filesystem::create_directories(settingsFolder_, ignored);
  settings_ = std::make_unique<base::files::FileLock>(settingsFolder_ + "/" + kLockFile);
  if (busy(*settings_)) {
    claim_ = Claim::kSettingsInUse;
    return;
  }
  // A relative name, so this lock file lands in the current working directory.
  workingDirectory_ = std::make_unique<base::files::FileLock>(kLockFile);
  if (busy(*workingDirectory_))
    claim_ = Claim::kWorkingDirectoryInUse;
}

std::string ProfileLock::handOverSocket() const { return settingsFolder_ + "/" + kSocketFile; }

bool ProfileLock::holdsSettingsFolder() const {
  return settings_->state() == base::files::FileLock::State::kHeld;
}
