/*
 * Supplies the framework's factory for process messages, building each one with its name and a
 * new, empty argument list.
 */
#include "platform/qtwebengine/scripting/process_message_impl.h"

#include "platform/cef_list_value.h"

CefRefPtr<CefProcessMessage> CefProcessMessage::Create(const CefString& name) {
  return new vesk::ProcessMessageImpl(name);
}

namespace vesk {

ProcessMessageImpl::ProcessMessageImpl(const CefString& name)
    : name_(name), arguments_(CefListValue::Create()) {}

}  // namespace vesk
