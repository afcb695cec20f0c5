#ifndef APPLICATIONS_CLIENT_CLIENT_PAGE_CALLS_V8_HANDLER_EX_H_
#define APPLICATIONS_CLIENT_CLIENT_PAGE_CALLS_V8_HANDLER_EX_H_

#include "platform/cef_ref_ptr.h"
#include "platform/cef_string.h"
#include "platform/cef_types.h"
#include "platform/cef_v8_handler.h"
#include "platform/cef_v8_value.h"
#include "platform/ref_counted_object.h"

class CefBrowser;
class CefFrame;
class CefProcessMessage;

// The native side of the page objects `magic`, `gmconfig` and `settings`: each call of one of
// their native functions becomes a page-call message to the browser side, and a function among
// the call's arguments waits, under the call's identifier, for the browser's reply.
class V8HandlerEx : public vesk::RefCountedObject<CefV8Handler> {
 public:
  // Takes the calls of the page-call functions and answers each with true at once; refuses
  // every other name.
  bool Execute(const CefString& name, CefRefPtr<CefV8Value> object,
               const CefV8ValueList& arguments, CefRefPtr<CefV8Value>& retval,
               CefString& exception) override;

  // Sends "<identifier>_<name>" with the call's strings, integers, booleans and numbers to the
  // browser side from the frame of the current context. Other arguments leave their
  // index empty; a function among them is kept as the call's callback (the last one wins).
  void SendMsgToBrowserProcess(CefString name, CefV8ValueList arguments);
};

// The page side's hook for the host framework: installs the message receiver below and
// registers the three page objects.
void JSInjecttion();
// Drops every waiting callback without calling it.
void JSInjectRelease();

// The page side's receiver of process messages: a reply settles the callback of its call;
// "sendToNativeHost" answers a waiting callback with an object made from JSON text;
// "onNativeMessage" hands JSON text to the page's chrome.runtime.onNativeMessage. Always false.
bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                              cef_process_id_t source, CefRefPtr<CefProcessMessage> message);

#endif  // APPLICATIONS_CLIENT_CLIENT_PAGE_CALLS_V8_HANDLER_EX_H_
