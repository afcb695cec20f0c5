/*
 * Wraps one Qt certificate, held by value from construction, behind the reference-counted
 * certificate interface; the subject and issuer are read from it whenever they are asked for.
 */
#ifndef PLATFORM_QTWEBENGINE_CERTIFICATES_X509_CERTIFICATE_IMPL_H_
#define PLATFORM_QTWEBENGINE_CERTIFICATES_X509_CERTIFICATE_IMPL_H_

#include <QSslCertificate>

#include "platform/cef_x509_certificate.h"
#include "platform/ref_counted_object.h"

namespace vesk {

class X509CertificateImpl : public RefCountedObject<CefX509Certificate> {
 public:
  explicit X509CertificateImpl(const QSslCertificate& certificate) : certificate_(certificate) {}

  CefRefPtr<CefX509CertPrincipal> GetSubject() override;
  CefRefPtr<CefX509CertPrincipal> GetIssuer() override;

 private:
  // Read again on every GetSubject and GetIssuer call.
  QSslCertificate certificate_;
};

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_CERTIFICATES_X509_CERTIFICATE_IMPL_H_
