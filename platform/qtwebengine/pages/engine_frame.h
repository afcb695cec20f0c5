/*
 * The main frame a CEF-style caller reaches for a page. Every call goes through the shared
 * EngineBrowser, and IsMain always answers true. The frame counts as valid only while the browser
 * still holds its engine page. Addresses are converted to the engine's form on the way in and to
 * the system form on the way out.
 */
#ifndef PLATFORM_QTWEBENGINE_PAGES_ENGINE_FRAME_H_
#define PLATFORM_QTWEBENGINE_PAGES_ENGINE_FRAME_H_

#include "platform/cef_frame.h"
#include "platform/qtwebengine/pages/engine_browser.h"
#include "platform/ref_counted_object.h"

namespace vesk {

// A page's main frame: Qt WebEngine 5.15 reaches no other frame for scripts and loads.
class EngineFrame : public RefCountedObject<CefFrame> {
 public:
  explicit EngineFrame(CefRefPtr<EngineBrowser> browser);

  bool IsValid() override;
  bool IsMain() override;
  CefString GetName() override;
  CefString GetURL() override;
  CefRefPtr<CefBrowser> GetBrowser() override;
  void ExecuteJavaScript(const CefString& code, const CefString& script_url,
                         int start_line) override;
  void LoadURL(const CefString& url) override;
  void LoadString(const CefString& string_val, const CefString& url) override;
  void SendProcessMessage(cef_process_id_t target,
                          CefRefPtr<CefProcessMessage> message) override;

 private:
  // Holding a reference keeps the browser object alive for as long as the frame exists, even after
  // its page has closed.
  CefRefPtr<EngineBrowser> browser_;
};

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_PAGES_ENGINE_FRAME_H_
