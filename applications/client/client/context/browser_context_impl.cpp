/*
 * Routes engine events and window requests between the framework host, the registered windows and
 * a record per browser. A record is made when a browser or popup is created and names the topmost
 * window. Every later event of that browser finds its window through the record, keyed by the
 * native window handle of the browser's host. An event is dropped when no record is found. Closing
 * the last window and quitting pass through confirmQuit once, and the loss of the last window ends
 * the message loop. The destructor saves the records and tears the windows down before the host,
 * which they may still call.
 */
#include "applications/client/client/context/browser_context_impl.h"

#include <algorithm>
#include <iostream>
#include <utility>

#include "applications/client/client/context/browser_context_impl_private.h"
#include "applications/client/client/context/load_error_page.h"
#include "applications/client/client/page_calls/page_command_dispatcher.h"
#include "applications/client/client/startup/startup_notice.h"
#include "applications/client/client/context/window_stacking.h"
#include "applications/client/panora/browser_view.h"
#include "applications/client/built_in_pages/built_in_pages.h"
#include "base/deployment_settings.h"
#include "base/file_util.h"
#include "base/str_util.h"
#include "platform/cef_browser.h"
#include "platform/cef_browser_host.h"
#include "platform/cef_browser_settings.h"
#include "platform/cef_frame.h"
#include "platform/cef_process.h"
#include "platform/vesk.h"

namespace {

// Cache kinds the host clears: all of them.
constexpr int kClearAllCaches = 3;

// The built-in pages' archive is served under "chrome://settings/".
constexpr wchar_t kBuiltInPagesHost[] = L"settings";

bool contains(const std::wstring& text, const std::wstring& part) {
  return text.find(part) != std::wstring::npos;
}

}  // namespace

BrowserContextImpl::BrowserContextImpl(ViewFactory createView, HostFactory createHost)
    : d(std::make_unique<BrowserContextImplPrivate>()) {
  d->createView = std::move(createView);
  const std::string archive = base::utils::PathBesideExecutable("webapp.zip");
  const std::string& password = base::files::DeploymentSettings::instance().archivePassword();
  // The archive is mapped, and its outcome reported with whether a password was set, before the
  // host exists; a failed mapping does not stop construction.
  startup_notice::ReportArchive(
      archive,
      vesk::InsertResourceFileMap(kBuiltInPagesHost, base::utils::Str2WStr(archive),
                                  base::utils::UTF8ToWString(password)),
      !password.empty());
  // Started before the host is created, since from then on host events such as OnBeforeDownload
  // reach the downloads.
  d->downloads.Start();
  // Without a factory, the framework's own host reports to this delegate.
  d->host = createHost ? createHost(this) : std::make_unique<vesk::QuvBrowserHost>(this);
}

// Delegate slots, in the framework's order.

void BrowserContextImpl::OnBrowserCreated(scoped_refptr<CefBrowser> browser) {
  // Creation is where a browser gets its record, naming the topmost window. With no window the
  // browser stays unrecorded, and every later event of it is dropped.
  if (BrowserView* view = recordForTopmost(browser))
    view->OnBrowserCreated(browser);
}

void BrowserContextImpl::OnBrowserClosing(scoped_refptr<CefBrowser> browser) {
  // Events of browsers without a record are dropped, for example browsers whose window CloseView
  // already removed.
  if (BrowserView* view = getViewByBrowser(browser))
    view->OnBrowserClosing(browser);
}

void BrowserContextImpl::OnBrowserCloseRefused(scoped_refptr<CefBrowser> browser) {
  if (BrowserView* view = getViewByBrowser(browser))
    view->OnBrowserCloseRefused(browser);
}

bool BrowserContextImpl::OnPageCloseBlocked(scoped_refptr<CefBrowser> browser) {
  BrowserView* view = getViewByBrowser(browser);
  if (!view)
    return false;
  // Only the last page of its window takes the window, and with the last window the program
  // and its downloads, along.
  const auto inWindow = std::count_if(d->renderers.begin(), d->renderers.end(),
                                      [view](const auto& record) {
                                        // A page counts for the window its record names, which
                                        // ReattachBrowser may have changed since creation.
                                        return record.second->window == view;
                                      });
  // Example: a window holding two pages never blocks. With one page, the close is blocked only
  // when MayCloseView refuses, which happens only for the last window, once downloads have started
  // and the user declines.
  return inWindow == 1 && !MayCloseView(view->GetViewHandle());
}

