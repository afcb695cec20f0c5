#ifndef APPLICATIONS_CLIENT_CLIENT_DOWNLOADS_RUNNING_DOWNLOAD_H_
#define APPLICATIONS_CLIENT_CLIENT_DOWNLOADS_RUNNING_DOWNLOAD_H_

#include <cstdint>
#include <string>

#include "platform/cef_download_item.h"
#include "platform/cef_ref_ptr.h"

// A download from the moment a save name is proposed for it until it ends: the name it was
// offered (then the name it saves under), which later proposals must not offer again, and its
// latest update, which a downloads page opened meanwhile is shown.
struct RunningDownload {
  int32_t id = 0;
  std::string fileName;
  CefRefPtr<CefDownloadItem> latest;
};

#endif  // APPLICATIONS_CLIENT_CLIENT_DOWNLOADS_RUNNING_DOWNLOAD_H_
