#ifndef PLATFORM_CEF_V8_HANDLER_H_
#define PLATFORM_CEF_V8_HANDLER_H_

#include "platform/cef_base_ref_counted.h"
#include "platform/cef_ref_ptr.h"
#include "platform/cef_string.h"
#include "platform/cef_v8_value.h"

// Serves the native functions an extension declares. Implemented by the program.
class CefV8Handler : public virtual CefBaseRefCounted {
 public:
  // Returns true when it took the call; `retval` is then the function's result and a non-empty
  // `exception` is thrown in the page.
  virtual bool Execute(const CefString& name, CefRefPtr<CefV8Value> object,
                       const CefV8ValueList& arguments, CefRefPtr<CefV8Value>& retval,
                       CefString& exception) = 0;
};

#endif  // PLATFORM_CEF_V8_HANDLER_H_
