#ifndef PLATFORM_CEF_NAVIGATION_ENTRY_H_
#define PLATFORM_CEF_NAVIGATION_ENTRY_H_

#include "platform/cef_base_ref_counted.h"
#include "platform/cef_ref_ptr.h"
#include "platform/cef_string.h"

class CefSSLStatus;

// One entry of a page's history.
class CefNavigationEntry : public virtual CefBaseRefCounted {
 public:
  virtual CefString GetURL() = 0;
  // The connection's security, or null for an address that is not https.
  virtual CefRefPtr<CefSSLStatus> GetSSLStatus() = 0;
};

#endif  // PLATFORM_CEF_NAVIGATION_ENTRY_H_
