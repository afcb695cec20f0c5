#ifndef PLATFORM_QTWEBENGINE_ENGINE_ENGINE_NAVIGATION_ENTRY_H_
#define PLATFORM_QTWEBENGINE_ENGINE_ENGINE_NAVIGATION_ENTRY_H_

#include "platform/cef_navigation_entry.h"
#include "platform/cef_ssl_status.h"
#include "platform/ref_counted_object.h"

namespace vesk {

// The history entry shown at the moment it was asked for.
class EngineNavigationEntry : public RefCountedObject<CefNavigationEntry> {
 public:
  EngineNavigationEntry(const CefString& url, CefRefPtr<CefSSLStatus> ssl);

  CefString GetURL() override;
  CefRefPtr<CefSSLStatus> GetSSLStatus() override;

 private:
  CefString url_;
  CefRefPtr<CefSSLStatus> ssl_;
};

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_ENGINE_ENGINE_NAVIGATION_ENTRY_H_
