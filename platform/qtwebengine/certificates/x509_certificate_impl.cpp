/*
 * Builds the subject and issuer principals of a Qt certificate for the reference-counted
 * certificate interface. Both getters pass an attribute reader to one helper, which reads the
 * common name, organization and organizational unit lists and reverses each, so values come out in
 * the certificate's own order.
 */
#include "platform/qtwebengine/certificates/x509_certificate_impl.h"

#include <algorithm>
#include <functional>

#include "platform/qtwebengine/certificates/x509_cert_principal_impl.h"

namespace vesk {

namespace {

// Qt lists a repeated name attribute newest first; the certificate's own order is the reverse.
QStringList inCertificateOrder(QStringList names) {
  std::reverse(names.begin(), names.end());
  return names;
}

CefRefPtr<CefX509CertPrincipal> principal(
    const std::function<QStringList(QSslCertificate::SubjectInfo)>& info) {
  return new X509CertPrincipalImpl(
      inCertificateOrder(info(QSslCertificate::CommonName)),
      inCertificateOrder(info(QSslCertificate::Organization)),
      inCertificateOrder(info(QSslCertificate::OrganizationalUnitName)));
}

}  // namespace

CefRefPtr<CefX509CertPrincipal> X509CertificateImpl::GetSubject() {
  // Each call builds a new principal from the certificate; nothing is cached between calls.
  return principal([this](QSslCertificate::SubjectInfo attribute) {
    return certificate_.subjectInfo(attribute);
  });
}

CefRefPtr<CefX509CertPrincipal> X509CertificateImpl::GetIssuer() {
  return principal([this](QSslCertificate::SubjectInfo attribute) {
    return certificate_.issuerInfo(attribute);
  });
}

}  // namespace vesk