void BrowserContextImpl::OnBrowserClosed(scoped_refptr<CefBrowser> browser) {
  BrowserView* view = getViewByBrowser(browser);
  if (!view)
    return;
  // The window hears of the close before the record is erased, because the window is found through
  // that record.
  view->OnBrowserClosed(browser);
  d->renderers.erase(browser->GetHost()->GetWindowHandle());
}

void BrowserContextImpl::OnLoadStart(scoped_refptr<CefBrowser> browser, scoped_refptr<CefFrame> frame,
                                     cef_transition_type_t transition) {
  if (BrowserView* view = getViewByBrowser(browser))
    view->OnLoadStart(browser, frame, transition);
}

void BrowserContextImpl::OnLoadEnd(scoped_refptr<CefBrowser> browser, scoped_refptr<CefFrame> frame,
                                   int httpStatusCode) {
  if (BrowserView* view = getViewByBrowser(browser))
    view->OnLoadEnd(browser, frame, httpStatusCode);
}

void BrowserContextImpl::OnLoadAbandoned(scoped_refptr<CefBrowser> browser) {
  if (BrowserView* view = getViewByBrowser(browser))
    view->OnLoadAbandoned(browser);
}

void BrowserContextImpl::OnSetAddress(scoped_refptr<CefBrowser> browser, const std::wstring& url) {
  // The downloads page gets its records before its window hears of the address, owner or not.
  if (browser && built_in_pages::HoldsPage(browser->GetMainFrame(), built_in_pages::kDownloads))
    d->syncDownloadInfo(browser->GetIdentifier());
  if (BrowserView* view = getViewByBrowser(browser))
    view->OnSetAddress(browser, url);
}

void BrowserContextImpl::OnSetTitle(scoped_refptr<CefBrowser> browser, const std::wstring& title) {
  if (BrowserView* view = getViewByBrowser(browser))
    view->OnSetTitle(browser, title);
}

void BrowserContextImpl::OnSetFavicon(scoped_refptr<CefBrowser> browser, scoped_refptr<CefImage> image,
                                      const CefString& iconUrl) {
  if (BrowserView* view = getViewByBrowser(browser))
    view->OnSetFavicon(browser, image, iconUrl);
}

void BrowserContextImpl::OnSetFullscreen(scoped_refptr<CefBrowser> browser, bool fullscreen) {
  if (BrowserView* view = getViewByBrowser(browser))
    view->OnSetFullscreen(browser, fullscreen);
}

void BrowserContextImpl::OnLoadError(scoped_refptr<CefFrame> frame, cef_errorcode_t errorCode,
                                     const CefString& errorText, const CefString& failedUrl) {
  if (!frame)
    return;
  std::string pageTemplate;
  // Without the page template in the archive, no error page is shown.
  if (!vesk::ReadResourceFile(kBuiltInPagesHost, load_error_page::kEntry, pageTemplate))
    return;
  BrowserView* view = getViewByBrowser(frame->GetBrowser());
  // A frame whose browser has no window still gets the page, with the look that empty settings
  // give.
  load_error_page::Show(pageTemplate, frame, errorCode, errorText, failedUrl,
                        load_error_page::LookOf(view ? view->GetSettingsItems() : std::string()));
}

void BrowserContextImpl::OnNewPage(scoped_refptr<CefBrowser> browser, const std::wstring& url) {
  // A new page goes to the topmost window, not to the window of the browser that asked for it.
  if (BrowserView* view = topmostView())
    view->OnNewPage(browser, url);
}

bool BrowserContextImpl::OnNavigateBlocked(scoped_refptr<CefBrowser> browser, const std::wstring& url,
                                           const std::string& first, const std::string& second) {
  if (BrowserView* view = getViewByBrowser(browser))
    view->OnNavigateBlocked(browser, url, first, second);
  // True is returned whether or not a window heard of the blocked navigation; the same holds for
  // OnNewPageBlocked.
  return true;
}

bool BrowserContextImpl::OnNewPageBlocked(scoped_refptr<CefBrowser> browser, const std::wstring& url) {
  if (BrowserView* view = getViewByBrowser(browser))
    view->OnNewPageBlocked(browser, url);
  return true;
}

unsigned long BrowserContextImpl::OnBeforPopup(scoped_refptr<CefBrowser> browser,
                                               const CefString& /*targetUrl*/,
                                               const CefString& /*targetFrameName*/,
                                               cef_window_open_disposition_t /*disposition*/) {
  BrowserView* view = getViewByBrowser(browser);
  // 0 as the container when the opener has no window.
  return view ? view->GetContanierHandle() : 0;
}

