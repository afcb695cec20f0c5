/*
 * Principal for tests that read who a certificate names, built from one name and a list of
 * organisations, with no other fields.
 */
#ifndef TESTS_FAKES_FAKE_X509_CERT_PRINCIPAL_H_
#define TESTS_FAKES_FAKE_X509_CERT_PRINCIPAL_H_

#include <utility>
#include <vector>

#include "platform/cef_x509_cert_principal.h"
#include "platform/ref_counted_object.h"

namespace fakes {

// A subject or issuer with a display name and its organisation names.
class FakeX509CertPrincipal : public vesk::RefCountedObject<CefX509CertPrincipal> {
 public:
  FakeX509CertPrincipal(const CefString& displayName, std::vector<CefString> organisations)
      : displayName_(displayName), organisations_(std::move(organisations)) {}

  CefString GetDisplayName() override { return displayName_; }
  // The common name is the display name, so both getters always return the same text.
  CefString GetCommonName() override { return displayName_; }
  // Overwrites whatever the caller's vector held with a copy of the stored names, so a principal
  // built with no organisations leaves it empty.
  void GetOrganizationNames(std::vector<CefString>& names) override { names = organisations_; }

 private:
  CefString displayName_;
  std::vector<CefString> organisations_;
};

}  // namespace fakes

#endif  // TESTS_FAKES_FAKE_X509_CERT_PRINCIPAL_H_
