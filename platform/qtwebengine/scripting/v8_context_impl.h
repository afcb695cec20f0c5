#ifndef PLATFORM_QTWEBENGINE_SCRIPTING_V8_CONTEXT_IMPL_H_
#define PLATFORM_QTWEBENGINE_SCRIPTING_V8_CONTEXT_IMPL_H_

#include "platform/cef_v8_context.h"
#include "platform/qtwebengine/pages/frame_key.h"
#include "platform/ref_counted_object.h"

namespace vesk {

// The script context of one document, named by its frame key. It stays safe to hold after the
// document is gone: it then reports itself invalid and leads nowhere.
class V8ContextImpl : public RefCountedObject<CefV8Context> {
 public:
  explicit V8ContextImpl(const FrameKey& frame) : frame_(frame) {}

  const FrameKey& frame() const { return frame_; }

  bool IsValid() override;
  CefRefPtr<CefBrowser> GetBrowser() override;
  CefRefPtr<CefFrame> GetFrame() override;
  // The page's global object, known only as an object.
  CefRefPtr<CefV8Value> GetGlobal() override;
  bool Enter() override;
  // False unless this is the context entered last.
  bool Exit() override;

 private:
  FrameKey frame_;
};

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_SCRIPTING_V8_CONTEXT_IMPL_H_
