#ifndef PLATFORM_CEF_JS_DIALOG_CALLBACK_H_
#define PLATFORM_CEF_JS_DIALOG_CALLBACK_H_

#include "platform/cef_base_ref_counted.h"
#include "platform/cef_string.h"

// Answers a page's alert, confirm or prompt.
class CefJSDialogCallback : public virtual CefBaseRefCounted {
 public:
  virtual void Continue(bool success, const CefString& user_input) = 0;
};

#endif  // PLATFORM_CEF_JS_DIALOG_CALLBACK_H_
