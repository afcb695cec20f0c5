/*
 * Routes the engine's events for each browser, by its id, to the window's tab, address-field and
 * zoom controllers. Title, address, icon and security updates go to the tab's record, and they
 * reach the window title and address field only for the tab in front. A page's questions pass
 * through this router's PageDialogGate and are then shown without blocking. The gate learns that a
 * dialog is over from its finished and destroyed signals, and resetDialogs clears it. Keys the
 * page reports are turned into window actions, and the method returns true for the keys it takes.
 */
#include "applications/client/panora/page_events/page_event_router.h"

#include <QWidget>

#include <iostream>
#include <memory>

#include "applications/client/panora/address_field/address_field_controller.h"
#include "applications/client/panora/dialogs/page_dialog_gate.h"
#include "applications/client/panora/dialogs/page_dialogs.h"
#include "applications/client/panora/dialogs/page_question_dialog.h"
#include "applications/client/panora/tabs/tab_controller.h"
#include "applications/client/panora/tabs/tab_record.h"
#include "applications/client/panora/zoom/zoom_controller.h"
#include "base/deployment_settings.h"
#include "platform/cef_browser.h"
#include "platform/cef_browser_host.h"
#include "platform/cef_frame.h"
#include "platform/cef_image.h"
#include "platform/cef_key_event.h"
#include "platform/cef_navigation_entry.h"

namespace {

// Runs in a frame whose address contains the configured authorize address; it hides one element
// and shifts two others by their margins.
const char kPassportLayoutScript[] =
    "(function() { document.getElementsByClassName('vrk-forget')[0].style.display='none';"
    "document.getElementById('loginBtn').style.marginLeft='15%';"
    "document.getElementsByClassName('vrk-controls')[3].style.marginLeft = '-10%';})();";
// Longer addresses are shown but not kept with the tab.
const size_t kMaxStoredAddress = 5119;

// Windows key codes of keys reported by a page.
const int kKeyEscape = 27;
// These are Windows virtual-key codes: F5 is 116 and F11 is 122, and letters use their uppercase
// ASCII codes, 70 for F and 87 for W.
const int kKeyF5 = 116;
const int kKeyF11 = 122;
const int kKeyF = 70;
const int kKeyW = 87;

}  // namespace

// The four pointers are the constructor's arguments and are not owned; dialogGate is this window's
// own record of its pages' dialogs.
class PageEventRouterPrivate {
 public:
  QWidget* window = nullptr;
  TabController* tabs = nullptr;
  AddressFieldController* address = nullptr;
  ZoomController* zoom = nullptr;
  PageDialogGate dialogGate;
};

PageEventRouter::PageEventRouter(QWidget* window, TabController* tabs,
                                 AddressFieldController* address, ZoomController* zoom,
                                 QObject* parent)
    : QObject(parent), d(std::make_unique<PageEventRouterPrivate>()) {
  d->window = window;
  d->tabs = tabs;
  d->address = address;
  d->zoom = zoom;
  // Both run when a tab is shown: the window takes that tab's title, and every dialog is renamed
  // because the tab in front changed.
  connect(tabs, &TabController::tabShown, this, &PageEventRouter::showTitle);
  connect(tabs, &TabController::tabShown, this, &PageEventRouter::nameTabsInDialogs);
}

PageEventRouter::~PageEventRouter() = default;

void PageEventRouter::showTitle(const TabRecord& tab) {
  d->window->setWindowTitle(QString::fromStdWString(tab.page.title));
}

void PageEventRouter::nameTabsInDialogs() {
  // The tab in front gets an empty name, which hides its tab line; the others get their titles.
  // For example, switching from tab A to tab B gives A's dialogs "A" and takes B's away.
  for (const TabRecord* tab : d->tabs->records()) {
    const int id = tab->page.browserId;
    page_dialogs::NameTabInJSDialogs(
        id, d->tabs->isCurrent(id) ? QString() : QString::fromStdWString(tab->page.title));
  }
}

void PageEventRouter::titleChanged(const scoped_refptr<CefBrowser>& browser,
                                   const std::wstring& title) {
  if (!browser) return;
  const int id = browser->GetIdentifier();
  d->tabs->showTitle(id, title);
  // The window title follows only the tab in front.
  if (d->tabs->isCurrent(id)) d->window->setWindowTitle(QString::fromStdWString(title));
}

