// Certificates offered to the program name their subject as the chooser shows it.
#include <gtest/gtest.h>

#include <QFile>
#include <QSslCertificate>

#include <string>
#include <vector>

#include "platform/cef_x509_cert_principal.h"
#include "platform/qtwebengine/certificates/x509_certificate_impl.h"
#include "tests/support/test_environment.h"

namespace {

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros cannot be used in a function that
// returns a value, so a missing or unreadable file records a failure and still returns a wrapper
// around a null certificate.
CefRefPtr<CefX509Certificate> load(const char* name) {
  QFile file(test::sourceDir() + "/tests/platform/data/" + name);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  // The bytes are parsed as PEM, the QSslCertificate default encoding.
  const QSslCertificate certificate(file.readAll());
  EXPECT_FALSE(certificate.isNull()) << name;
  return new vesk::X509CertificateImpl(certificate);
}

// Copies the principal's organization names, in the order given, into std::string so the tests can
// compare them with a vector literal and get readable failure output.
std::vector<std::string> organizations(CefRefPtr<CefX509CertPrincipal> principal) {
  std::vector<CefString> names;
  principal->GetOrganizationNames(names);
  std::vector<std::string> result;
  for (const CefString& name : names)
    result.push_back(name.ToString());
  return result;
}

TEST(CertificateTest, SubjectGivesDisplayNameAndOrganizations) {
  CefRefPtr<CefX509CertPrincipal> subject = load("researcher.crt")->GetSubject();
  EXPECT_EQ(subject->GetDisplayName().ToString(), "Alice Wonderland Researcher");
  EXPECT_EQ(subject->GetCommonName().ToString(), "Alice Wonderland Researcher");
  EXPECT_EQ(organizations(subject), std::vector<std::string>{"Institute of Panora Studies"});
}

// The display name falls back to the first organization: with "First Org" before "Second Org", it
// is "First Org".
TEST(CertificateTest, WithoutCommonNameTheFirstOrganizationNamesTheSubject) {
  CefRefPtr<CefX509Certificate> certificate = load("unit_only.crt");
  CefRefPtr<CefX509CertPrincipal> subject = certificate->GetSubject();
  // An absent common name comes back as an empty string.
  EXPECT_EQ(subject->GetCommonName().ToString(), "");
  EXPECT_EQ(subject->GetDisplayName().ToString(), "First Org");
  EXPECT_EQ(organizations(subject), (std::vector<std::string>{"First Org", "Second Org"}));
  // Self-signed: the issuer names the same.
  EXPECT_EQ(certificate->GetIssuer()->GetDisplayName().ToString(), "First Org");
}

}  // namespace
