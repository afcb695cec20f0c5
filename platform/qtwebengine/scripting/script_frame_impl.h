#ifndef PLATFORM_QTWEBENGINE_SCRIPTING_SCRIPT_FRAME_IMPL_H_
#define PLATFORM_QTWEBENGINE_SCRIPTING_SCRIPT_FRAME_IMPL_H_

#include "platform/cef_frame.h"
#include "platform/qtwebengine/pages/frame_key.h"
#include "platform/ref_counted_object.h"

namespace vesk {

// A sub-frame's document, known to the layer only through its bridge script (the engine's
// page object gives access to the main frame alone). Script and loads reach it through the
// document's bridge requests, so they run once it has made a native call and keeps its poll
// request open.
class ScriptFrameImpl : public RefCountedObject<CefFrame> {
 public:
  explicit ScriptFrameImpl(const FrameKey& frame) : frame_(frame) {}

  bool IsValid() override;
  bool IsMain() override { return false; }
  // The frame's name is not reported by the bridge script.
  CefString GetName() override { return CefString(); }
  CefString GetURL() override;
  CefRefPtr<CefBrowser> GetBrowser() override;
  void ExecuteJavaScript(const CefString& code, const CefString& scriptUrl,
                         int startLine) override;
  void LoadURL(const CefString& url) override;
  void LoadString(const CefString& string_val, const CefString& url) override;
  void SendProcessMessage(cef_process_id_t target,
                          CefRefPtr<CefProcessMessage> message) override;

 private:
  FrameKey frame_;
};

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_SCRIPTING_SCRIPT_FRAME_IMPL_H_