void PageEventRouter::addressChanged(const scoped_refptr<CefBrowser>& browser,
                                     const std::wstring& url) {
  if (!browser) return;
  const QString address = QString::fromStdWString(url);
  // The load-error page never shows as the tab's address.
  if (address.contains(QLatin1String("chrome-error:")) ||
      address.startsWith(QLatin1String("data:text/html;base64,")))
    return;
  const int id = browser->GetIdentifier();
  scoped_refptr<CefBrowserHost> host = browser->GetHost();
  // Only a known tab's record is updated, and its security is read from the same visible entry as
  // the address.
  if (d->tabs->find(id) && url.size() <= kMaxStoredAddress) {
    d->tabs->setAddress(id, url);
    if (host) {
      if (scoped_refptr<CefNavigationEntry> entry = host->GetVisibleNavigationEntry())
        d->tabs->setSecurity(id, entry->GetSSLStatus());
    }
  }
  // A page only takes the keyboard from the user when it is what the user looks at, and never
  // out of the address field while the user types there.
  if (!d->tabs->isCurrent(id) || d->address->beingEdited()) return;
  // The badge comes from the current tab's record, which was just updated above.
  d->address->showAddress(address, d->tabs->current()->page.sslStatus);
  d->address->givePageKeyboard();
}

void PageEventRouter::faviconChanged(const scoped_refptr<CefBrowser>& browser,
                                     const scoped_refptr<CefImage>& image,
                                     const CefString& iconUrl) {
  if (browser) d->tabs->showIcon(browser->GetIdentifier(), iconUrl.ToWString(), image);
}

void PageEventRouter::loadStarted(const scoped_refptr<CefBrowser>& browser,
                                  cef_transition_type_t transition) {
  // Only a followed link counts, and only while some tab is in front.
  if (!browser || transition != TT_LINK || !d->tabs->current()) return;
  const int id = browser->GetIdentifier();
  if (d->tabs->isCurrent(id)) return;
  // A link followed in a background page brings its tab forward.
  d->tabs->selectPage(id);
}

void PageEventRouter::loadEnded(const scoped_refptr<CefBrowser>& browser,
                                const scoped_refptr<CefFrame>& frame) {
  // Frames are checked before the browser, so the script can run even with no browser. An empty
  // setting turns it off.
  if (frame) {
    const CefString frameUrl = frame->GetURL();
    const std::string& authorize =
        base::files::DeploymentSettings::instance().passportAuthorizeUrl();
    if (!authorize.empty() && frameUrl.ToString().find(authorize) != std::string::npos)
      frame->ExecuteJavaScript(CefString(kPassportLayoutScript), frameUrl, 0);
  }
  if (!browser) return;
  scoped_refptr<CefBrowserHost> host = browser->GetHost();
  if (!host) return;
  // Every finished load refreshes the security state first and then reapplies the stored zoom to
  // the host.
  refreshSecurityBadge(browser->GetIdentifier(), host);
  d->zoom->applyStoredLevel(host);
}

void PageEventRouter::loadAbandoned(const scoped_refptr<CefBrowser>& browser) {
  if (browser && d->tabs->isCurrent(browser->GetIdentifier())) d->address->loadAbandoned();
}

void PageEventRouter::refreshSecurityBadge(int browserId,
                                           const scoped_refptr<CefBrowserHost>& host) {
  // Pages that are not tabs here are ignored.
  if (!d->tabs->find(browserId)) return;
  // Content the page pulled in after its address was reported (an http image on an https page)
  // changes its security state.
  scoped_refptr<CefNavigationEntry> entry = host->GetVisibleNavigationEntry();
  if (!entry) return;
  const scoped_refptr<CefSSLStatus> ssl = entry->GetSSLStatus();
  d->tabs->setSecurity(browserId, ssl);
  // The badge is shown only for the tab in front, and not while the user edits the address.
  if (d->tabs->isCurrent(browserId) && !d->address->beingEdited()) d->address->showBadge(ssl);
}

void PageEventRouter::fullscreenChanged(const scoped_refptr<CefBrowser>& browser,
                                        bool fullscreen) {
  // Only pages that are tabs of this window can ask for full screen.
  if (!browser || !d->tabs->find(browser->GetIdentifier())) return;
  emit fullScreenRequested(fullscreen);
}

