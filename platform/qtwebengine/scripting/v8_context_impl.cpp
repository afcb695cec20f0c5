/*
 * Keeps a process-wide stack of entered contexts: Enter pushes, Exit pops only when the caller is
 * on top, and GetCurrentContext returns the top or null when the stack is empty. Each context
 * answers validity, browser and frame through ScriptBridge by its FrameKey, falling back to false
 * or null without a bridge.
 */
#include "platform/qtwebengine/scripting/v8_context_impl.h"

#include <vector>

#include "platform/cef_browser.h"
#include "platform/cef_frame.h"
#include "platform/qtwebengine/scripting/script_bridge.h"
#include "platform/qtwebengine/scripting/v8_value_impl.h"

namespace {

std::vector<CefRefPtr<CefV8Context>>& enteredContexts() {
  // Entries are strong references, so a context stays alive while entered even if the caller drops
  // its own pointer.
  static std::vector<CefRefPtr<CefV8Context>> contexts;
  return contexts;
}

}  // namespace

CefRefPtr<CefV8Context> CefV8Context::GetCurrentContext() {
  const auto& contexts = enteredContexts();
  return contexts.empty() ? nullptr : contexts.back();
}

namespace vesk {

bool V8ContextImpl::IsValid() {
  ScriptBridge* bridge = ScriptBridge::instance();
  return bridge && bridge->isAlive(frame_);
}

CefRefPtr<CefBrowser> V8ContextImpl::GetBrowser() {
  ScriptBridge* bridge = ScriptBridge::instance();
  return bridge ? bridge->browserOf(frame_) : nullptr;
}

CefRefPtr<CefFrame> V8ContextImpl::GetFrame() {
  ScriptBridge* bridge = ScriptBridge::instance();
  return bridge ? bridge->frameOf(frame_) : nullptr;
}

CefRefPtr<CefV8Value> V8ContextImpl::GetGlobal() {
  // The global comes back as a page object, so its properties cannot be read or set here.
  return V8ValueImpl::pageObject(V8ValueImpl::Kind::Object);
}

bool V8ContextImpl::Enter() {
  enteredContexts().push_back(this);
  return true;
}

bool V8ContextImpl::Exit() {
  auto& contexts = enteredContexts();
  // Exiting out of order fails: with A then B entered, exiting A first returns false and leaves
  // both on the stack.
  if (contexts.empty() || contexts.back().get() != this)
    return false;
  contexts.pop_back();
  return true;
}

}  // namespace vesk
