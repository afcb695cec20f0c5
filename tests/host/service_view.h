#ifndef TESTS_HOST_SERVICE_VIEW_H_
#define TESTS_HOST_SERVICE_VIEW_H_

#include <string>
#include <vector>

#include "applications/client/panora/browser_view.h"

namespace test {

// A window double for the services a page asks of its window: it answers settings, theme and the
// save path with the values the test sets, and records the paths it is asked to open, the names
// it is offered for saving and the questions about quitting. Page events are ignored.
class ServiceView : public BrowserView {
 public:
  ServiceView(unsigned long viewHandle, unsigned long containerHandle)
      : viewHandle(viewHandle), containerHandle(containerHandle) {}

  void OnCloseView() override { ++closeRequests; }
  bool ConfirmQuitWithDownloads(int count) override {
    quitQuestions.push_back(count);
    return quitAnswer;
  }
  unsigned long GetViewHandle() override { return viewHandle; }
  unsigned long GetContanierHandle() override { return containerHandle; }
  std::wstring GetSaveFilePath(std::wstring suggestedName) override {
    offeredNames.push_back(suggestedName);
    return saveFolder.empty() ? savePath : saveFolder + L"/" + suggestedName;
  }
  void OpenFilePath(std::wstring path) override { openedFolders.push_back(path); }
  void OpenFile(std::wstring path) override { openedFiles.push_back(path); }
  void AttachBrowser(BrowserInfo) override {}
  QuvRect GetAttachRect() override { return QuvRect(); }
  std::string GetThemeName() override { return themeName; }
  std::string GetSettingsItems() override { return settingsItems; }
  bool SetSettingsItem(std::string name, std::string value) override {
    settingsChanges.push_back(name + "=" + value);
    return acceptSettings;
  }
  void SetWindowState(int) override {}
  void OnBrowserCreated(scoped_refptr<CefBrowser>) override {}
  void OnBrowserClosing(scoped_refptr<CefBrowser>) override {}
  void OnBrowserClosed(scoped_refptr<CefBrowser>) override {}
  void OnPopupCreated(scoped_refptr<CefBrowser>) override {}
  void OnNewPage(scoped_refptr<CefBrowser>, const std::wstring&) override {}
  void OnLoadStart(scoped_refptr<CefBrowser>, scoped_refptr<CefFrame>,
                   cef_transition_type_t) override {}
  void OnLoadEnd(scoped_refptr<CefBrowser>, scoped_refptr<CefFrame>, int) override {}
  int OnSelectClientCertificate(scoped_refptr<CefBrowser>, bool, const CefString&, int,
                                const std::vector<scoped_refptr<CefX509Certificate>>&) override {
    return -1;
  }

  unsigned long viewHandle;
  unsigned long containerHandle;
  std::wstring savePath;
  // When set, every download is saved there under the name it is offered.
  std::wstring saveFolder;
  std::string themeName = "dark";
  std::string settingsItems = "{\"language\":\"en-US\"}";
  bool acceptSettings = true;
  // The download counts the window was asked to quit with, and its answer.
  std::vector<int> quitQuestions;
  bool quitAnswer = false;
  int closeRequests = 0;
  std::vector<std::wstring> offeredNames;
  std::vector<std::wstring> openedFolders;
  std::vector<std::wstring> openedFiles;
  std::vector<std::string> settingsChanges;
};

}  // namespace test

#endif  // TESTS_HOST_SERVICE_VIEW_H_
