#ifndef APPLICATIONS_CLIENT_CLIENT_PAUSED_DOWNLOAD_H_
#define APPLICATIONS_CLIENT_CLIENT_PAUSED_DOWNLOAD_H_

#include <cstdint>

#include "platform/cef_download_item_callback.h"
#include "platform/cef_ref_ptr.h"

// A download paused on a page's request. Its control is kept so that a later resume request
// acts at once instead of waiting for an update that a paused download never sends.
struct PausedDownload {
  int32_t id = 0;
  CefRefPtr<CefDownloadItemCallback> callback;
};

#endif  // APPLICATIONS_CLIENT_CLIENT_PAUSED_DOWNLOAD_H_
