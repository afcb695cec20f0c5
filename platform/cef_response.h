#ifndef PLATFORM_CEF_RESPONSE_H_
#define PLATFORM_CEF_RESPONSE_H_

#include "platform/cef_base_ref_counted.h"
#include "platform/cef_string.h"

// The response to a resource request.
class CefResponse : public virtual CefBaseRefCounted {
 public:
  virtual int GetStatus() = 0;
  virtual CefString GetStatusText() = 0;
  virtual CefString GetMimeType() = 0;
};

#endif  // PLATFORM_CEF_RESPONSE_H_
