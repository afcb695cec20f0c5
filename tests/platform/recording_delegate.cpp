/*
 * Records every engine callback as an Event appended to events, with the callback's kind as its
 * name, the browser's identifier, and whether insideCall was set at that moment. Each callback
 * then fills the frame, number, text, detail, image or key fields its kind needs. Created and
 * pop-up browsers are also kept in browsers. Tests find events by name and an optional predicate
 * from a given index, or wait for one to appear with waitFor.
 */
#include "tests/platform/recording_delegate.h"

#include <QTest>

#include "platform/cef_browser_host.h"

namespace test {

// Scans from index from onward; a null match accepts every event of that name. Returns the first
// matching index, or -1.
int RecordingDelegate::find(const std::string& name,
                            const std::function<bool(const Event&)>& match, int from) const {
  for (size_t i = static_cast<size_t>(from); i < events.size(); ++i)
    if (events[i].name == name && (!match || match(events[i]))) return static_cast<int>(i);
  return -1;
}

int RecordingDelegate::waitFor(const std::string& name,
                               const std::function<bool(const Event&)>& match, int from) {
  // The wait's own result is ignored; the second find returns -1 when 60 s pass without a match.
  static_cast<void>(QTest::qWaitFor([&] { return find(name, match, from) >= 0; }, 60000));
  return find(name, match, from);
}

// Events for a null browser get identifier 0. The returned reference is only good until the next
// record, since a later push_back may move the vector's storage.
RecordingDelegate::Event& RecordingDelegate::record(const std::string& name,
                                                    CefRefPtr<CefBrowser> browser) {
  Event event;
  event.name = name;
  event.browser = browser ? browser->GetIdentifier() : 0;
  event.duringCall = insideCall;
  events.push_back(event);
  return events.back();
}

void RecordingDelegate::OnBrowserCreated(scoped_refptr<CefBrowser> browser) {
  browsers.push_back(browser);
  record("created", browser);
}

void RecordingDelegate::OnBrowserClosing(scoped_refptr<CefBrowser> browser) {
  record("closing", browser);
}

void RecordingDelegate::OnBrowserClosed(scoped_refptr<CefBrowser> browser) {
  // For a closed browser, number holds the host's window handle.
  record("closed", browser).number = static_cast<long long>(browser->GetHost()->GetWindowHandle());
}

void RecordingDelegate::OnLoadStart(scoped_refptr<CefBrowser> browser,
                                    scoped_refptr<CefFrame> frame,
                                    cef_transition_type_t transition) {
  Event& event = record("loadStart", browser);
  event.frame = frame;
  event.number = transition;
}

void RecordingDelegate::OnLoadEnd(scoped_refptr<CefBrowser> browser, scoped_refptr<CefFrame> frame,
                                  int httpStatusCode) {
  Event& event = record("loadEnd", browser);
  event.frame = frame;
  event.number = httpStatusCode;
  event.text = frame ? frame->GetURL().ToWString() : std::wstring();
}

void RecordingDelegate::OnSetAddress(scoped_refptr<CefBrowser> browser, const std::wstring& url) {
  record("address", browser).text = url;
}

void RecordingDelegate::OnSetTitle(scoped_refptr<CefBrowser> browser, const std::wstring& title) {
  record("title", browser).text = title;
}

void RecordingDelegate::OnSetFavicon(scoped_refptr<CefBrowser> browser,
                                     scoped_refptr<CefImage> image, const CefString& iconUrl) {
  Event& event = record("favicon", browser);
  event.image = image;
  event.text = iconUrl.ToWString();
}

void RecordingDelegate::OnSetFullscreen(scoped_refptr<CefBrowser> browser, bool fullscreen) {
  record("fullscreen", browser).number = fullscreen;
}

void RecordingDelegate::OnConsoleMessage(scoped_refptr<CefBrowser> browser,
                                         cef_log_severity_t level, const CefString& message,
                                         const CefString& source, int line) {
  Event& event = record("console", browser);
  event.text = message.ToWString();
  event.detail = source.ToWString();
  event.number = level * 100000LL + line;
}

void RecordingDelegate::OnLoadError(scoped_refptr<CefFrame> frame, cef_errorcode_t errorCode,
                                    const CefString& errorText, const CefString& failedUrl) {
  // A load error carries no browser, so it is credited to the failing frame's browser, or 0 when
  // the frame is null.
  Event& event = record("loadError", frame ? frame->GetBrowser() : nullptr);
  event.frame = frame;
  event.number = errorCode;
  event.text = errorText.ToWString();
  event.detail = failedUrl.ToWString();
}

void RecordingDelegate::OnNewPage(scoped_refptr<CefBrowser> browser, const std::wstring& url) {
  record("newPage", browser).text = url;
}

bool RecordingDelegate::OnNavigateBlocked(scoped_refptr<CefBrowser> browser,
                                          const std::wstring& url, const std::string& frameKind,
                                          const std::string& navigationKind) {
  Event& event = record("blocked", browser);
  event.text = url;
  // The two kinds are widened one char at a time and joined as "frameKind/navigationKind".
  event.detail = std::wstring(frameKind.begin(), frameKind.end()) + L"/" +
                 std::wstring(navigationKind.begin(), navigationKind.end());
  return true;
}

unsigned long RecordingDelegate::OnBeforPopup(scoped_refptr<CefBrowser> browser,
                                              const CefString& targetUrl, const CefString&,
                                              cef_window_open_disposition_t disposition) {
  Event& event = record("beforePopup", browser);
  event.text = targetUrl.ToWString();
  event.number = disposition;
  // Each pop-up gets popupParent as its parent window.
  return popupParent;
}

void RecordingDelegate::OnPopupCreated(scoped_refptr<CefBrowser> browser) {
  browsers.push_back(browser);
  record("popupCreated", browser);
}

bool RecordingDelegate::OnKeyboardEmitted(scoped_refptr<CefBrowser> browser,
                                          const CefKeyEvent& key) {
  record("key", browser).key = key;
  // Returns keyAnswer's verdict on the key, or false when no keyAnswer is set.
  return keyAnswer && keyAnswer(key);
}

void RecordingDelegate::OnGotFocus(scoped_refptr<CefBrowser> browser) {
  record("focus", browser);
}

}  // namespace test
