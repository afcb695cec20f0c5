#ifndef PLATFORM_CEF_V8_CONTEXT_H_
#define PLATFORM_CEF_V8_CONTEXT_H_

#include "platform/cef_base_ref_counted.h"
#include "platform/cef_ref_ptr.h"
#include "platform/vesk_export.h"

class CefBrowser;
class CefFrame;
class CefV8Value;

// The script context of one frame's document.
class VESK_EXPORT CefV8Context : public virtual CefBaseRefCounted {
 public:
  // The context of the native call being served now, or null outside one.
  static CefRefPtr<CefV8Context> GetCurrentContext();

  virtual bool IsValid() = 0;
  virtual CefRefPtr<CefBrowser> GetBrowser() = 0;
  virtual CefRefPtr<CefFrame> GetFrame() = 0;
  virtual CefRefPtr<CefV8Value> GetGlobal() = 0;
  // Makes this the current context until the matching Exit.
  virtual bool Enter() = 0;
  virtual bool Exit() = 0;
};

#endif  // PLATFORM_CEF_V8_CONTEXT_H_
