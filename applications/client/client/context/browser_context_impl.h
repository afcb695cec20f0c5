#ifndef APPLICATIONS_CLIENT_CLIENT_CONTEXT_BROWSER_CONTEXT_IMPL_H_
#define APPLICATIONS_CLIENT_CLIENT_CONTEXT_BROWSER_CONTEXT_IMPL_H_

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "applications/client/panora/browser_context.h"
#include "platform/browser_delegate.h"
#include "platform/quv_browser_host.h"

class BrowserView;
struct BrowserContextImplPrivate;

// The hub of the browser process: receives every engine event from the host framework and every
// request of the windows. It owns the framework host, the windows (by the X11 id of their
// top-level window) and a record per engine browser naming the window that holds it. Page events
// go to that window; events that create pages or ask for new ones go to the window topmost on
// the screen.
class BrowserContextImpl : public vesk::BrowserDelegate, public BrowserContext {
 public:
  // Makes a window bound to the context.
  using ViewFactory = std::function<BrowserView*(BrowserContext*)>;
  // Makes the framework host that reports to the delegate.
  using HostFactory =
      std::function<std::unique_ptr<vesk::QuvBrowserHost>(vesk::BrowserDelegate*)>;

  // Maps the built-in pages' archive, then creates the framework host. Windows come from
  // `createView` (the window library's CreateBrowserView); the host from `createHost`, by default
  // the framework's own.
  explicit BrowserContextImpl(ViewFactory createView, HostFactory createHost = {});
  BrowserContextImpl(const BrowserContextImpl&) = delete;
  BrowserContextImpl& operator=(const BrowserContextImpl&) = delete;

  // vesk::BrowserDelegate; slots not listed keep the framework's defaults.
  void OnBrowserCreated(scoped_refptr<CefBrowser> browser) override;
  void OnBrowserClosing(scoped_refptr<CefBrowser> browser) override;
  void OnBrowserCloseRefused(scoped_refptr<CefBrowser> browser) override;
  bool OnPageCloseBlocked(scoped_refptr<CefBrowser> browser) override;
  void OnBrowserClosed(scoped_refptr<CefBrowser> browser) override;
  void OnLoadStart(scoped_refptr<CefBrowser> browser, scoped_refptr<CefFrame> frame,
                   cef_transition_type_t transition) override;
  void OnLoadAbandoned(scoped_refptr<CefBrowser> browser) override;
  void OnLoadEnd(scoped_refptr<CefBrowser> browser, scoped_refptr<CefFrame> frame,
                 int httpStatusCode) override;
  void OnSetAddress(scoped_refptr<CefBrowser> browser, const std::wstring& url) override;
  void OnSetTitle(scoped_refptr<CefBrowser> browser, const std::wstring& title) override;
  void OnSetFavicon(scoped_refptr<CefBrowser> browser, scoped_refptr<CefImage> image,
                    const CefString& iconUrl) override;
  void OnSetFullscreen(scoped_refptr<CefBrowser> browser, bool fullscreen) override;
  void OnLoadError(scoped_refptr<CefFrame> frame, cef_errorcode_t errorCode,
                   const CefString& errorText, const CefString& failedUrl) override;
  void OnNewPage(scoped_refptr<CefBrowser> browser, const std::wstring& url) override;
  bool OnNavigateBlocked(scoped_refptr<CefBrowser> browser, const std::wstring& url,
                         const std::string& frameKind, const std::string& navigationKind) override;
  bool OnNewPageBlocked(scoped_refptr<CefBrowser> browser, const std::wstring& url) override;
  unsigned long OnBeforPopup(scoped_refptr<CefBrowser> browser, const CefString& targetUrl,
                             const CefString& targetFrameName,
                             cef_window_open_disposition_t disposition) override;
  void OnPopupCreated(scoped_refptr<CefBrowser> browser) override;
  bool OnKeyboardEmitted(scoped_refptr<CefBrowser> browser, const CefKeyEvent& event) override;
  void OnGotFocus(scoped_refptr<CefBrowser> browser) override;
  int OnSelectClientCertificate(
      scoped_refptr<CefBrowser> browser, bool isProxy, const CefString& host, int port,
      const std::vector<scoped_refptr<CefX509Certificate>>& certificates) override;
  bool OnJSDialog(scoped_refptr<CefBrowser> browser, const CefString& originUrl,
                  cef_jsdialog_type_t type, const CefString& messageText,
                  const CefString& defaultPromptText, scoped_refptr<CefJSDialogCallback> callback,
                  bool& suppressMessage) override;
  void OnResetDialogState(scoped_refptr<CefBrowser> browser) override;
  bool OnFileDialog(scoped_refptr<CefBrowser> browser, cef_file_dialog_mode_t mode,
                    const CefString& title, const CefString& defaultFilePath,
                    const std::vector<CefString>& acceptFilters,
                    scoped_refptr<CefFileDialogCallback> callback) override;
  void OnProcessMessageReceived(scoped_refptr<CefBrowser> browser, scoped_refptr<CefFrame> frame,
                                cef_process_id_t source,
                                scoped_refptr<CefProcessMessage> message) override;
  void OnBeforeDownload(scoped_refptr<CefBrowser> browser, scoped_refptr<CefDownloadItem> item,
                        const CefString& suggestedName,
                        scoped_refptr<CefBeforeDownloadCallback> callback) override;
  void OnDownloadUpdated(scoped_refptr<CefBrowser> browser, scoped_refptr<CefDownloadItem> item,
                         scoped_refptr<CefDownloadItemCallback> callback) override;

  // Removes the records, destroys the windows left (the host still running), then the host.
  ~BrowserContextImpl() override;

  // BrowserContext
  void QuitApplication() override;
  bool MayCloseView(unsigned long view) override;
  unsigned long AddNewView(std::wstring url) override;
  void CloseView(unsigned long view) override;
  void ReattachBrowser(BrowserInfo info, unsigned long targetView) override;
  std::unordered_map<unsigned long, QuvRect> GetAllViewAttachRect() override;
  scoped_refptr<CefBrowser> GetBrowser(int browserId) override;
  int NewPage(unsigned long container, const std::wstring& url) override;
  void DelPage(int browserId) override;
  void ClosePage(int browserId) override;
  void ShowPage(int browserId, int x, int y, int width, int height) override;
  void HidePage(int browserId) override;
  void LoadURL(int browserId, const std::wstring& url) override;
  void GoBack(int browserId) override;
  void GoForward(int browserId) override;
  void ReLoad(int browserId) override;
  void InvalidateView(int browserId, int x, int y, int width, int height) override;
  void UpdateZoom(int browserId, int delta) override;
  void PrintPage(int browserId) override;
  void ClearCache(scoped_refptr<CefClearCacheCallback> callback) override;

  // The handle of the topmost registered window, or 0. With one window the X server is not asked.
  unsigned long geTopViewHandle();
  // The window holding the browser, or null.
  BrowserView* getViewByBrowser(scoped_refptr<CefBrowser> browser);

 private:
  BrowserView* topmostView();
  // Records the browser for the topmost window and returns that window; null (no record) when
  // there is none.
  BrowserView* recordForTopmost(scoped_refptr<CefBrowser> browser);

  std::unique_ptr<BrowserContextImplPrivate> d;
};

#endif  // APPLICATIONS_CLIENT_CLIENT_CONTEXT_BROWSER_CONTEXT_IMPL_H_
