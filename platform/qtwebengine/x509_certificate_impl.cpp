/*
 * Builds a principal for the subject or the issuer from three name fields of the held
 * QSslCertificate: common name, organization and organizational unit. Each call returns a new
 * principal object.
 */
#include "platform/qtwebengine/x509_certificate_impl.h"

#include "platform/qtwebengine/x509_cert_principal_impl.h"

namespace vesk {

CefRefPtr<CefX509CertPrincipal> X509CertificateImpl::GetSubject() {
  return new X509CertPrincipalImpl(
      certificate_.subjectInfo(QSslCertificate::CommonName),
      certificate_.subjectInfo(QSslCertificate::Organization),
      certificate_.subjectInfo(QSslCertificate::OrganizationalUnitName));
}

CefRefPtr<CefX509CertPrincipal> X509CertificateImpl::GetIssuer() {
  return new X509CertPrincipalImpl(
      certificate_.issuerInfo(QSslCertificate::CommonName),
      certificate_.issuerInfo(QSslCertificate::Organization),
      certificate_.issuerInfo(QSslCertificate::OrganizationalUnitName));
}

}  // namespace vesk
