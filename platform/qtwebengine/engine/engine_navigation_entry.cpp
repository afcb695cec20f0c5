/*
 * Keeps the address and certificate state as they were when the entry was made; later navigation
 * does not change them.
 */
#include "platform/qtwebengine/engine/engine_navigation_entry.h"

namespace vesk {

EngineNavigationEntry::EngineNavigationEntry(const CefString& url, CefRefPtr<CefSSLStatus> ssl)
    : url_(url), ssl_(ssl) {}

CefString EngineNavigationEntry::GetURL() { return url_; }

CefRefPtr<CefSSLStatus> EngineNavigationEntry::GetSSLStatus() { return ssl_; }

}  // namespace vesk
