/*
 * Answers from the two facts given at construction. The protocol is always reported as unknown and
 * the certificate as null.
 */
#include "platform/qtwebengine/certificates/engine_ssl_status.h"

#include "platform/cef_x509_certificate.h"

namespace vesk {

EngineSSLStatus::EngineSSLStatus(bool secure, cef_ssl_content_status_t content)
    : secure_(secure), content_(content) {}

bool EngineSSLStatus::IsSecureConnection() { return secure_; }

cef_ssl_version_t EngineSSLStatus::GetSSLVersion() { return SSL_CONNECTION_VERSION_UNKNOWN; }

cef_ssl_content_status_t EngineSSLStatus::GetContentStatus() { return content_; }

CefRefPtr<CefX509Certificate> EngineSSLStatus::GetX509Certificate() { return nullptr; }

}  // namespace vesk
