#ifndef PLATFORM_QTWEBENGINE_CERTIFICATES_ENGINE_SSL_STATUS_H_
#define PLATFORM_QTWEBENGINE_CERTIFICATES_ENGINE_SSL_STATUS_H_

#include "platform/cef_ssl_status.h"
#include "platform/ref_counted_object.h"

namespace vesk {

// What Qt WebEngine lets us know of an https page: whether its load succeeded (only then was
// its certificate accepted and a secure connection made), and whether it pulled content over
// plain http. The protocol version and the certificate are not told, so they are reported
// unknown.
class EngineSSLStatus : public RefCountedObject<CefSSLStatus> {
 public:
  EngineSSLStatus(bool secure, cef_ssl_content_status_t content);

  bool IsSecureConnection() override;
  cef_ssl_version_t GetSSLVersion() override;
  cef_ssl_content_status_t GetContentStatus() override;
  CefRefPtr<CefX509Certificate> GetX509Certificate() override;

 private:
  bool secure_;
  cef_ssl_content_status_t content_;
};

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_CERTIFICATES_ENGINE_SSL_STATUS_H_
