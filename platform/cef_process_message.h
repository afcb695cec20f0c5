#ifndef PLATFORM_CEF_PROCESS_MESSAGE_H_
#define PLATFORM_CEF_PROCESS_MESSAGE_H_

#include "platform/cef_base_ref_counted.h"
#include "platform/cef_ref_ptr.h"
#include "platform/cef_string.h"
#include "platform/vesk_export.h"

class CefListValue;

// A named message with arguments, sent between the browser side and the page side.
class VESK_EXPORT CefProcessMessage : public virtual CefBaseRefCounted {
 public:
  static CefRefPtr<CefProcessMessage> Create(const CefString& name);

  virtual bool IsValid() = 0;
  virtual CefString GetName() = 0;
  virtual CefRefPtr<CefListValue> GetArgumentList() = 0;
};

#endif  // PLATFORM_CEF_PROCESS_MESSAGE_H_
