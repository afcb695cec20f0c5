/*
 * Decides how a start that lost the profile claim ends. A busy working directory ends it at once
 * with exit code 1. A busy settings folder is handed to the running copy over its socket, waiting
 * up to 30 seconds for an answer. Either way it only writes to the standard streams.
 */
#include "applications/client/client/startup/second_start.h"

#include <filesystem>
#include <iostream>
#include <system_error>

#include "applications/client/client/startup/profile_lock.h"
#include "applications/client/panora/panora.h"

namespace second_start {
namespace {

// A copy that holds the lock but is still starting its engine begins listening within this.
constexpr int kHandOverTimeoutMs = 30000;

}  // namespace

int Run(const ProfileLock& profile) {
  if (profile.claim() == ProfileLock::Claim::kWorkingDirectoryInUse) {
    // If the current directory cannot be read, the message shows an empty path instead of
    // throwing.
    std::error_code unknown;
    std::cerr << "The program is already running with its downloads recorded in "
              << std::filesystem::current_path(unknown).string()
              << "; this start ends and changes nothing." << std::endl;
    return 1;
  }
  const std::string running =
      "The program is already running with this profile (" + profile.settingsFolder() + ")";
  if (HandOverToRunningProgram(profile.handOverSocket().c_str(), kHandOverTimeoutMs)) {
    std::cout << running << "; it has opened a new window." << std::endl;
    return 0;
  }
  std::cerr << running << " but does not answer; this start ends and changes nothing."
            << std::endl;
  return 1;
}

}  // namespace second_start
