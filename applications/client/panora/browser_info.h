#ifndef APPLICATIONS_CLIENT_PANORA_BROWSER_INFO_H_
#define APPLICATIONS_CLIENT_PANORA_BROWSER_INFO_H_

#include <string>

#include "platform/cef_image.h"
#include "platform/cef_ref_ptr.h"
#include "platform/cef_ssl_status.h"

// A page on its way from one window to another. Copies share the SSL status.
struct BrowserInfo {
  int browserId = 0;
  // The page's own native window (the engine host's window handle).
  unsigned long windowHandle = 0;
  // Of the page's visible navigation entry; may be null.
  scoped_refptr<CefSSLStatus> sslStatus;
  std::wstring url;
  std::wstring title;
  std::wstring faviconUrl;
  // The icon the page reported last; may be null.
  scoped_refptr<CefImage> favicon;
};

#endif  // APPLICATIONS_CLIENT_PANORA_BROWSER_INFO_H_
