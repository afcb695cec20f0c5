/*
 * Handles callbacks from the embedded browser pages and turns them into window updates: titles,
 * addresses, icons and security state go through the tab controller to the address field, key
 * events become window actions, and dialogs are handed to page_dialogs. Each handler identifies
 * its page by the browser identifier and looks up its TabRecord in d->tabs. Only the current tab's
 * data reaches the window title and the address field. Security state is read when the address
 * changes and read again when loading ends, because later content can change it. Most handlers
 * return early when given a null browser.
 */
#include "applications/client/panora/browser_view_impl.h"

#include <QByteArray>
#include <QIcon>
#include <QPixmap>

#include <iostream>

#include "applications/client/panora/browser_view_impl_private.h"
#include "applications/client/panora/page_dialogs.h"
#include "platform/cef_binary_value.h"
#include "platform/cef_browser.h"
#include "platform/cef_browser_host.h"
#include "platform/cef_frame.h"
#include "platform/cef_image.h"
#include "platform/cef_key_event.h"
#include "platform/cef_navigation_entry.h"

using namespace browser_view_impl;

namespace {

// Hides the first element of one class and shifts the login button and the fourth element of
// another class by their left margins; it expects at least four such elements, otherwise the
// script throws inside the page.
const char kPassportLayoutScript[] =
    "(function() { document.getElementsByClassName('vrk-forget')[0].style.display='none';"
    "document.getElementById('loginBtn').style.marginLeft='15%';"
    "document.getElementsByClassName('vrk-controls')[3].style.marginLeft = '-10%';})();";
// Longer addresses are shown but not kept with the tab.
const size_t kMaxStoredAddress = 5119;

// Windows key codes of keys reported by a page.
const int kKeyEscape = 27;
const int kKeyF5 = 116;
const int kKeyF11 = 122;
const int kKeyF = 70;
const int kKeyW = 87;

}  // namespace

// ---- Page events ----

void BrowserViewImpl::OnBrowserClosing(scoped_refptr<CefBrowser>) {}

// The tab always stores the title, but the window title follows only the current tab, so
// background pages never retitle the window.
void BrowserViewImpl::OnSetTitle(scoped_refptr<CefBrowser> browser, const std::wstring& title) {
  if (!browser) return;
  const int id = browser->GetIdentifier();
  d->tabs->showTitle(id, title);
  if (d->tabs->isCurrent(id)) setTitle(title);
}

void BrowserViewImpl::OnSetAddress(scoped_refptr<CefBrowser> browser, const std::wstring& url) {
  if (!browser) return;
  const QString address = QString::fromStdWString(url);
  // The load-error page never shows as the tab's address.
  if (address.contains(QLatin1String("chrome-error:")) ||
      address.startsWith(QLatin1String("data:text/html;base64,")))
    return;
  const int id = browser->GetIdentifier();
  scoped_refptr<CefBrowserHost> host = browser->GetHost();
  TabRecord* bundle = d->tabs->find(id);
  // An address longer than kMaxStoredAddress (5119 characters) leaves the tab's stored url and
  // sslStatus as they were, while the field below still shows the full address.
  if (bundle && url.size() <= kMaxStoredAddress) {
    bundle->page.url = url;
    if (host) {
      if (scoped_refptr<CefNavigationEntry> entry = host->GetVisibleNavigationEntry())
        bundle->page.sslStatus = entry->GetSSLStatus();
    }
  }
  // A page only takes the keyboard from the user when it is what the user looks at, and never
  // out of the address field while the user types there.
  if (!d->tabs->isCurrent(id) || addressBeingEdited()) return;
  // Because id is current, current() is the same record as bundle here.
  d->addressEdit->UpdateAddress(address, d->tabs->current()->page.sslStatus);
  if (host && holdsKeyboard()) host->SetFocus(true);
}

void BrowserViewImpl::OnSetFavicon(scoped_refptr<CefBrowser> browser,
                                   scoped_refptr<CefImage> image, const CefString& iconUrl) {
  if (!browser || !image) return;
  int width = 0;
  int height = 0;
  scoped_refptr<CefBinaryValue> png = image->GetAsPNG(1.0f, true, width, height);
  if (!png) return;
  // The buffer is sized to the PNG byte count and left uninitialized because GetData fills it from
  // offset 0; if decoding fails the pixmap is null and the tab gets an empty icon.
  QByteArray bytes(static_cast<int>(png->GetSize()), Qt::Uninitialized);
  png->GetData(bytes.data(), static_cast<size_t>(bytes.size()), 0);
  QPixmap pixmap;
  pixmap.loadFromData(bytes);
  d->tabs->showIcon(browser->GetIdentifier(), iconUrl.ToWString(), QIcon(pixmap));
}

void BrowserViewImpl::OnLoadStart(scoped_refptr<CefBrowser> browser, scoped_refptr<CefFrame>,
                                  cef_transition_type_t transition) {
  // Only link navigations act, and only once some tab is current; typed loads or reloads in
  // background tabs leave the selection alone.
  if (!browser || transition != TT_LINK || !d->tabs->current()) return;
  const int id = browser->GetIdentifier();
  if (d->tabs->isCurrent(id)) return;
  // A link followed in a background page brings its tab forward.
  d->tabs->selectPage(id);
}