void BrowserContextImpl::OnPopupCreated(scoped_refptr<CefBrowser> browser) {
  // Popups are recorded for the topmost window too, whichever window opened them.
  if (BrowserView* view = recordForTopmost(browser))
    view->OnPopupCreated(browser);
}

bool BrowserContextImpl::OnKeyboardEmitted(scoped_refptr<CefBrowser> browser,
                                           const CefKeyEvent& event) {
  BrowserView* view = getViewByBrowser(browser);
  return view ? view->OnKeyboardEmitted(browser, event) : false;
}

void BrowserContextImpl::OnGotFocus(scoped_refptr<CefBrowser> browser) {
  if (BrowserView* view = getViewByBrowser(browser))
    view->OnGotFocus(browser);
}

int BrowserContextImpl::OnSelectClientCertificate(
    scoped_refptr<CefBrowser> browser, bool isProxy, const CefString& host, int port,
    const std::vector<scoped_refptr<CefX509Certificate>>& certificates) {
  BrowserView* view = getViewByBrowser(browser);
  // -1 when no window holds the browser.
  return view ? view->OnSelectClientCertificate(browser, isProxy, host, port, certificates) : -1;
}

bool BrowserContextImpl::OnJSDialog(scoped_refptr<CefBrowser> browser, const CefString& originUrl,
                                    cef_jsdialog_type_t type, const CefString& messageText,
                                    const CefString& defaultPromptText,
                                    scoped_refptr<CefJSDialogCallback> callback,
                                    bool& suppressMessage) {
  BrowserView* view = getViewByBrowser(browser);
  return view ? view->OnJSDialog(browser, originUrl, type, messageText, defaultPromptText,
                                 callback, suppressMessage)
              : false;
}

void BrowserContextImpl::OnResetDialogState(scoped_refptr<CefBrowser> browser) {
  if (BrowserView* view = getViewByBrowser(browser))
    view->OnResetDialogState(browser);
}

bool BrowserContextImpl::OnFileDialog(scoped_refptr<CefBrowser> browser, cef_file_dialog_mode_t mode,
                                      const CefString& title, const CefString& defaultFilePath,
                                      const std::vector<CefString>& acceptFilters,
                                      scoped_refptr<CefFileDialogCallback> callback) {
  BrowserView* view = getViewByBrowser(browser);
  return view ? view->OnFileDialog(browser, mode, title, defaultFilePath, acceptFilters, callback)
              : false;
}

void BrowserContextImpl::OnProcessMessageReceived(scoped_refptr<CefBrowser> browser,
                                                  scoped_refptr<CefFrame> frame,
                                                  cef_process_id_t /*source*/,
                                                  scoped_refptr<CefProcessMessage> message) {
  // Dispatched even for a browser without a window; the dispatcher then gets a null view.
  page_command_dispatcher::Dispatch(*d, getViewByBrowser(browser), browser, frame, message);
}

void BrowserContextImpl::OnBeforeDownload(scoped_refptr<CefBrowser> browser,
                                          scoped_refptr<CefDownloadItem> item,
                                          const CefString& suggestedName,
                                          scoped_refptr<CefBeforeDownloadCallback> callback) {
  d->downloads.BeforeDownload(getViewByBrowser(browser), browser, item, suggestedName, callback);
}

void BrowserContextImpl::OnDownloadUpdated(scoped_refptr<CefBrowser> browser,
                                           scoped_refptr<CefDownloadItem> item,
                                           scoped_refptr<CefDownloadItemCallback> callback) {
  d->downloads.Updated(browser, item, callback);
}

BrowserContextImpl::~BrowserContextImpl() {
  // The records are saved first, while every part of the state is still in place.
  d->downloads.SaveRecords();
  d->renderers.clear();
  // Out of the registry first: a window's destructor may still call the context (and the host,
  // which lives on until every window is gone).
  auto views = std::move(d->views);
  // A moved-from map has no guaranteed contents, so clearing it makes sure no window is left in
  // the registry while the destructors run.
  d->views.clear();
  views.clear();
  d->host.reset();
}

// Requests of the windows.

void BrowserContextImpl::QuitApplication() {
  if (!d->quitting) {
    // The topmost window asks the question; if it cannot be found, the first registered window
    // with an object asks instead.
    auto top = d->views.find(geTopViewHandle());
    BrowserView* asking = top != d->views.end() ? top->second.get() : nullptr;
    for (auto entry = d->views.begin(); !asking && entry != d->views.end(); ++entry)
      asking = entry->second.get();
    // With no window to ask, quitting goes ahead without a question; after one agreement, later
    // calls skip straight to closing.
    if (asking && !d->confirmQuit(*asking))
      return;
    // Asked once: the windows closing now do not ask again.
    d->quitting = true;
  }
  // Windows leave the registry later, through CloseView; a snapshot keeps the walk safe anyway.
  std::vector<BrowserView*> views;
  for (const auto& entry : d->views) {
    if (entry.second)
      views.push_back(entry.second.get());
  }
  for (BrowserView* view : views)
    view->OnCloseView();
}

