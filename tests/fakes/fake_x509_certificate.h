/*
 * Certificate for tests that carries only its two principals, shared by reference count; both are
 * handed back exactly as given, null included.
 */
#ifndef TESTS_FAKES_FAKE_X509_CERTIFICATE_H_
#define TESTS_FAKES_FAKE_X509_CERTIFICATE_H_

#include "platform/cef_x509_certificate.h"
#include "platform/ref_counted_object.h"
#include "tests/fakes/fake_x509_cert_principal.h"

namespace fakes {

// A certificate naming a subject and an issuer.
class FakeX509Certificate : public vesk::RefCountedObject<CefX509Certificate> {
 public:
  FakeX509Certificate(CefRefPtr<CefX509CertPrincipal> subject,
                      CefRefPtr<CefX509CertPrincipal> issuer)
      : subject_(subject), issuer_(issuer) {}

  // Returns the stored pointer itself rather than a copy, so a principal shared with other objects
  // answers the same everywhere.
  CefRefPtr<CefX509CertPrincipal> GetSubject() override { return subject_; }
  CefRefPtr<CefX509CertPrincipal> GetIssuer() override { return issuer_; }

 private:
  CefRefPtr<CefX509CertPrincipal> subject_;
  CefRefPtr<CefX509CertPrincipal> issuer_;
};

}  // namespace fakes

#endif  // TESTS_FAKES_FAKE_X509_CERTIFICATE_H_
