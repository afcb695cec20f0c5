#ifndef PLATFORM_BROWSER_DELEGATE_H_
#define PLATFORM_BROWSER_DELEGATE_H_

#include <string>
#include <vector>

#include "platform/cef_draggable_region.h"
#include "platform/cef_key_event.h"
#include "platform/cef_ref_ptr.h"
#include "platform/cef_request.h"
#include "platform/cef_string.h"
#include "platform/cef_types.h"
#include "platform/vesk_export.h"

class CefBeforeDownloadCallback;
class CefBrowser;
class CefDownloadItem;
class CefDownloadItemCallback;
class CefFileDialogCallback;
class CefFrame;
class CefImage;
class CefJSDialogCallback;
class CefPostData;
class CefProcessMessage;
class CefResponse;
class CefX509Certificate;

namespace vesk {

// The engine's events, delivered by the framework on the main thread and never inside the
// program's own call that caused them. Texts the engine produced come as CefString, texts of
// the framework (addresses, titles) as std::wstring. The default bodies do nothing and give
// the answers that leave the engine's own behaviour.
class VESK_EXPORT BrowserDelegate {
 public:
  // A page made by QuvBrowserHost::NewPage exists (reported after NewPage has returned).
  virtual void OnBrowserCreated(scoped_refptr<CefBrowser> browser);
  // A page is about to close (DelPage, or the page's own window.close()).
  virtual void OnBrowserClosing(scoped_refptr<CefBrowser> browser);
  // A close asked for without force (CefBrowserHost::CloseBrowser) was refused: the user chose
  // to stay on the page.
  virtual void OnBrowserCloseRefused(scoped_refptr<CefBrowser> browser);
  // The page's own script asks to close it (window.close()): true keeps it open; it closes
  // otherwise (the default).
  virtual bool OnPageCloseBlocked(scoped_refptr<CefBrowser> browser);
  // The page is gone; its id is unknown to the host from now on.
  virtual void OnBrowserClosed(scoped_refptr<CefBrowser> browser);
  // A navigation of `frame` began; TT_LINK (0) when the user followed a link.
  virtual void OnLoadStart(scoped_refptr<CefBrowser> browser, scoped_refptr<CefFrame> frame,
                           cef_transition_type_t transition);
  // `frame` finished loading. The HTTP status is 200 for pages the framework serves itself and
  // 0 where the engine does not tell it.
  virtual void OnLoadEnd(scoped_refptr<CefBrowser> browser, scoped_refptr<CefFrame> frame,
                         int httpStatusCode);
  virtual void OnSetAddress(scoped_refptr<CefBrowser> browser, const std::wstring& url);
  virtual void OnSetTitle(scoped_refptr<CefBrowser> browser, const std::wstring& title);
  virtual void OnSetFavicon(scoped_refptr<CefBrowser> browser, scoped_refptr<CefImage> image,
                            const CefString& iconUrl);
  virtual void OnSetFullscreen(scoped_refptr<CefBrowser> browser, bool fullscreen);
  virtual void OnConsoleMessage(scoped_refptr<CefBrowser> browser, cef_log_severity_t level,
                                const CefString& message, const CefString& source, int line);
  // `frame` failed to load `failedUrl`; `errorText` is the engine's name of the error, such as
  // "ERR_CONNECTION_REFUSED".
  virtual void OnLoadError(scoped_refptr<CefFrame> frame, cef_errorcode_t errorCode,
                           const CefString& errorText, const CefString& failedUrl);
  // A navigation of the main frame ended without a new document and without an error (a
  // download, an answer with no content): the page still shows what it showed before.
  virtual void OnLoadAbandoned(scoped_refptr<CefBrowser> browser);
  virtual void OnSetLoadingState(scoped_refptr<CefBrowser> browser, bool isLoading,
                                 bool canGoBack, bool canGoForward);
  virtual void OnSetDraggableRegions(scoped_refptr<CefBrowser> browser,
                                     const std::vector<CefDraggableRegion>& regions);
  // The page asked for `url` in a new tab (a link with a target, or a tab-opening window.open);
  // the engine opens nothing itself.
  virtual void OnNewPage(scoped_refptr<CefBrowser> browser, const std::wstring& url);
  // The navigation filter stopped a navigation to `url`; it was not made. `frameKind` is "main"
  // or "sub", `navigationKind` names how it came about ("link", "typed", "form", "back_forward",
  // "reload", "redirect" or "other").
  virtual bool OnNavigateBlocked(scoped_refptr<CefBrowser> browser, const std::wstring& url,
                                 const std::string& frameKind, const std::string& navigationKind);
  virtual bool OnNewPageBlocked(scoped_refptr<CefBrowser> browser, const std::wstring& url);
  // A page opens a pop-up window. Answer the X11 window to hold it, or 0 to refuse it.
  virtual unsigned long OnBeforPopup(scoped_refptr<CefBrowser> browser, const CefString& targetUrl,
                                     const CefString& targetFrameName,
                                     cef_window_open_disposition_t disposition);
  // The pop-up accepted by OnBeforPopup exists as a page of its own.
  virtual void OnPopupCreated(scoped_refptr<CefBrowser> browser);
  // A key went down or up inside the page; true keeps it from the page.
  virtual bool OnKeyboardEmitted(scoped_refptr<CefBrowser> browser, const CefKeyEvent& event);
  virtual void OnGotFocus(scoped_refptr<CefBrowser> browser);
  virtual bool OnBeforeResourceLoad(scoped_refptr<CefBrowser> browser,
                                    scoped_refptr<CefFrame> frame, CefRequest::HeaderMap& headers,
                                    scoped_refptr<CefPostData> postData);
  virtual bool OnResourceResponse(scoped_refptr<CefBrowser> browser, scoped_refptr<CefFrame> frame,
                                  scoped_refptr<CefRequest> request,
                                  scoped_refptr<CefResponse> response,
                                  std::vector<unsigned char>& body);
  // A server asks for a client certificate: answer the index of the chosen one, or -1.
  virtual int OnSelectClientCertificate(
      scoped_refptr<CefBrowser> browser, bool isProxy, const CefString& host, int port,
      const std::vector<scoped_refptr<CefX509Certificate>>& certificates);
  // True when the program answers the dialog through `callback`; false lets the engine decide.
  virtual bool OnJSDialog(scoped_refptr<CefBrowser> browser, const CefString& originUrl,
                          cef_jsdialog_type_t type, const CefString& messageText,
                          const CefString& defaultPromptText,
                          scoped_refptr<CefJSDialogCallback> callback, bool& suppressMessage);
  // The page's dialogs are to end as cancelled and its dialog state to be forgotten: its main
  // frame holds a new document, or the program is taking it to another one.
  virtual void OnResetDialogState(scoped_refptr<CefBrowser> browser);
  // True when the program answers the chooser through `callback`.
  virtual bool OnFileDialog(scoped_refptr<CefBrowser> browser, cef_file_dialog_mode_t mode,
                            const CefString& title, const CefString& defaultFilePath,
                            const std::vector<CefString>& acceptFilters,
                            scoped_refptr<CefFileDialogCallback> callback);
  virtual void OnProcessMessageReceived(scoped_refptr<CefBrowser> browser,
                                        scoped_refptr<CefFrame> frame, cef_process_id_t source,
                                        scoped_refptr<CefProcessMessage> message);
  // A download is about to start; without Continue on `callback` it is cancelled.
  virtual void OnBeforeDownload(scoped_refptr<CefBrowser> browser,
                                scoped_refptr<CefDownloadItem> item,
                                const CefString& suggestedName,
                                scoped_refptr<CefBeforeDownloadCallback> callback);
  virtual void OnDownloadUpdated(scoped_refptr<CefBrowser> browser,
                                 scoped_refptr<CefDownloadItem> item,
                                 scoped_refptr<CefDownloadItemCallback> callback);

  virtual ~BrowserDelegate();
};

}  // namespace vesk

#endif  // PLATFORM_BROWSER_DELEGATE_H_