bool BrowserContextImpl::MayCloseView(unsigned long view) {
  auto entry = d->views.find(view);
  // Once quitting, or for an unknown handle or an empty entry, closing is allowed without asking.
  if (d->quitting || entry == d->views.end() || !entry->second)
    return true;
  // Only the last window asks: any other window with an object lets this one close at once.
  for (const auto& other : d->views) {
    if (other.first != view && other.second)
      return true;
  }
  return d->confirmQuit(*entry->second);
}

unsigned long BrowserContextImpl::AddNewView(std::wstring url) {
  std::unique_ptr<BrowserView> created(d->createView(this));
  const std::wstring authorizeUrl = base::utils::UTF8ToWString(
      base::files::DeploymentSettings::instance().passportAuthorizeUrl());
  // The empty check matters because every URL contains an empty string, so an unset authorize
  // address would mark every window as a sign-in window.
  if (!authorizeUrl.empty() && contains(url, authorizeUrl))
    created->SetWindowState(window_state::kSignIn);
  const unsigned long handle = created->GetViewHandle();
  std::unique_ptr<BrowserView>& slot = d->views[handle];
  // An existing window under the same handle keeps its place, and the new window is destroyed just
  // below.
  if (!slot)
    slot = std::move(created);
  // A window claiming a registered handle goes at once; its destructor may call back in.
  created.reset();
  if (!url.empty()) {
    // Looked up again, because the destructor that just ran may have changed the registry; the URL
    // goes only to the window actually registered.
    auto registered = d->views.find(handle);
    if (registered != d->views.end() && registered->second)
      registered->second->LoadUrl(url);
  }
  // The handle is returned even when an earlier window kept it.
  return handle;
}

void BrowserContextImpl::CloseView(unsigned long view) {
  auto entry = d->views.find(view);
  if (entry == d->views.end() || !entry->second)
    return;
  // The window is destroyed while its entry is still present but empty. Calls its destructor makes
  // back into the context therefore find no window under this handle, and the loops skip it. Only
  // afterwards is the entry erased.
  d->closingView = std::move(entry->second);
  // Used below only to compare with the windows the records name; it is never dereferenced.
  BrowserView* closing = d->closingView.get();
  d->closingView.reset();
  d->views.erase(view);
  // A window normally goes only after its pages have closed; pages it still held must not lead
  // later events to the destroyed window.
  for (auto record = d->renderers.begin(); record != d->renderers.end();) {
    if (record->second->window == closing)
      record = d->renderers.erase(record);
    else
      ++record;
  }
  // Any remaining window with an object keeps the program running.
  for (const auto& remaining : d->views) {
    if (remaining.second)
      return;
  }
  // With no window left, the message loop ends.
  CefQuitMessageLoop();
}

void BrowserContextImpl::ReattachBrowser(BrowserInfo info, unsigned long targetView) {
  auto record = d->renderers.find(info.windowHandle);
  if (record == d->renderers.end())
    return;
  // A target of 0 asks for a new window with no page loaded.
  if (targetView == 0)
    targetView = AddNewView(std::wstring());
  auto target = d->views.find(targetView);
  // When the target is missing or empty, the browser keeps its old record and window.
  if (target == d->views.end() || !target->second)
    return;
  BrowserView* view = target->second.get();
  // AddNewView may have called back into the context: look the record up again.
  record = d->renderers.find(info.windowHandle);
  if (record == d->renderers.end())
    return;
  // The record is moved before the window attaches the browser, so events raised while attaching
  // already reach the new window.
  record->second->window = view;
  record->second->containerHandle = view->GetContanierHandle();
  view->AttachBrowser(info);
}

std::unordered_map<unsigned long, QuvRect> BrowserContextImpl::GetAllViewAttachRect() {
  std::unordered_map<unsigned long, QuvRect> rects;
  for (const auto& entry : d->views) {
    // Only windows the stacking helper reports as viewable are listed, each with its attach
    // rectangle.
    if (entry.second && window_stacking::IsViewableWindow(entry.first))
      rects.emplace(entry.first, entry.second->GetAttachRect());
  }
  return rects;
}

