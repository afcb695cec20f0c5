/*
 * Declares the top-level browser window, which is at once a FramelessWidget for moving and
 * resizing and the BrowserView that the browser side calls back into. Tab commands take tab bar
 * indices, while the callbacks name their page by its CefBrowser. The window's state sits in
 * BrowserViewImplPrivate behind `d`, so this header needs only forward declarations of the types
 * it touches. RMOLogin is static and can be called without a window.
 */
#ifndef APPLICATIONS_CLIENT_PANORA_WINDOW_BROWSER_VIEW_IMPL_H_
#define APPLICATIONS_CLIENT_PANORA_WINDOW_BROWSER_VIEW_IMPL_H_

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "applications/client/panora/browser_view.h"
#include "applications/client/panora/window/frameless_widget.h"

// Forward declarations suffice because this header uses these types only through pointers,
// references and std::unique_ptr.
class BrowserContext;
namespace base {
namespace files {
class DeploymentSettings;
}  // namespace files
}  // namespace base
class BrowserViewImplPrivate;

// One top-level browser window: title bar with tabs, tool bar with the address field, menu, and
// the page area that holds the native windows of its pages.
class BrowserViewImpl : public FramelessWidget, public BrowserView {
  Q_OBJECT

 public:
  explicit BrowserViewImpl(BrowserContext* context, QWidget* parent = nullptr);
  // Declared here and defined out of line, where BrowserViewImplPrivate is a complete type, as
  // std::unique_ptr requires in order to delete it.
  ~BrowserViewImpl() override;

  // Copying is deleted: a QObject-derived widget cannot be copied, and `d` has a single owner.
  BrowserViewImpl(const BrowserViewImpl&) = delete;
  BrowserViewImpl& operator=(const BrowserViewImpl&) = delete;

  BrowserContext* getBrowserContext() const;
  void setTitle(const std::wstring& title);

  bool addTab(const std::wstring& url);
  void selectTab(int index);
  void sortTopTab();
  void closeTab(int index);
  void closeAllTabs();
  void closePage(int id);
  // `target` has the same type as the native handles returned by GetViewHandle and
  // GetContanierHandle.
  void detachTab(int index, unsigned long target);
  int getTabbarIndexByData(int id) const;

  // Portal sign-in with the passport's code: the exchange, then the permission lookup; uses
  // nothing of the window. "-1" when no varkonId came back, "-5" when a request timed out. The
  // overload without settings uses the installation's deployment settings.
  static QString RMOLogin(std::wstring code);
  // `settings` is taken by const reference, so the caller keeps ownership and the object must
  // outlive the call.
  static QString RMOLogin(std::wstring code, const base::files::DeploymentSettings& settings);

  // BrowserView
  void OnCloseView() override;
  bool ConfirmQuitWithDownloads(int count) override;
  // Native handles are passed as unsigned long. This is the form that AttachBrowser and detachTab
  // work with.
  unsigned long GetViewHandle() override;
  unsigned long GetContanierHandle() override;
  void LoadUrl(std::wstring url) override;
  std::wstring GetSaveFilePath(std::wstring suggestedName) override;
  void OpenFilePath(std::wstring path) override;
  void OpenFile(std::wstring path) override;
  void AttachBrowser(BrowserInfo info) override;
  QuvRect GetAttachRect() override;
  std::string GetThemeName() override;
  std::string GetSettingsItems() override;
  bool SetSettingsItem(std::string name, std::string value) override;
  void SetWindowState(int state) override;
  // Each browser callback names its page by the CefBrowser reference-counted pointer, not by a tab
  // index. getTabbarIndexByData maps an id back to an index.
  void OnBrowserCreated(scoped_refptr<CefBrowser> browser) override;
  void OnBrowserClosing(scoped_refptr<CefBrowser> browser) override;
  void OnBrowserClosed(scoped_refptr<CefBrowser> browser) override;
  void OnBrowserCloseRefused(scoped_refptr<CefBrowser> browser) override;
  void OnPopupCreated(scoped_refptr<CefBrowser> browser) override;
  void OnNewPage(scoped_refptr<CefBrowser> browser, const std::wstring& url) override;
  void OnLoadStart(scoped_refptr<CefBrowser> browser, scoped_refptr<CefFrame> frame,
                   cef_transition_type_t transition) override;
  void OnLoadEnd(scoped_refptr<CefBrowser> browser, scoped_refptr<CefFrame> frame,
                 int httpStatusCode) override;
  void OnLoadAbandoned(scoped_refptr<CefBrowser> browser) override;
  void OnSetTitle(scoped_refptr<CefBrowser> browser, const std::wstring& title) override;
  void OnSetAddress(scoped_refptr<CefBrowser> browser, const std::wstring& url) override;
  void OnSetFavicon(scoped_refptr<CefBrowser> browser, scoped_refptr<CefImage> image,
                    const CefString& iconUrl) override;
  void OnSetFullscreen(scoped_refptr<CefBrowser> browser, bool fullscreen) override;
  bool OnNavigateBlocked(scoped_refptr<CefBrowser> browser, const std::wstring& url,
                         const std::string& first, const std::string& second) override;
  bool OnNewPageBlocked(scoped_refptr<CefBrowser> browser, const std::wstring& url) override;
  bool OnKeyboardEmitted(scoped_refptr<CefBrowser> browser, const CefKeyEvent& event) override;
  void OnGotFocus(scoped_refptr<CefBrowser> browser) override;
  int OnSelectClientCertificate(
      scoped_refptr<CefBrowser> browser, bool isProxy, const CefString& host, int port,
      const std::vector<scoped_refptr<CefX509Certificate>>& certificates) override;
  // `suppressMessage` is an out-parameter written through the reference, alongside the bool
  // result.
  bool OnJSDialog(scoped_refptr<CefBrowser> browser, const CefString& originUrl,
                  cef_jsdialog_type_t type, const CefString& messageText,
                  const CefString& defaultPromptText, scoped_refptr<CefJSDialogCallback> callback,
                  bool& suppressMessage) override;
  void OnResetDialogState(scoped_refptr<CefBrowser> browser) override;
  bool OnFileDialog(scoped_refptr<CefBrowser> browser, cef_file_dialog_mode_t mode,
                    const CefString& title, const CefString& defaultFilePath,
                    const std::vector<CefString>& acceptFilters,
                    scoped_refptr<CefFileDialogCallback> callback) override;

 protected:
  // Qt event handlers. The mouse handlers are inherited from FramelessWidget, so moving and edge
  // resizing still come from the base class.
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void initUI();
  void initConnections();
  void initPageArea();

  // The context's command for the tab in front; nothing without a tab.
  std::function<void()> onCurrentPage(void (BrowserContext::*command)(int));
  // Gives the current page the page area's size, in device pixels.
  void fitCurrentPage();

  // The only data member. Every piece of window state lives in the private class.
  std::unique_ptr<BrowserViewImplPrivate> d;
};

#endif  // APPLICATIONS_CLIENT_PANORA_WINDOW_BROWSER_VIEW_IMPL_H_
