/*
 * SSL status for tests whose answers are all fixed at construction.
 */
#ifndef TESTS_FAKES_FAKE_SSL_STATUS_H_
#define TESTS_FAKES_FAKE_SSL_STATUS_H_

#include "platform/cef_ssl_status.h"
#include "platform/cef_x509_certificate.h"
#include "platform/ref_counted_object.h"

namespace fakes {

class FakeSSLStatus : public vesk::RefCountedObject<CefSSLStatus> {
 public:
  // The connection counts as secure unless a test passes false, so most tests can give only the
  // version and content status.
  FakeSSLStatus(cef_ssl_version_t version, cef_ssl_content_status_t content,
                bool secure = true)
      : version_(version), content_(content), secure_(secure) {}

  bool IsSecureConnection() override { return secure_; }
  cef_ssl_version_t GetSSLVersion() override { return version_; }
  cef_ssl_content_status_t GetContentStatus() override { return content_; }
  // No certificate is ever attached, so a caller that reads the certificate from this status
  // always gets null.
  CefRefPtr<CefX509Certificate> GetX509Certificate() override { return nullptr; }

 private:
  cef_ssl_version_t version_;
  cef_ssl_content_status_t content_;
  bool secure_;
};

}  // namespace fakes

#endif  // TESTS_FAKES_FAKE_SSL_STATUS_H_