scoped_refptr<CefBrowser> BrowserContextImpl::GetBrowser(int browserId) {
  return d->host->GetBrowser(browserId);
}

int BrowserContextImpl::NewPage(unsigned long container, const std::wstring& url) {
  return d->host->NewPage(container, url, CefBrowserSettings(), false);
}

void BrowserContextImpl::DelPage(int browserId) { d->host->DelPage(browserId); }

void BrowserContextImpl::ClosePage(int browserId) {
  scoped_refptr<CefBrowser> browser = d->host->GetBrowser(browserId);
  // An unknown id does nothing; the close is not forced, so the engine still runs its normal
  // closing steps, and the close events above follow.
  scoped_refptr<CefBrowserHost> host = browser ? browser->GetHost() : nullptr;
  if (host)
    host->CloseBrowser(false);
}

void BrowserContextImpl::ShowPage(int browserId, int x, int y, int width, int height) {
  d->host->ShowPage(browserId, x, y, width, height);
}

void BrowserContextImpl::HidePage(int browserId) { d->host->HidePage(browserId); }

void BrowserContextImpl::LoadURL(int browserId, const std::wstring& url) {
  // A script address runs in the document the page holds, which must not be a built-in page:
  // there it would reach native code.
  if (built_in_pages::IsScriptAddress(url)) {
    scoped_refptr<CefBrowser> browser = d->host->GetBrowser(browserId);
    // A browser the host does not know is refused too, since the document it holds cannot be
    // checked.
    if (!browser || built_in_pages::HoldsBuiltInPage(browser->GetMainFrame())) {
      std::cerr << "A script address is not run in a built-in page" << std::endl;
      return;
    }
  }
  d->host->LoadURL(browserId, url);
}

void BrowserContextImpl::GoBack(int browserId) { d->host->GoBack(browserId); }

void BrowserContextImpl::GoForward(int browserId) { d->host->GoForward(browserId); }

void BrowserContextImpl::ReLoad(int browserId) { d->host->ReLoad(browserId); }

void BrowserContextImpl::InvalidateView(int browserId, int x, int y, int width, int height) {
  // Passes the new bounds to the host as a resize of the page.
  d->host->ResizePage(browserId, x, y, width, height);
}

void BrowserContextImpl::UpdateZoom(int browserId, int delta) {
  d->host->UpdateZoom(browserId, delta);
}

void BrowserContextImpl::PrintPage(int browserId) {
  scoped_refptr<CefBrowser> browser = d->host->GetBrowser(browserId);
  if (!browser)
    return;
  scoped_refptr<CefFrame> frame = browser->GetMainFrame();
  if (frame)
    frame->ExecuteJavaScript("window.print();", "", 0);
}

void BrowserContextImpl::ClearCache(scoped_refptr<CefClearCacheCallback> callback) {
  d->host->ClearCache(kClearAllCaches, callback);
}

unsigned long BrowserContextImpl::geTopViewHandle() {
  std::vector<unsigned long> handles;
  for (const auto& entry : d->views) {
    if (entry.second)
      handles.push_back(entry.first);
  }
  // Empty entries are left out, so a window being destroyed is never returned.
  if (handles.size() <= 1)
    return handles.empty() ? 0 : handles.front();
  return window_stacking::Topmost(handles);
}

BrowserView* BrowserContextImpl::getViewByBrowser(scoped_refptr<CefBrowser> browser) {
  if (!browser || !browser->GetHost())
    return nullptr;
  auto record = d->renderers.find(browser->GetHost()->GetWindowHandle());
  // The host's native window handle stays the same when a page moves between windows, so the
  // record survives ReattachBrowser.
  return record == d->renderers.end() ? nullptr : record->second->window;
}

BrowserView* BrowserContextImpl::topmostView() {
  auto entry = d->views.find(geTopViewHandle());
  return entry == d->views.end() ? nullptr : entry->second.get();
}

BrowserView* BrowserContextImpl::recordForTopmost(scoped_refptr<CefBrowser> browser) {
  BrowserView* view = topmostView();
  if (!view || !browser || !browser->GetHost())
    return nullptr;
  // The record names the browser id, the window and the container the page is drawn into.
  auto record = std::make_unique<RendererBundle>();
  record->browserId = browser->GetIdentifier();
  record->containerHandle = view->GetContanierHandle();
  record->window = view;
  // emplace leaves an existing record for the same handle unchanged, yet the topmost window is
  // still returned to be told of the browser.
  d->renderers.emplace(browser->GetHost()->GetWindowHandle(), std::move(record));
  return view;
}
