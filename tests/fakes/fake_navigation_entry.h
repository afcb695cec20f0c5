/*
 * Navigation entry for tests that answers only with the address and security status it was built
 * with; a null status is handed back as null.
 */
#ifndef TESTS_FAKES_FAKE_NAVIGATION_ENTRY_H_
#define TESTS_FAKES_FAKE_NAVIGATION_ENTRY_H_

#include "platform/cef_navigation_entry.h"
#include "platform/cef_ssl_status.h"
#include "platform/ref_counted_object.h"

namespace fakes {

class FakeNavigationEntry : public vesk::RefCountedObject<CefNavigationEntry> {
 public:
  FakeNavigationEntry(const CefString& url, CefRefPtr<CefSSLStatus> ssl) : url_(url), ssl_(ssl) {}

  CefString GetURL() override { return url_; }
  CefRefPtr<CefSSLStatus> GetSSLStatus() override { return ssl_; }

 private:
  CefString url_;
  CefRefPtr<CefSSLStatus> ssl_;
};

}  // namespace fakes

#endif  // TESTS_FAKES_FAKE_NAVIGATION_ENTRY_H_
