#ifndef PLATFORM_CEF_SSL_STATUS_H_
#define PLATFORM_CEF_SSL_STATUS_H_

#include "platform/cef_base_ref_counted.h"
#include "platform/cef_ref_ptr.h"
#include "platform/cef_types.h"

class CefX509Certificate;

// The security of the connection that delivered a history entry.
class CefSSLStatus : public virtual CefBaseRefCounted {
 public:
  virtual bool IsSecureConnection() = 0;
  // SSL_CONNECTION_VERSION_UNKNOWN when the engine cannot tell.
  virtual cef_ssl_version_t GetSSLVersion() = 0;
  virtual cef_ssl_content_status_t GetContentStatus() = 0;
  // The server's certificate, or null when it is not known.
  virtual CefRefPtr<CefX509Certificate> GetX509Certificate() = 0;
};

#endif  // PLATFORM_CEF_SSL_STATUS_H_
