#ifndef APPLICATIONS_CLIENT_CLIENT_PAGE_CALLS_PAGE_COMMAND_DISPATCHER_H_
#define APPLICATIONS_CLIENT_CLIENT_PAGE_CALLS_PAGE_COMMAND_DISPATCHER_H_

#include "platform/cef_browser.h"
#include "platform/cef_frame.h"
#include "platform/cef_process_message.h"
#include "platform/cef_ref_ptr.h"

class BrowserView;
struct BrowserContextImplPrivate;

// Serves the native calls of the built-in pages and the host framework's own messages.
//
// A page call is named by a 32-letter call identifier, "_" and the function name, and carries the
// call's arguments. Only the built-in pages are served: both the page's main frame and the frame
// that sent the call must hold one. A call with a result is answered with a message
// of the same name, argument 0 the result, sent to the page's main frame.
namespace page_command_dispatcher {

// `view` is the window that holds `browser`, or null.
void Dispatch(BrowserContextImplPrivate& context, BrowserView* view, CefRefPtr<CefBrowser> browser,
              CefRefPtr<CefFrame> frame, CefRefPtr<CefProcessMessage> message);

}  // namespace page_command_dispatcher

#endif  // APPLICATIONS_CLIENT_CLIENT_PAGE_CALLS_PAGE_COMMAND_DISPATCHER_H_
