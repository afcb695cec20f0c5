/*
 * Declares a test delegate that takes the engine's callbacks from vesk::BrowserDelegate and keeps
 * them as Event records in the public events vector, in arrival order. Each override sits beside a
 * private record helper that takes an event name and a browser and returns a mutable Event for the
 * callback's own fields. Tests read the list through count, at, find and waitFor, and set
 * insideCall, popupParent and keyAnswer to shape what later callbacks see or answer.
 */
#ifndef TESTS_PLATFORM_RECORDING_DELEGATE_H_
#define TESTS_PLATFORM_RECORDING_DELEGATE_H_

#include <functional>
#include <string>
#include <vector>

#include "platform/browser_delegate.h"
#include "platform/cef_browser.h"
#include "platform/cef_frame.h"
#include "platform/cef_image.h"

namespace test {

// Keeps every engine event in arrival order, with the answers a test chooses.
class RecordingDelegate : public vesk::BrowserDelegate {
 public:
  // One callback as kept: name says which callback it was, and the other fields are generic slots,
  // with browser and number starting at 0.
  struct Event {
    std::string name;
    int browser = 0;
    std::wstring text;
    std::wstring detail;
    long long number = 0;
    CefRefPtr<CefFrame> frame;
    CefRefPtr<CefImage> image;
    CefKeyEvent key;
    // Whether the event came while the test was inside a call into the host.
    bool duringCall = false;
  };

  // Waits (generously) for an event matching `name` and `match` at index `from` or later;
  // returns its index or -1.
  int waitFor(const std::string& name, const std::function<bool(const Event&)>& match = nullptr,
              int from = 0);
  // Searches without waiting, taking the same name, optional predicate and start index as waitFor.
  int find(const std::string& name, const std::function<bool(const Event&)>& match = nullptr,
           int from = 0) const;
  int count() const { return static_cast<int>(events.size()); }
  // No bounds check is done, so index must lie in [0, count()); a -1 from waitFor or find has to
  // be tested before it reaches here.
  const Event& at(int index) const { return events[static_cast<size_t>(index)]; }

  // Public so tests can iterate or clear it directly; the indices from find and waitFor point into
  // it.
  std::vector<Event> events;
  std::vector<CefRefPtr<CefBrowser>> browsers;
  // Set by the test around its own calls into the host; it has the same meaning as
  // Event::duringCall.
  bool insideCall = false;
  unsigned long popupParent = 0;
  // May stay empty, since a std::function starts with no target; its signature matches the
  // decision OnKeyboardEmitted returns.
  std::function<bool(const CefKeyEvent&)> keyAnswer;

  void OnBrowserCreated(scoped_refptr<CefBrowser> browser) override;
  void OnBrowserClosing(scoped_refptr<CefBrowser> browser) override;
  void OnBrowserClosed(scoped_refptr<CefBrowser> browser) override;
  void OnLoadStart(scoped_refptr<CefBrowser> browser, scoped_refptr<CefFrame> frame,
                   cef_transition_type_t transition) override;
  void OnLoadEnd(scoped_refptr<CefBrowser> browser, scoped_refptr<CefFrame> frame,
                 int httpStatusCode) override;
  void OnSetAddress(scoped_refptr<CefBrowser> browser, const std::wstring& url) override;
  void OnSetTitle(scoped_refptr<CefBrowser> browser, const std::wstring& title) override;
  void OnSetFavicon(scoped_refptr<CefBrowser> browser, scoped_refptr<CefImage> image,
                    const CefString& iconUrl) override;
  void OnSetFullscreen(scoped_refptr<CefBrowser> browser, bool fullscreen) override;
  void OnConsoleMessage(scoped_refptr<CefBrowser> browser, cef_log_severity_t level,
                        const CefString& message, const CefString& source, int line) override;
  void OnLoadError(scoped_refptr<CefFrame> frame, cef_errorcode_t errorCode,
                   const CefString& errorText, const CefString& failedUrl) override;
  void OnNewPage(scoped_refptr<CefBrowser> browser, const std::wstring& url) override;
  bool OnNavigateBlocked(scoped_refptr<CefBrowser> browser, const std::wstring& url,
                         const std::string& frameKind, const std::string& navigationKind) override;
  unsigned long OnBeforPopup(scoped_refptr<CefBrowser> browser, const CefString& targetUrl,
                             const CefString& targetFrameName,
                             cef_window_open_disposition_t disposition) override;
  void OnPopupCreated(scoped_refptr<CefBrowser> browser) override;
  bool OnKeyboardEmitted(scoped_refptr<CefBrowser> browser, const CefKeyEvent& event) override;
  void OnGotFocus(scoped_refptr<CefBrowser> browser) override;

 private:
  // Returns a mutable Event so each override can fill in whatever its callback carries beyond the
  // name and browser.
  Event& record(const std::string& name, CefRefPtr<CefBrowser> browser);
};

}  // namespace test

#endif  // TESTS_PLATFORM_RECORDING_DELEGATE_H_