void BrowserViewImpl::OnLoadEnd(scoped_refptr<CefBrowser> browser, scoped_refptr<CefFrame> frame,
                                int) {
  // The layout script runs before the browser check, on any frame whose address contains the
  // setting; an empty setting is skipped because find("") would match every address.
  if (frame) {
    const CefString frameUrl = frame->GetURL();
    const std::string& authorize = deployment().passportAuthorizeUrl();
    if (!authorize.empty() && frameUrl.ToString().find(authorize) != std::string::npos)
      frame->ExecuteJavaScript(CefString(kPassportLayoutScript), frameUrl, 0);
  }
  if (!browser) return;
  scoped_refptr<CefBrowserHost> host = browser->GetHost();
  if (!host) return;
  refreshSecurityBadge(browser->GetIdentifier(), host);
  d->zoom->applyStoredLevel(host);
}

void BrowserViewImpl::refreshSecurityBadge(int browserId, const scoped_refptr<CefBrowserHost>& host) {
  TabRecord* bundle = d->tabs->find(browserId);
  if (!bundle) return;
  // Content the page pulled in after its address was reported (an http image on an https page)
  // changes its security state.
  scoped_refptr<CefNavigationEntry> entry = host->GetVisibleNavigationEntry();
  if (!entry) return;
  bundle->page.sslStatus = entry->GetSSLStatus();
  // The field's present text is shown again with the new status, so only the badge changes, not
  // the address.
  if (d->tabs->isCurrent(browserId) && !addressBeingEdited())
    d->addressEdit->UpdateAddress(d->addressEdit->text(), bundle->page.sslStatus);
}

void BrowserViewImpl::OnSetFullscreen(scoped_refptr<CefBrowser> browser, bool fullscreen) {
  // Only pages the tab controller knows may switch the window into or out of fullscreen.
  if (!browser || !d->tabs->find(browser->GetIdentifier())) return;
  fullscreen ? showFullScreen() : showNormal();
}

bool BrowserViewImpl::OnNavigateBlocked(scoped_refptr<CefBrowser>, const std::wstring&,
                                        const std::string&, const std::string&) {
  // Whichever page or address was blocked, the window loads the deployment's portal home address.
  LoadUrl(fromUtf8(deployment().portalHomeUrl()).toStdWString());
  SetWindowState(3);
  return true;
}

bool BrowserViewImpl::OnNewPageBlocked(scoped_refptr<CefBrowser>, const std::wstring&) {
  return true;
}

bool BrowserViewImpl::OnKeyboardEmitted(scoped_refptr<CefBrowser> browser,
                                        const CefKeyEvent& event) {
  if (event.type != KEYEVENT_RAWKEYDOWN) return false;
  if (event.modifiers == 0) {
    switch (event.windows_key_code) {
      case kKeyEscape:
        showNormal();
        return true;
      case kKeyF5:
        // F5 counts as handled even when there is no browser to reload.
        if (browser) browser->Reload();
        return true;
      case kKeyF11:
        showFullScreen();
        return true;
      default:
        return false;
    }
  }
  // Shortcuts match only with no modifier or with Control alone; Ctrl+Shift+W, for example,
  // carries more flags than EVENTFLAG_CONTROL_DOWN and falls through to false.
  if (event.modifiers == EVENTFLAG_CONTROL_DOWN) {
    if (event.windows_key_code == kKeyF) {
      std::cout << "Ctrl+'F'" << std::endl;
      return true;
    }
    if (event.windows_key_code == kKeyW) {
      close();
      return true;
    }
  }
  return false;
}

void BrowserViewImpl::OnGotFocus(scoped_refptr<CefBrowser>) {
  // When the page takes focus, any address editing ends: the field loses focus before the tab's
  // address is restored.
  d->addressEdit->clearFocus();
  showTabAddressAfterEditing();
}

int BrowserViewImpl::OnSelectClientCertificate(
    scoped_refptr<CefBrowser>, bool, const CefString&, int,
    const std::vector<scoped_refptr<CefX509Certificate>>& certificates) {
  return page_dialogs::RunCertificateChooser(certificates);
}

bool BrowserViewImpl::OnJSDialog(scoped_refptr<CefBrowser> browser, const CefString& originUrl,
                                 cef_jsdialog_type_t type, const CefString& messageText,
                                 const CefString& defaultPromptText,
                                 scoped_refptr<CefJSDialogCallback> callback,
                                 bool& suppressMessage) {
  if (!browser) return false;
  // The page's own window, when it lives in this process: its dialog then blocks that page
  // only, and the tab bar, the window's buttons and its shortcuts keep working.
  scoped_refptr<CefBrowserHost> host = browser->GetHost();
  // QWidget::find returns null when no widget in this process has that handle, and the dialog then
  // falls back to this window as its parent.
  QWidget* page = host ? QWidget::find(static_cast<WId>(host->GetWindowHandle())) : nullptr;
  return page_dialogs::RunJSDialog(page ? page : this, browser->GetIdentifier(), originUrl, type,
                                   messageText, defaultPromptText, callback, suppressMessage);
}

bool BrowserViewImpl::OnFileDialog(scoped_refptr<CefBrowser>, cef_file_dialog_mode_t mode,
                                   const CefString&, const CefString& defaultFilePath,
                                   const std::vector<CefString>&,
                                   scoped_refptr<CefFileDialogCallback> callback) {
  // File dialogs are always parented on this window, unlike JS dialogs, which prefer the page's
  // own widget.
  return page_dialogs::RunFileDialog(this, mode, defaultFilePath, callback);
}
