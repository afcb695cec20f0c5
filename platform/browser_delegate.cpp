/*
 * Gives every BrowserDelegate hook a default body, so a subclass overrides only the events it
 * handles. Notification hooks do nothing and ignore their arguments; hooks that answer return a
 * fixed value, and callback objects passed in are released without being called.
 */
#include "platform/browser_delegate.h"

#include "platform/cef_before_download_callback.h"
#include "platform/cef_browser.h"
#include "platform/cef_download_item.h"
#include "platform/cef_download_item_callback.h"
#include "platform/cef_file_dialog_callback.h"
#include "platform/cef_frame.h"
#include "platform/cef_image.h"
#include "platform/cef_js_dialog_callback.h"
#include "platform/cef_post_data.h"
#include "platform/cef_process_message.h"
#include "platform/cef_response.h"
#include "platform/cef_x509_certificate.h"

namespace vesk {

// The lifecycle hooks do nothing by default; OnPageCloseBlocked returns false.
void BrowserDelegate::OnBrowserCreated(scoped_refptr<CefBrowser>) {}
void BrowserDelegate::OnBrowserClosing(scoped_refptr<CefBrowser>) {}
void BrowserDelegate::OnBrowserCloseRefused(scoped_refptr<CefBrowser>) {}
bool BrowserDelegate::OnPageCloseBlocked(scoped_refptr<CefBrowser>) { return false; }
void BrowserDelegate::OnBrowserClosed(scoped_refptr<CefBrowser>) {}
// Load, address, title, favicon, fullscreen and console notifications are ignored; the strings and
// images they carry are not kept.
void BrowserDelegate::OnLoadStart(scoped_refptr<CefBrowser>, scoped_refptr<CefFrame>,
                                  cef_transition_type_t) {}
void BrowserDelegate::OnLoadEnd(scoped_refptr<CefBrowser>, scoped_refptr<CefFrame>, int) {}
void BrowserDelegate::OnSetAddress(scoped_refptr<CefBrowser>, const std::wstring&) {}
void BrowserDelegate::OnSetTitle(scoped_refptr<CefBrowser>, const std::wstring&) {}
void BrowserDelegate::OnSetFavicon(scoped_refptr<CefBrowser>, scoped_refptr<CefImage>,
                                   const CefString&) {}
void BrowserDelegate::OnSetFullscreen(scoped_refptr<CefBrowser>, bool) {}
void BrowserDelegate::OnConsoleMessage(scoped_refptr<CefBrowser>, cef_log_severity_t,
                                       const CefString&, const CefString&, int) {}
void BrowserDelegate::OnLoadError(scoped_refptr<CefFrame>, cef_errorcode_t, const CefString&,
                                  const CefString&) {}
void BrowserDelegate::OnLoadAbandoned(scoped_refptr<CefBrowser>) {}

void BrowserDelegate::OnSetLoadingState(scoped_refptr<CefBrowser>, bool, bool, bool) {}
void BrowserDelegate::OnSetDraggableRegions(scoped_refptr<CefBrowser>,
                                            const std::vector<CefDraggableRegion>&) {}
void BrowserDelegate::OnNewPage(scoped_refptr<CefBrowser>, const std::wstring&) {}
// Both blocked-check hooks answer true by default, whatever address or strings are passed; a
// subclass needing another answer must override them.
bool BrowserDelegate::OnNavigateBlocked(scoped_refptr<CefBrowser>, const std::wstring&,
                                        const std::string&, const std::string&) {
  return true;
}
bool BrowserDelegate::OnNewPageBlocked(scoped_refptr<CefBrowser>, const std::wstring&) {
  return true;
}
// The popup hook returns 0 for every target and disposition.
unsigned long BrowserDelegate::OnBeforPopup(scoped_refptr<CefBrowser>, const CefString&,
                                            const CefString&, cef_window_open_disposition_t) {
  return 0;
}
void BrowserDelegate::OnPopupCreated(scoped_refptr<CefBrowser>) {}
// Key events are answered false and focus changes ignored.
bool BrowserDelegate::OnKeyboardEmitted(scoped_refptr<CefBrowser>, const CefKeyEvent&) {
  return false;
}
void BrowserDelegate::OnGotFocus(scoped_refptr<CefBrowser>) {}
// The header map and post data are left as they came in and false is returned; OnResourceResponse
// likewise leaves the response byte vector untouched.
bool BrowserDelegate::OnBeforeResourceLoad(scoped_refptr<CefBrowser>, scoped_refptr<CefFrame>,
                                           CefRequest::HeaderMap&, scoped_refptr<CefPostData>) {
  return false;
}
bool BrowserDelegate::OnResourceResponse(scoped_refptr<CefBrowser>, scoped_refptr<CefFrame>,
                                         scoped_refptr<CefRequest>, scoped_refptr<CefResponse>,
                                         std::vector<unsigned char>&) {
  return false;
}
// -1 names no position in the certificate list, whose indexes start at 0.
int BrowserDelegate::OnSelectClientCertificate(
    scoped_refptr<CefBrowser>, bool, const CefString&, int,
    const std::vector<scoped_refptr<CefX509Certificate>>&) {
  return -1;
}
// The bool out-parameter is not written, so it keeps whatever value the caller set; the dialog
// callback is never run.
bool BrowserDelegate::OnJSDialog(scoped_refptr<CefBrowser>, const CefString&, cef_jsdialog_type_t,
                                 const CefString&, const CefString&,
                                 scoped_refptr<CefJSDialogCallback>, bool&) {
  return false;
}
void BrowserDelegate::OnResetDialogState(scoped_refptr<CefBrowser>) {}
// The file dialog default returns false and never runs its callback.
bool BrowserDelegate::OnFileDialog(scoped_refptr<CefBrowser>, cef_file_dialog_mode_t,
                                   const CefString&, const CefString&,
                                   const std::vector<CefString>&,
                                   scoped_refptr<CefFileDialogCallback>) {
  return false;
}
// Process messages and download events are dropped; the download callbacks are released without
// being called.
void BrowserDelegate::OnProcessMessageReceived(scoped_refptr<CefBrowser>, scoped_refptr<CefFrame>,
                                               cef_process_id_t,
                                               scoped_refptr<CefProcessMessage>) {}
void BrowserDelegate::OnBeforeDownload(scoped_refptr<CefBrowser>, scoped_refptr<CefDownloadItem>,
                                       const CefString&,
                                       scoped_refptr<CefBeforeDownloadCallback>) {}
void BrowserDelegate::OnDownloadUpdated(scoped_refptr<CefBrowser>,
                                        scoped_refptr<CefDownloadItem>,
                                        scoped_refptr<CefDownloadItemCallback>) {}

// Defined out of line as the default destructor; the base holds nothing of its own to release.
BrowserDelegate::~BrowserDelegate() = default;

}  // namespace vesk
