/*
 * Declares a certificate interface that gives out its subject and issuer as principals, which in
 * turn answer the name queries.
 */
#ifndef PLATFORM_CEF_X509_CERTIFICATE_H_
#define PLATFORM_CEF_X509_CERTIFICATE_H_

#include "platform/cef_base_ref_counted.h"
#include "platform/cef_ref_ptr.h"

class CefX509CertPrincipal;

class CefX509Certificate : public virtual CefBaseRefCounted {
 public:
  virtual CefRefPtr<CefX509CertPrincipal> GetSubject() = 0;
  virtual CefRefPtr<CefX509CertPrincipal> GetIssuer() = 0;
};

#endif  // PLATFORM_CEF_X509_CERTIFICATE_H_
