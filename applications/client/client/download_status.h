#ifndef APPLICATIONS_CLIENT_CLIENT_DOWNLOAD_STATUS_H_
#define APPLICATIONS_CLIENT_CLIENT_DOWNLOAD_STATUS_H_

#include <cstdint>
#include <string>

// The state text a running download reports to the downloads pages.
struct DownloadStatus {
  int32_t id = 0;
  std::string state;
};

#endif  // APPLICATIONS_CLIENT_CLIENT_DOWNLOAD_STATUS_H_
