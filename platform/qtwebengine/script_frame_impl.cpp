/*
 * Answers a script frame's calls through ScriptBridge::instance(), keyed by the frame's token.
 * When there is no bridge, each call returns an empty value or does nothing. Navigation is done by
 * running a script in the frame. Messages go out through ProcessMessageRouter.
 */
#include "platform/qtwebengine/script_frame_impl.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "platform/cef_browser.h"
#include "platform/cef_process_message.h"
#include "platform/qtwebengine/address_mapping.h"
#include "platform/qtwebengine/process_message_router.h"
#include "platform/qtwebengine/script_bridge.h"
#include "platform/qtwebengine/qt_text.h"

namespace vesk {

bool ScriptFrameImpl::IsValid() {
  ScriptBridge* bridge = ScriptBridge::instance();
  return bridge && bridge->isAlive(frame_);
}

CefString ScriptFrameImpl::GetURL() {
  ScriptBridge* bridge = ScriptBridge::instance();
  return bridge ? toCefString(bridge->urlOf(frame_)) : CefString();
}

CefRefPtr<CefBrowser> ScriptFrameImpl::GetBrowser() {
  ScriptBridge* bridge = ScriptBridge::instance();
  return bridge ? bridge->browserOf(frame_) : nullptr;
}

// The source address and start line are ignored.
void ScriptFrameImpl::ExecuteJavaScript(const CefString& code, const CefString&, int) {
  if (ScriptBridge* bridge = ScriptBridge::instance())
    bridge->runScript(frame_, toQString(code));
}

void ScriptFrameImpl::LoadURL(const CefString& url) {
  // The address as a script string literal: a one-element JSON array without its brackets.
  const QByteArray literal =
      QJsonDocument(QJsonArray{toEngineUrl(toQString(url)).toString()})
          .toJson(QJsonDocument::Compact)
          .mid(1)
          .chopped(1);
  // The JSON encoding escapes quotes and backslashes, so an address such as a"b becomes "a\"b" and
  // cannot end the string early.
  if (ScriptBridge* bridge = ScriptBridge::instance())
    bridge->runScript(frame_, QStringLiteral("location.href = ") + QString::fromUtf8(literal) +
                                  QLatin1Char(';'));
}

void ScriptFrameImpl::SendProcessMessage(cef_process_id_t target,
                                         CefRefPtr<CefProcessMessage> message) {
  ProcessMessageRouter::send(this, target, message);
}

}  // namespace vesk
