#ifndef PLATFORM_CEF_BROWSER_H_
#define PLATFORM_CEF_BROWSER_H_

#include "platform/cef_base_ref_counted.h"
#include "platform/cef_ref_ptr.h"

class CefBrowserHost;
class CefFrame;

// One engine page. Its identifier is the framework's page id.
class CefBrowser : public virtual CefBaseRefCounted {
 public:
  virtual CefRefPtr<CefBrowserHost> GetHost() = 0;
  virtual int GetIdentifier() = 0;
  // Null once the page is closed.
  virtual CefRefPtr<CefFrame> GetMainFrame() = 0;
  virtual void Reload() = 0;
};

#endif  // PLATFORM_CEF_BROWSER_H_
