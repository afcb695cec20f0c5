/*
 * Declares a certificate principal built from name lists already taken out of a certificate:
 * common names, organisations and organisational units. Each list is kept in the order given and
 * read by the name getters.
 */
#ifndef PLATFORM_QTWEBENGINE_CERTIFICATES_X509_CERT_PRINCIPAL_IMPL_H_
#define PLATFORM_QTWEBENGINE_CERTIFICATES_X509_CERT_PRINCIPAL_IMPL_H_

#include <QStringList>

#include "platform/cef_x509_cert_principal.h"
#include "platform/ref_counted_object.h"

namespace vesk {

class X509CertPrincipalImpl : public RefCountedObject<CefX509CertPrincipal> {
 public:
  X509CertPrincipalImpl(QStringList commonNames, QStringList organizations,
                        QStringList organizationalUnits);

  CefString GetDisplayName() override;
  CefString GetCommonName() override;
  void GetOrganizationNames(std::vector<CefString>& names) override;

 private:
  QStringList commonNames_;
  QStringList organizations_;
  // Read only by GetDisplayName, as its last fallback.
  QStringList organizationalUnits_;
};

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_CERTIFICATES_X509_CERT_PRINCIPAL_IMPL_H_
