#ifndef APPLICATIONS_CLIENT_CLIENT_STARTUP_SECOND_START_H_
#define APPLICATIONS_CLIENT_CLIENT_STARTUP_SECOND_START_H_

class ProfileLock;

namespace second_start {

// What a start does when another copy holds its profile: asks that copy for a window, or says why
// it cannot, and changes nothing of the profile. Returns the exit code: 0 once the running copy
// has opened the window, else 1.
int Run(const ProfileLock& profile);

}  // namespace second_start

#endif  // APPLICATIONS_CLIENT_CLIENT_STARTUP_SECOND_START_H_
