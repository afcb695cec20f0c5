#include "platform/qtwebengine/pages/engine_frame.h"

#include "platform/cef_process_message.h"
#include "platform/qtwebengine/archive_scheme/address_mapping.h"
#include "platform/qtwebengine/scripting/process_message_router.h"
#include "platform/qtwebengine/engine/qt_text.h"

namespace vesk {

EngineFrame::EngineFrame(CefRefPtr<EngineBrowser> browser) : browser_(browser) {}

bool EngineFrame::IsValid() { return browser_->page() != nullptr; }

bool EngineFrame::IsMain() { return true; }

CefString EngineFrame::GetName() { return CefString(); }

// The document's own address: the engine's address of the page may already name a document
// that is still being loaded.
CefString EngineFrame::GetURL() {
  const QUrl url = browser_->documentUrl();
  return url.isEmpty() ? CefString() : toCefString(toSystemAddress(url));
}

CefRefPtr<CefBrowser> EngineFrame::GetBrowser() { return browser_; }

// Qt WebEngine takes no start line, so the script is run as it stands, once the document has
// been parsed.
void EngineFrame::ExecuteJavaScript(const CefString& code, const CefString& script_url, int) {
  QString script = toQString(code);
  // Names the script in the page's error reports.
  if (!script_url.empty())
    script += QStringLiteral("\n//# sourceURL=") + toQString(script_url);
  browser_->runScript(script);
}

void EngineFrame::LoadURL(const CefString& url) {
  browser_->loadAddress(toEngineUrl(toQString(url)));
}

void EngineFrame::LoadString(const CefString& string_val, const CefString& url) {
  browser_->showDocumentFor(toQString(string_val), toEngineUrl(toQString(url)));
}

void EngineFrame::SendProcessMessage(cef_process_id_t target,
                                     CefRefPtr<CefProcessMessage> message) {
  ProcessMessageRouter::send(this, target, message);
}

}  // namespace vesk
