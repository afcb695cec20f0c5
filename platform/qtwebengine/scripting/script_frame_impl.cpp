/*
 * Implements a non-main frame by sending every operation through the process-wide ScriptBridge,
 * keyed by the frame's FrameKey. Without a bridge, queries return false, empty or null, and script
 * runs and loads are dropped. URL and HTML loads become script text that the bridge runs in the
 * document, with the URL or HTML quoted by scriptStringLiteral so it enters the script as a single
 * string literal. Process messages go to ProcessMessageRouter with this frame as the sender.
 */
#include "platform/qtwebengine/scripting/script_frame_impl.h"

#include "platform/cef_browser.h"
#include "platform/cef_process_message.h"
#include "platform/qtwebengine/archive_scheme/address_mapping.h"
#include "platform/qtwebengine/scripting/process_message_router.h"
#include "platform/qtwebengine/scripting/script_bridge.h"
#include "platform/qtwebengine/engine/qt_text.h"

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

void ScriptFrameImpl::ExecuteJavaScript(const CefString& code, const CefString&, int) {
  if (ScriptBridge* bridge = ScriptBridge::instance())
    bridge->runScript(frame_, toQString(code));
}

// The URL passes through toEngineUrl before it is quoted, and assigning location.href from script
// inside this document makes the navigation happen in this frame rather than the main one.
void ScriptFrameImpl::LoadURL(const CefString& url) {
  if (ScriptBridge* bridge = ScriptBridge::instance())
    bridge->runScript(frame_, QStringLiteral("location.href = ") +
                                  scriptStringLiteral(toEngineUrl(toQString(url)).toString()) +
                                  QLatin1Char(';'));
}

// A sub-frame keeps its address: the document is replaced where it stands.
void ScriptFrameImpl::LoadString(const CefString& string_val, const CefString&) {
  if (ScriptBridge* bridge = ScriptBridge::instance())
    bridge->runScript(frame_, QStringLiteral("document.open(); document.write(%1); document.close();")
                                  .arg(scriptStringLiteral(toQString(string_val))));
}

void ScriptFrameImpl::SendProcessMessage(cef_process_id_t target,
                                         CefRefPtr<CefProcessMessage> message) {
  ProcessMessageRouter::send(this, target, message);
}

}  // namespace vesk