bool PageEventRouter::keyPressed(const scoped_refptr<CefBrowser>& browser,
                                 const CefKeyEvent& event) {
  // Any event other than a raw key-down goes back to the page.
  if (event.type != KEYEVENT_RAWKEYDOWN) return false;
  // This matches no modifiers exactly, so Shift+F5 falls through and returns false.
  if (event.modifiers == 0) {
    switch (event.windows_key_code) {
      case kKeyEscape:
        emit fullScreenRequested(false);
        return true;
      case kKeyF5:
        // F5 is taken even without a browser to reload.
        if (browser) browser->Reload();
        return true;
      case kKeyF11:
        emit fullScreenRequested(true);
        return true;
      default:
        return false;
    }
  }
  // This is an exact match, so Ctrl+Shift+W is left to the page.
  if (event.modifiers == EVENTFLAG_CONTROL_DOWN) {
    if (event.windows_key_code == kKeyF) {
      // Ctrl+F is taken from the page and only logged.
      std::cout << "Ctrl+'F'" << std::endl;
      return true;
    }
    if (event.windows_key_code == kKeyW) {
      emit closeRequested();
      return true;
    }
  }
  return false;
}

void PageEventRouter::pageTookFocus() { d->address->pageTookFocus(); }

page_dialogs::DialogPlace PageEventRouter::dialogPlace(
    const scoped_refptr<CefBrowser>& browser) const {
  // The window is always set; a null browser gets neither a page widget nor a tab name.
  page_dialogs::DialogPlace place;
  place.window = d->window;
  if (!browser) return place;
  const int id = browser->GetIdentifier();
  scoped_refptr<CefBrowserHost> host = browser->GetHost();
  // The host's native window handle is mapped back to its Qt widget, giving null when no widget
  // has it; the QPointer then follows the widget's deletion.
  place.page = host ? QWidget::find(static_cast<WId>(host->GetWindowHandle())) : nullptr;
  const TabRecord* tab = d->tabs->find(id);
  // A tab is named only when it is known and not in front.
  if (tab && !d->tabs->isCurrent(id)) place.backgroundTab = QString::fromStdWString(tab->page.title);
  return place;
}

int PageEventRouter::selectClientCertificate(
    const scoped_refptr<CefBrowser>& browser,
    const std::vector<scoped_refptr<CefX509Certificate>>& certificates) {
  // Blocks until the user picks a certificate or closes the chooser.
  return page_dialogs::RunCertificateChooser(dialogPlace(browser), certificates);
}

bool PageEventRouter::runJSDialog(const scoped_refptr<CefBrowser>& browser,
                                  const CefString& originUrl, cef_jsdialog_type_t type,
                                  const CefString& messageText, const CefString& defaultPromptText,
                                  const scoped_refptr<CefJSDialogCallback>& callback,
                                  bool& suppressMessage) {
  // A null browser returns false and leaves suppressMessage unset.
  if (!browser) return false;
  const int id = browser->GetIdentifier();
  // A show verdict already counts the dialog as open.
  const PageDialogGate::Verdict verdict = d->dialogGate.ask(id);
  // A busy or stopped page is refused: the engine's own dialog is suppressed and the callback is
  // never called.
  if (verdict == PageDialogGate::Verdict::kBusy || verdict == PageDialogGate::Verdict::kStopped) {
    suppressMessage = true;
    return false;
  }
  PageQuestionDialog* dialog = page_dialogs::ShowJSDialog(
      dialogPlace(browser), id, originUrl, type, messageText, defaultPromptText,
      verdict == PageDialogGate::Verdict::kShowOfferingStop, callback);
  // Answered, or gone with its window unanswered: either frees the page to ask again, once.
  auto released = std::make_shared<bool>(false);
  auto release = [this, id, released] {
    if (*released) return;
    *released = true;
    d->dialogGate.closed(id);
  };
  connect(dialog, &QDialog::finished, this, [this, id, dialog, release] {
    // The checkbox is read in finished, before the deferred deletion removes it.
    if (dialog->stopAsking()) d->dialogGate.stop(id);
    release();
  });
  // With this router as the context, the connection goes if the router goes first.
  connect(dialog, &QObject::destroyed, this, release);
  return true;
}

void PageEventRouter::resetDialogs(const scoped_refptr<CefBrowser>& browser) {
  if (!browser) return;
  const int id = browser->GetIdentifier();
  // Ending the dialogs emits their finished signals, which release the gate. Dropping the entry
  // after that lets the next document start over: shown again at its first dialog, not stopped,
  // and with no stop offer.
  page_dialogs::EndJSDialogs(id);
  d->dialogGate.forget(id);
}

bool PageEventRouter::runFileDialog(const scoped_refptr<CefBrowser>& browser,
                                    cef_file_dialog_mode_t mode, const CefString& defaultFilePath,
                                    const scoped_refptr<CefFileDialogCallback>& callback) {
  // The chooser blocks until the user picks or cancels.
  return page_dialogs::RunFileDialog(dialogPlace(browser), mode, defaultFilePath, callback);
}
