#ifndef TESTS_FAKES_FAKE_FRAME_H_
#define TESTS_FAKES_FAKE_FRAME_H_

#include <string>
#include <utility>
#include <vector>

#include "platform/cef_browser.h"
#include "platform/cef_frame.h"
#include "platform/cef_process_message.h"
#include "platform/ref_counted_object.h"

namespace fakes {

// A frame that records what the program asks of it. It points back at its browser without
// owning it, so a browser and its frames do not keep each other alive.
class FakeFrame : public vesk::RefCountedObject<CefFrame> {
 public:
  struct Script {
    std::string code;
    std::string scriptUrl;
    int startLine;
  };
  struct SentMessage {
    cef_process_id_t target;
    CefRefPtr<CefProcessMessage> message;
  };

  explicit FakeFrame(const std::string& url, bool isMain = true) : url(url), isMain(isMain) {}

  bool IsValid() override { return true; }
  bool IsMain() override { return isMain; }
  CefString GetName() override { return name; }
  CefString GetURL() override { return url; }
  CefRefPtr<CefBrowser> GetBrowser() override { return browser; }
  void ExecuteJavaScript(const CefString& code, const CefString& scriptUrl,
                         int startLine) override {
    scripts.push_back({code.ToString(), scriptUrl.ToString(), startLine});
  }
  void LoadURL(const CefString& address) override { loadedUrls.push_back(address.ToString()); }
  void LoadString(const CefString& content, const CefString& address) override {
    loadedStrings.push_back({content.ToString(), address.ToString()});
  }
  void SendProcessMessage(cef_process_id_t target,
                          CefRefPtr<CefProcessMessage> message) override {
    sentMessages.push_back({target, message});
  }

  std::string url;
  std::string name;
  bool isMain;
  CefBrowser* browser = nullptr;
  std::vector<Script> scripts;
  std::vector<std::string> loadedUrls;
  // Documents shown, with the address each was shown for.
  std::vector<std::pair<std::string, std::string>> loadedStrings;
  std::vector<SentMessage> sentMessages;
};

}  // namespace fakes

#endif  // TESTS_FAKES_FAKE_FRAME_H_
