/*
 * Keeps one receiver per side in function-local statics. Each send posts a lambda to the
 * application object, so delivery happens on a later turn of the event loop.
 */
#include "platform/qtwebengine/scripting/process_message_router.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "platform/cef_browser.h"
#include "platform/cef_frame.h"
#include "platform/cef_process_message.h"

namespace vesk {

namespace {

ProcessMessageRouter::Receiver& receiverOf(cef_process_id_t side) {
  static ProcessMessageRouter::Receiver browserSide;
  static ProcessMessageRouter::Receiver pageSide;
  // Any side other than PID_BROWSER maps to the page side's receiver.
  return side == PID_BROWSER ? browserSide : pageSide;
}

}  // namespace

void ProcessMessageRouter::setReceiver(cef_process_id_t side, Receiver receiver) {
  receiverOf(side) = std::move(receiver);
}

void ProcessMessageRouter::send(CefRefPtr<CefFrame> frame, cef_process_id_t target,
                                CefRefPtr<CefProcessMessage> message) {
  QCoreApplication* application = QCoreApplication::instance();
  // Without an application object there is no event loop to post to, so the message is dropped.
  if (!frame || !message || !application)
    return;
  QMetaObject::invokeMethod(
      application,
      [frame, target, message] {
        CefRefPtr<CefBrowser> browser = frame->GetBrowser();
        // The receiver is looked up at delivery time, so the one set last before delivery is the
        // one used.
        const Receiver& receiver = receiverOf(target);
        if (!browser || !browser->GetMainFrame() || !receiver)
          return;
        // The source passed on is the side opposite the target: a message for the browser side
        // arrives as coming from the renderer.
        receiver(browser, frame, target == PID_BROWSER ? PID_RENDERER : PID_BROWSER, message);
      },
      Qt::QueuedConnection);
}

}  // namespace vesk
