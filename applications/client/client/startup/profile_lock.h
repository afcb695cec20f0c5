#ifndef APPLICATIONS_CLIENT_CLIENT_STARTUP_PROFILE_LOCK_H_
#define APPLICATIONS_CLIENT_CLIENT_STARTUP_PROFILE_LOCK_H_

#include <memory>
#include <string>

#include "base/file_lock.h"

// The running program's claim on its profile, which is what two copies would otherwise share: the
// settings folder (config.ini, beside which the lock and the hand-over socket live) and the working
// directory (the download record, the list of running downloads, and through it their partial
// files). Taken at start before anything in either is changed or cleaned up, and held until the
// process ends; the kernel drops it with a killed process.
class ProfileLock {
 public:
  enum class Claim {
    kOwned,                  // this process runs the profile
    kSettingsInUse,          // a running copy has the settings folder: hand the start over to it
    kWorkingDirectoryInUse,  // a copy with other settings records its downloads in this folder
  };

  // The settings folder is the one of `configFile`; it is made when missing. A lock file that can
  // be neither made nor opened is said on standard error and left out of the claim.
  explicit ProfileLock(const std::string& configFile);

  Claim claim() const { return claim_; }
  const std::string& settingsFolder() const { return settingsFolder_; }
  // Where the copy holding the settings folder listens for later starts.
  std::string handOverSocket() const;
  // Whether this process holds the settings folder's lock, and so may serve that socket.
  bool holdsSettingsFolder() const;

 private:
  std::string settingsFolder_;
  std::unique_ptr<base::files::FileLock> settings_;
  std::unique_ptr<base::files::FileLock> workingDirectory_;
  Claim claim_ = Claim::kOwned;
};

#endif  // APPLICATIONS_CLIENT_CLIENT_STARTUP_PROFILE_LOCK_H_
