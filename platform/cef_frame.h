#ifndef PLATFORM_CEF_FRAME_H_
#define PLATFORM_CEF_FRAME_H_

#include "platform/cef_base_ref_counted.h"
#include "platform/cef_ref_ptr.h"
#include "platform/cef_string.h"
#include "platform/cef_types.h"

class CefBrowser;
class CefProcessMessage;

// A document of a page: the main frame or one of its sub-frames.
class CefFrame : public virtual CefBaseRefCounted {
 public:
  // False once the frame's document is gone.
  virtual bool IsValid() = 0;
  virtual bool IsMain() = 0;
  virtual CefString GetName() = 0;
  virtual CefString GetURL() = 0;
  virtual CefRefPtr<CefBrowser> GetBrowser() = 0;
  // Runs `code` in the frame; `script_url` and `start_line` name it in error reports.
  virtual void ExecuteJavaScript(const CefString& code, const CefString& script_url,
                                 int start_line) = 0;
  virtual void LoadURL(const CefString& url) = 0;
  // Shows the HTML `string_val` as the frame's document for the address `url`.
  virtual void LoadString(const CefString& string_val, const CefString& url) = 0;
  // Queues `message` for the given side; it is never delivered inside this call.
  virtual void SendProcessMessage(cef_process_id_t target,
                                  CefRefPtr<CefProcessMessage> message) = 0;
};

#endif  // PLATFORM_CEF_FRAME_H_
