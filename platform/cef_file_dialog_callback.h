#ifndef PLATFORM_CEF_FILE_DIALOG_CALLBACK_H_
#define PLATFORM_CEF_FILE_DIALOG_CALLBACK_H_

#include <vector>

#include "platform/cef_base_ref_counted.h"
#include "platform/cef_string.h"

// Answers a page's file chooser. Dropping it unanswered cancels the chooser.
class CefFileDialogCallback : public virtual CefBaseRefCounted {
 public:
  virtual void Continue(const std::vector<CefString>& file_paths) = 0;
  virtual void Cancel() = 0;
};

#endif  // PLATFORM_CEF_FILE_DIALOG_CALLBACK_H_
