#ifndef PLATFORM_CEF_BEFORE_DOWNLOAD_CALLBACK_H_
#define PLATFORM_CEF_BEFORE_DOWNLOAD_CALLBACK_H_

#include "platform/cef_base_ref_counted.h"
#include "platform/cef_string.h"

// Answers the engine's question where a new download goes. Dropping it unanswered cancels.
class CefBeforeDownloadCallback : public virtual CefBaseRefCounted {
 public:
  virtual void Continue(const CefString& download_path, bool show_dialog) = 0;
};

#endif  // PLATFORM_CEF_BEFORE_DOWNLOAD_CALLBACK_H_
