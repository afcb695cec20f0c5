#ifndef PLATFORM_CEF_X509_CERT_PRINCIPAL_H_
#define PLATFORM_CEF_X509_CERT_PRINCIPAL_H_

#include <vector>

#include "platform/cef_base_ref_counted.h"
#include "platform/cef_string.h"

// The subject or issuer named by a certificate.
class CefX509CertPrincipal : public virtual CefBaseRefCounted {
 public:
  // The common name when there is one, else the first organisation or unit name.
  virtual CefString GetDisplayName() = 0;
  virtual CefString GetCommonName() = 0;
  virtual void GetOrganizationNames(std::vector<CefString>& names) = 0;
};

#endif  // PLATFORM_CEF_X509_CERT_PRINCIPAL_H_
