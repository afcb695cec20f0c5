#ifndef APPLICATIONS_CLIENT_CLIENT_DOWNLOAD_ACTION_H_
#define APPLICATIONS_CLIENT_CLIENT_DOWNLOAD_ACTION_H_

#include <cstdint>
#include <string>

// The state text of a page request, indexed by its action code.
inline const std::string DownloadStateType[] = {"pause", "resume", "cancel"};

// A downloads page's request for a download, applied at the download's next update.
struct DownloadAction {
  // The engine's download id.
  int32_t id = 0;
  // 0 pause, 1 resume, 2 cancel; other codes are dropped unapplied.
  int32_t action = 0;
};

#endif  // APPLICATIONS_CLIENT_CLIENT_DOWNLOAD_ACTION_H_
