/*
 * Provides a BrowserView double whose overrides each append "<name>:<operation>" to a log vector
 * owned by the test, through record, so several doubles sharing one vector leave a single ordered
 * trace of which window got which call. The arguments tests inspect (loadedUrls, titles,
 * windowStates, attached) are stored before the log entry is written. onCall runs after each entry
 * is already in the log, and onDestroy runs during destruction. The log must outlive every view,
 * because the destructor still writes to it.
 */
#ifndef TESTS_HOST_RECORDING_VIEW_H_
#define TESTS_HOST_RECORDING_VIEW_H_

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "applications/client/panora/browser_view.h"

namespace test {

// A window double: it logs every call as "<name>:<operation>" into a log shared with the test,
// answers fixed values (true, or certificate 2, where a window may answer), and runs `onDestroy`
// from its destructor (to call back into the program as a real window may).
class RecordingView : public BrowserView {
 public:
  // The log pointer is kept as given and record dereferences it unchecked, so it must be non-null;
  // both handles are handed back unchanged by the two handle getters.
  RecordingView(std::string name, std::vector<std::string>* log, unsigned long viewHandle,
                unsigned long containerHandle)
      : name(std::move(name)), log(log), viewHandle(viewHandle), containerHandle(containerHandle) {}
  // "destroyed" is logged before onDestroy runs, so any calls onDestroy causes on other views
  // appear after this view's destruction entry.
  ~RecordingView() override {
    record("destroyed");
    if (onDestroy)
      onDestroy();
  }

  void OnCloseView() override { record("OnCloseView"); }
  unsigned long GetViewHandle() override { return viewHandle; }
  unsigned long GetContanierHandle() override { return containerHandle; }
  void LoadUrl(std::wstring url) override {
    loadedUrls.push_back(url);
    record("LoadUrl");
  }
  // The comma operator logs first and then yields the empty path, so the request is still visible
  // in the log.
  std::wstring GetSaveFilePath(std::wstring) override { return record("GetSaveFilePath"), L""; }
  void OpenFilePath(std::wstring) override { record("OpenFilePath"); }
  void OpenFile(std::wstring) override { record("OpenFile"); }
  void AttachBrowser(BrowserInfo info) override {
    attached.push_back(info);
    record("AttachBrowser");
  }
  QuvRect GetAttachRect() override { return attachRect; }
  std::string GetThemeName() override { return "light"; }
  std::string GetSettingsItems() override { return "{}"; }
  bool SetSettingsItem(std::string, std::string) override { return false; }
  void SetWindowState(int state) override {
    windowStates.push_back(state);
    record("SetWindowState");
  }
  void OnBrowserCreated(scoped_refptr<CefBrowser>) override { record("OnBrowserCreated"); }
  void OnBrowserClosing(scoped_refptr<CefBrowser>) override { record("OnBrowserClosing"); }
  void OnBrowserClosed(scoped_refptr<CefBrowser>) override { record("OnBrowserClosed"); }
  void OnPopupCreated(scoped_refptr<CefBrowser>) override { record("OnPopupCreated"); }
  void OnNewPage(scoped_refptr<CefBrowser>, const std::wstring&) override { record("OnNewPage"); }
  void OnLoadStart(scoped_refptr<CefBrowser>, scoped_refptr<CefFrame>,
                   cef_transition_type_t) override {
    record("OnLoadStart");
  }
  void OnLoadEnd(scoped_refptr<CefBrowser>, scoped_refptr<CefFrame>, int) override {
    record("OnLoadEnd");
  }
  void OnSetTitle(scoped_refptr<CefBrowser>, const std::wstring& title) override {
    titles.push_back(title);
    record("OnSetTitle");
  }
  void OnSetAddress(scoped_refptr<CefBrowser>, const std::wstring&) override {
    record("OnSetAddress");
  }
  void OnSetFavicon(scoped_refptr<CefBrowser>, scoped_refptr<CefImage>,
                    const CefString&) override {
    record("OnSetFavicon");
  }
  void OnSetFullscreen(scoped_refptr<CefBrowser>, bool) override { record("OnSetFullscreen"); }
  bool OnNavigateBlocked(scoped_refptr<CefBrowser>, const std::wstring&, const std::string&,
                         const std::string&) override {
    // Every blocked navigation or new page is answered false after logging, while keyboard, JS
    // dialog and file dialog calls are answered true.
    return record("OnNavigateBlocked"), false;
  }
  bool OnNewPageBlocked(scoped_refptr<CefBrowser>, const std::wstring&) override {
    return record("OnNewPageBlocked"), false;
  }
  bool OnKeyboardEmitted(scoped_refptr<CefBrowser>, const CefKeyEvent&) override {
    return record("OnKeyboardEmitted"), true;
  }
  void OnGotFocus(scoped_refptr<CefBrowser>) override { record("OnGotFocus"); }
  int OnSelectClientCertificate(scoped_refptr<CefBrowser>, bool, const CefString&, int,
                                const std::vector<scoped_refptr<CefX509Certificate>>&) override {
    return record("OnSelectClientCertificate"), 2;
  }
  bool OnJSDialog(scoped_refptr<CefBrowser>, const CefString&, cef_jsdialog_type_t,
                  const CefString&, const CefString&, scoped_refptr<CefJSDialogCallback>,
                  bool&) override {
    return record("OnJSDialog"), true;
  }
  void OnResetDialogState(scoped_refptr<CefBrowser>) override { record("OnResetDialogState"); }
  bool OnFileDialog(scoped_refptr<CefBrowser>, cef_file_dialog_mode_t, const CefString&,
                    const CefString&, const std::vector<CefString>&,
                    scoped_refptr<CefFileDialogCallback>) override {
    return record("OnFileDialog"), true;
  }

  std::string name;
  // Not owned; several views share it, so their entries interleave in call order.
  std::vector<std::string>* log;
  unsigned long viewHandle;
  unsigned long containerHandle;
  QuvRect attachRect;
  std::vector<std::wstring> loadedUrls;
  std::vector<std::wstring> titles;
  std::vector<int> windowStates;
  std::vector<BrowserInfo> attached;
  // Empty by default, in which case destruction only logs.
  std::function<void()> onDestroy;
  // Runs after each logged call, with the operation's name.
  std::function<void(const std::string&)> onCall;

 private:
  // A view named "A" logging OnSetTitle adds "A:OnSetTitle"; onCall then gets only "OnSetTitle".
  void record(const char* operation) {
    log->push_back(name + ":" + operation);
    if (onCall)
      onCall(operation);
  }
};

}  // namespace test

#endif  // TESTS_HOST_RECORDING_VIEW_H_
