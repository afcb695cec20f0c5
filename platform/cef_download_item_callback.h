#ifndef PLATFORM_CEF_DOWNLOAD_ITEM_CALLBACK_H_
#define PLATFORM_CEF_DOWNLOAD_ITEM_CALLBACK_H_

#include "platform/cef_base_ref_counted.h"

// Controls a running download; it stays usable for as long as it is held.
class CefDownloadItemCallback : public virtual CefBaseRefCounted {
 public:
  virtual void Cancel() = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
};

#endif  // PLATFORM_CEF_DOWNLOAD_ITEM_CALLBACK_H_
