/*
 * Defines a named process message that creates its argument list along with itself.
 */
#ifndef PLATFORM_QTWEBENGINE_SCRIPTING_PROCESS_MESSAGE_IMPL_H_
#define PLATFORM_QTWEBENGINE_SCRIPTING_PROCESS_MESSAGE_IMPL_H_

#include "platform/cef_process_message.h"
#include "platform/ref_counted_object.h"

namespace vesk {

class ProcessMessageImpl : public RefCountedObject<CefProcessMessage> {
 public:
  explicit ProcessMessageImpl(const CefString& name);

  bool IsValid() override { return true; }
  CefString GetName() override { return name_; }
  // Returns the same list on every call, so callers fill in this message's arguments in place.
  CefRefPtr<CefListValue> GetArgumentList() override { return arguments_; }

 private:
  CefString name_;
  CefRefPtr<CefListValue> arguments_;
};

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_SCRIPTING_PROCESS_MESSAGE_IMPL_H_
