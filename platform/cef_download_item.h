#ifndef PLATFORM_CEF_DOWNLOAD_ITEM_H_
#define PLATFORM_CEF_DOWNLOAD_ITEM_H_

#include <cstdint>

#include "platform/cef_base_ref_counted.h"
#include "platform/cef_base_time.h"
#include "platform/cef_string.h"

// Why a download stopped before it completed, in the kinds the program tells the user apart.
enum cef_download_failure_t {
  DOWNLOAD_FAILURE_NONE,
  // The connection failed or closed before the whole file came.
  DOWNLOAD_FAILURE_NETWORK,
  DOWNLOAD_FAILURE_DISK_FULL,
  // The file or its folder may not be written.
  DOWNLOAD_FAILURE_NO_PERMISSION,
  // The server refused or failed to send the file.
  DOWNLOAD_FAILURE_SERVER,
  DOWNLOAD_FAILURE_OTHER,
};

// The state of one download at the moment of the event that carries it.
class CefDownloadItem : public virtual CefBaseRefCounted {
 public:
  virtual bool IsValid() = 0;
  virtual bool IsInProgress() = 0;
  virtual bool IsComplete() = 0;
  // Cancelled on request; a download that failed is not.
  virtual bool IsCanceled() = 0;
  // DOWNLOAD_FAILURE_NONE unless the download stopped for good on a failure.
  virtual cef_download_failure_t GetFailure() = 0;
  // Paused by a request and not resumed since.
  virtual bool IsPaused() = 0;
  // -1 while the size is not known.
  virtual int64_t GetTotalBytes() = 0;
  virtual int64_t GetReceivedBytes() = 0;
  virtual CefBaseTime GetStartTime() = 0;
  virtual CefBaseTime GetEndTime() = 0;
  // Empty until a save path is chosen.
  virtual CefString GetFullPath() = 0;
  virtual uint32_t GetId() = 0;
  virtual CefString GetURL() = 0;
  virtual CefString GetSuggestedFileName() = 0;
};

#endif  // PLATFORM_CEF_DOWNLOAD_ITEM_H_
