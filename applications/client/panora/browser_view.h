#ifndef APPLICATIONS_CLIENT_PANORA_BROWSER_VIEW_H_
#define APPLICATIONS_CLIENT_PANORA_BROWSER_VIEW_H_

#include <string>
#include <vector>

#include "applications/client/panora/browser_info.h"
#include "applications/client/panora/quv_rect.h"
#include "platform/cef_browser.h"
#include "platform/cef_file_dialog_callback.h"
#include "platform/cef_frame.h"
#include "platform/cef_image.h"
#include "platform/cef_js_dialog_callback.h"
#include "platform/cef_key_event.h"
#include "platform/cef_ref_ptr.h"
#include "platform/cef_string.h"
#include "platform/cef_types.h"
#include "platform/cef_x509_certificate.h"

// The layouts a window takes at the program's request (BrowserView::SetWindowState); the numbers
// are those of the program's interface.
namespace window_state {
constexpr int kSignIn = 1;   // 400 x 250, without tabs and tool bar: the portal's sign-in
constexpr int kCompact = 2;  // 400 x 400, without tabs and tool bar
constexpr int kFull = 3;     // the whole window, as is any number but the two above
}  // namespace window_state

// What the program asks of a window, and the engine events of the window's pages. The program owns
// every window and destroys it through this interface.
class BrowserView {
 public:
  virtual ~BrowserView() = default;

  // Closes the window as its close button does.
  virtual void OnCloseView() = 0;
  // Asks the user whether to quit although `count` downloads are running or paused; true to quit.
  virtual bool ConfirmQuitWithDownloads(int /*count*/) { return true; }
  // X11 id of the top-level window.
  virtual unsigned long GetViewHandle() = 0;
  // X11 id of the page area's container, the parent of every page's native window.
  virtual unsigned long GetContanierHandle() = 0;
  // Loads the address in the current tab, or in a new tab when there is none.
  virtual void LoadUrl(std::wstring /*url*/) {}
  // The path chosen for a download; empty when cancelled.
  virtual std::wstring GetSaveFilePath(std::wstring suggestedName) = 0;
  // Opens the folder that holds the file.
  virtual void OpenFilePath(std::wstring path) = 0;
  virtual void OpenFile(std::wstring path) = 0;
  // Adopts an existing page as a new, selected tab.
  virtual void AttachBrowser(BrowserInfo info) = 0;
  // Global rectangle of the tab bar; zeros without one.
  virtual QuvRect GetAttachRect() = 0;
  virtual std::string GetThemeName() = 0;
  // The user settings as JSON text.
  virtual std::string GetSettingsItems() = 0;
  // Stores the home page or the language; false for any other name and when config.ini could not
  // be written.
  virtual bool SetSettingsItem(std::string name, std::string value) = 0;
  // One of window_state's layouts.
  virtual void SetWindowState(int state) = 0;

  virtual void OnBrowserCreated(scoped_refptr<CefBrowser> browser) = 0;
  virtual void OnBrowserClosing(scoped_refptr<CefBrowser> browser) = 0;
  virtual void OnBrowserClosed(scoped_refptr<CefBrowser> browser) = 0;
  // The user chose to stay on a page the window asked to close.
  virtual void OnBrowserCloseRefused(scoped_refptr<CefBrowser> /*browser*/) {}
  virtual void OnPopupCreated(scoped_refptr<CefBrowser> browser) = 0;
  virtual void OnNewPage(scoped_refptr<CefBrowser> browser, const std::wstring& url) = 0;
  virtual void OnLoadStart(scoped_refptr<CefBrowser> browser, scoped_refptr<CefFrame> frame,
                           cef_transition_type_t transition) = 0;
  virtual void OnLoadEnd(scoped_refptr<CefBrowser> browser, scoped_refptr<CefFrame> frame,
                         int httpStatusCode) = 0;
  // The page's navigation ended without a new document: it shows what it showed before.
  virtual void OnLoadAbandoned(scoped_refptr<CefBrowser> /*browser*/) {}
  virtual void OnSetTitle(scoped_refptr<CefBrowser> /*browser*/, const std::wstring& /*title*/) {}
  virtual void OnSetAddress(scoped_refptr<CefBrowser> /*browser*/, const std::wstring& /*url*/) {}
  virtual void OnSetFavicon(scoped_refptr<CefBrowser> /*browser*/,
                            scoped_refptr<CefImage> /*image*/, const CefString& /*iconUrl*/) {}
  virtual void OnSetFullscreen(scoped_refptr<CefBrowser> /*browser*/, bool /*fullscreen*/) {}
  // A navigation the program's filter stopped; the two texts come from the host framework.
  virtual bool OnNavigateBlocked(scoped_refptr<CefBrowser> /*browser*/,
                                 const std::wstring& /*url*/, const std::string& /*first*/,
                                 const std::string& /*second*/) {
    return false;
  }
  virtual bool OnNewPageBlocked(scoped_refptr<CefBrowser> /*browser*/,
                                const std::wstring& /*url*/) {
    return false;
  }
  // Keys pressed inside a page; true when handled.
  virtual bool OnKeyboardEmitted(scoped_refptr<CefBrowser> /*browser*/,
                                 const CefKeyEvent& /*event*/) {
    return false;
  }
  virtual void OnGotFocus(scoped_refptr<CefBrowser> /*browser*/) {}
  // The index of the chosen certificate, or -1.
  virtual int OnSelectClientCertificate(
      scoped_refptr<CefBrowser> browser, bool isProxy, const CefString& host, int port,
      const std::vector<scoped_refptr<CefX509Certificate>>& certificates) = 0;
  virtual bool OnJSDialog(scoped_refptr<CefBrowser> /*browser*/, const CefString& /*originUrl*/,
                          cef_jsdialog_type_t /*type*/, const CefString& /*messageText*/,
                          const CefString& /*defaultPromptText*/,
                          scoped_refptr<CefJSDialogCallback> /*callback*/,
                          bool& /*suppressMessage*/) {
    return false;
  }
  // The page's dialogs end as cancelled and what it was allowed is forgotten.
  virtual void OnResetDialogState(scoped_refptr<CefBrowser> /*browser*/) {}
  virtual bool OnFileDialog(scoped_refptr<CefBrowser> /*browser*/, cef_file_dialog_mode_t /*mode*/,
                            const CefString& /*title*/, const CefString& /*defaultFilePath*/,
                            const std::vector<CefString>& /*acceptFilters*/,
                            scoped_refptr<CefFileDialogCallback> /*callback*/) {
    return false;
  }
};

#endif  // APPLICATIONS_CLIENT_PANORA_BROWSER_VIEW_H_
