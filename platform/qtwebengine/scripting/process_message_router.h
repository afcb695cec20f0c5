#ifndef PLATFORM_QTWEBENGINE_SCRIPTING_PROCESS_MESSAGE_ROUTER_H_
#define PLATFORM_QTWEBENGINE_SCRIPTING_PROCESS_MESSAGE_ROUTER_H_

#include <functional>

#include "platform/cef_ref_ptr.h"
#include "platform/cef_types.h"

class CefBrowser;
class CefFrame;
class CefProcessMessage;

namespace vesk {

// Carries process messages between the browser side and the page side, both of which run in
// this process. A message is queued on the main thread and delivered from the event loop, in
// sending order, never inside the sender's call.
class ProcessMessageRouter {
 public:
  using Receiver = std::function<void(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                                      cef_process_id_t source, CefRefPtr<CefProcessMessage>)>;

  ProcessMessageRouter() = delete;

  // The browser side's receiver (the host's delegate) and the page side's (the program's hook).
  // An empty receiver drops that side's messages.
  static void setReceiver(cef_process_id_t side, Receiver receiver);

  // Queues `message` from `frame` for `target`. A frame whose page has closed by delivery time
  // delivers nothing.
  static void send(CefRefPtr<CefFrame> frame, cef_process_id_t target,
                   CefRefPtr<CefProcessMessage> message);
};

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_SCRIPTING_PROCESS_MESSAGE_ROUTER_H_
