#include "platform/qtwebengine/pages/engine_browser.h"

#include <QMenu>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineHistory>
#include <QWebEngineSettings>

#include <string>

#include "platform/browser_delegate.h"
#include "platform/framework/framework_state.h"
#include "platform/framework/main_thread_queue.h"
#include "platform/values/net_error_names.h"
#include "platform/qtwebengine/archive_scheme/address_mapping.h"
#include "platform/qtwebengine/pages/data_document_rule.h"
#include "platform/qtwebengine/pages/document_tracker.h"
#include "platform/qtwebengine/engine/engine_browser_host.h"
#include "platform/qtwebengine/engine/engine_context.h"
#include "platform/qtwebengine/pages/engine_frame.h"
#include "platform/qtwebengine/engine/engine_image.h"
#include "platform/qtwebengine/pages/insecure_content_watcher.h"
#include "platform/qtwebengine/pages/key_event_filter.h"
#include "platform/qtwebengine/pages/new_page_request.h"
#include "platform/qtwebengine/dialogs/page_dialogs.h"
#include "platform/qtwebengine/pages/page_menu_labels.h"
#include "platform/qtwebengine/pages/page_printing.h"
#include "platform/qtwebengine/engine/qt_text.h"
#include "platform/qtwebengine/engine/quv_browser_host_private.h"
#include "platform/qtwebengine/pages/reload_gate.h"

namespace vesk {
namespace {

struct NavigationKind {
  QWebEnginePage::NavigationType type;
  int transition;
  const char* name;
};

// How Qt WebEngine names a navigation, as the engine's transition and as the framework's text.
const NavigationKind kNavigationKinds[] = {
    {QWebEnginePage::NavigationTypeLinkClicked, TT_LINK, "link"},
    {QWebEnginePage::NavigationTypeTyped, TT_EXPLICIT, "typed"},
    {QWebEnginePage::NavigationTypeFormSubmitted, TT_FORM_SUBMIT, "form"},
    {QWebEnginePage::NavigationTypeBackForward, TT_EXPLICIT | TT_FORWARD_BACK_FLAG,
     "back_forward"},
    {QWebEnginePage::NavigationTypeReload, TT_RELOAD, "reload"},
    {QWebEnginePage::NavigationTypeRedirect, TT_LINK | TT_SERVER_REDIRECT_FLAG, "redirect"},
    // Scripts and refreshes: the engine counts these as links moved on by the page itself.
    {QWebEnginePage::NavigationTypeOther, TT_LINK | TT_CLIENT_REDIRECT_FLAG, "other"},
};

const NavigationKind& navigationKind(QWebEnginePage::NavigationType type) {
  for (const NavigationKind& kind : kNavigationKinds)
    if (kind.type == type) return kind;
  return kNavigationKinds[std::size(kNavigationKinds) - 1];
}

cef_log_severity_t severity(QWebEnginePage::JavaScriptConsoleMessageLevel level) {
  switch (level) {
    case QWebEnginePage::InfoMessageLevel: return LOGSEVERITY_INFO;
    case QWebEnginePage::WarningMessageLevel: return LOGSEVERITY_WARNING;
    case QWebEnginePage::ErrorMessageLevel: return LOGSEVERITY_ERROR;
  }
  return LOGSEVERITY_INFO;
}

// A page process that ended, told as the reason of a failed load.
std::string terminationReason(QWebEnginePage::RenderProcessTerminationStatus status,
                              int exitCode) {
  const char* reason = "RENDER_PROCESS_EXITED";
  switch (status) {
    case QWebEnginePage::NormalTerminationStatus: break;
    case QWebEnginePage::AbnormalTerminationStatus:
      reason = "RENDER_PROCESS_ABNORMAL_TERMINATION";
      break;
    case QWebEnginePage::CrashedTerminationStatus: reason = "RENDER_PROCESS_CRASHED"; break;
    case QWebEnginePage::KilledTerminationStatus: reason = "RENDER_PROCESS_KILLED"; break;
  }
  return std::string(reason) + " (exit code " + std::to_string(exitCode) + ")";
}

}  // namespace

EngineBrowser::EngineBrowser(int id, QuvBrowserHostPrivate* host, EnginePage* page)
    : id_(id),
      host_(host),
      view_(new PageView),
      window_(new PageWindow(view_)),
      transition_(TT_EXPLICIT) {
  const bool adopted = page != nullptr;
  openedByPage_ = adopted;
  if (adopted) {
    page->setClient(this);
  } else {
    page = new EnginePage(EngineContext::instance()->profile(), this, nullptr);
  }
  page_ = page;
  // Pages may ask for full screen; the program decides what the window does about it.
  page->settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
  page->setParent(view_);
  view_->setPage(page);
  watcher_ = new InsecureContentWatcher(page);
  reloadGate_ = new ReloadGate(watcher_, page);
  page->setUrlRequestInterceptor(reloadGate_);
  documents_ = new DocumentTracker(page);
  view_->installEventFilter(new KeyEventFilter(this, view_));
  // The view's window is embedded, not top level: its own menu would name it as the menu's
  // parent window, which Qt refuses. The page's standard menu stands on its own instead.
  view_->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(view_, &QWidget::customContextMenuRequested, view_, [this](const QPoint& pos) {
    if (!page_ || !view_) return;
    labelPageMenu(*page_);
    QMenu* menu = page_->createStandardContextMenu();
    menu->setParent(nullptr, menu->windowFlags());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(view_->mapToGlobal(pos));
  });
  EngineContext::instance()->adoptView(view_);
  connectPage();
  // A page the engine made for another one may already hold a document the tracker never saw.
  if (adopted) documents_->urlChanged();
}

EngineBrowser::~EngineBrowser() { destroyView(); }

CefRefPtr<CefBrowserHost> EngineBrowser::GetHost() { return new EngineBrowserHost(this); }

int EngineBrowser::GetIdentifier() { return id_; }

CefRefPtr<CefFrame> EngineBrowser::GetMainFrame() {
  return page_ ? new EngineFrame(this) : nullptr;
}

void EngineBrowser::Reload() {
  if (!page_) return;
  leaveDocument();
  // A stand-in document is no page of its own: reloading tries the address it stands in for.
  if (showsStandIn())
    page_->load(standInFor_);
  else
    page_->triggerAction(QWebEnginePage::Reload);
}

bool EngineBrowser::showsStandIn() const {
  return page_ && !standIn_.isEmpty() && page_->url() == standIn_;
}

bool EngineBrowser::loadFailed() const {
  return page_ && (documents_->showsFailedLoad() || showsStandIn());
}

QUrl EngineBrowser::shownAddress() const {
  if (!page_) return QUrl();
  if (showsStandIn()) return standInFor_;
  // Until a load of its own commits, the opener may write into the first, empty document (and
  // the load may never commit: a "204 No Content" ends it); the address still pending names
  // another site over what the opener wrote.
  if (openedByPage_ && documents_->holdsUnloadedDocument())
    return QUrl(QStringLiteral("about:blank"));
  return page_->url();
}

void EngineBrowser::showDocumentFor(const QString& html, const QUrl& address) {
  if (!page_) return;
  if (documents_->showsFailedLoad() && page_->url() == address) {
    documents_->replaceFailedLoadPage(html);
    return;
  }
  standIn_ = QUrl(QStringLiteral("data:text/html;charset=utf-8;base64,") +
                  QString::fromLatin1(html.toUtf8().toBase64()));
  standInFor_ = address;
  page_->load(standIn_);
}

unsigned long EngineBrowser::windowHandle() const {
  return window_ ? window_->handle() : closingWindow_;
}

bool EngineBrowser::insecureContentSeen() const { return page_ && watcher_->seen(); }

void EngineBrowser::embed(unsigned long parent) {
  if (window_) window_->embed(parent);
}

void EngineBrowser::place(int x, int y, int width, int height) {
  if (!view_ || !window_) return;
  const qreal ratio = view_->devicePixelRatioF();
  window_->place(QRect(qRound(x / ratio), qRound(y / ratio), qRound(width / ratio),
                       qRound(height / ratio)));
}

void EngineBrowser::show(int x, int y, int width, int height) {
  place(x, y, width, height);
  if (window_) window_->show();
}

void EngineBrowser::hide() {
  if (window_) window_->hide();
}

void EngineBrowser::close() {
  if (closing_ || !view_) return;
  closing_ = true;
  // The page is inside one of its dialogs: it goes once the program's answer has returned.
  if (dialogsRunning_ > 0) {
    closeAfterDialogs_ = true;
    return;
  }
  finishClosing();
}

void EngineBrowser::askToClose() {
  if (closing_ || !page_) return;
  closeAsked_ = true;
  // The engine runs the document's leave handlers, asks when they say so, and then asks for the
  // window to close (windowCloseRequested), unless the user stays.
  page_->triggerAction(QWebEnginePage::RequestClose);
}

void EngineBrowser::closeRequested() {
  if (closeAsked_) {
    close();
    return;
  }
  if (closing_ || selfCloseWaiting_) return;
  selfCloseWaiting_ = true;
  post([](BrowserDelegate& delegate, CefRefPtr<EngineBrowser> self) {
    const bool blocked = delegate.OnPageCloseBlocked(self);
    self->selfCloseWaiting_ = false;
    if (!blocked) self->close();
  });
}

void EngineBrowser::leaveAnswered(bool leave) {
  if (leave || !closeAsked_ || closing_) return;
  closeAsked_ = false;
  post([](BrowserDelegate& delegate, CefRefPtr<EngineBrowser> self) {
    delegate.OnBrowserCloseRefused(self);
  });
}

void EngineBrowser::finishClosing() {
  post([](BrowserDelegate& delegate, CefRefPtr<EngineBrowser> self) {
    delegate.OnBrowserClosing(self);
    // The program keys its records of the page by its native window: the window's id names the
    // page until the program has heard it closed.
    self->closingWindow_ = self->windowHandle();
    self->destroyView();
    if (self->host_) self->host_->forget(self->id_);
    self->post([](BrowserDelegate& later, CefRefPtr<EngineBrowser> closed) {
      later.OnBrowserClosed(closed);
      closed->closingWindow_ = 0;
      if (closed->host_) closed->host_->closed(closed->id_);
    });
  });
}

void EngineBrowser::detach() {
  host_ = nullptr;
  destroyView();
}

void EngineBrowser::destroyView() {
  // The view's window lies inside the page's window: it goes first.
  delete view_.data();
  window_.reset();
}

void EngineBrowser::post(std::function<void(BrowserDelegate&, CefRefPtr<EngineBrowser>)> event) {
  CefRefPtr<EngineBrowser> self(this);
  postToMainThread([self, event] {
    if (self->host_ && self->host_->delegate) event(*self->host_->delegate, self);
  });
}

bool EngineBrowser::blockedByFilter(const QUrl& url, QWebEnginePage::NavigationType type,
                                    bool isMainFrame) {
  const auto& filter = FrameworkState::instance().navigationFilter;
  const std::wstring address = toSystemAddress(url).toStdWString();
  if (!filter || !filter(address)) return false;
  const std::string frameKind = isMainFrame ? "main" : "sub";
  const std::string kind = navigationKind(type).name;
  post([address, frameKind, kind](BrowserDelegate& delegate, CefRefPtr<EngineBrowser> self) {
    delegate.OnNavigateBlocked(self, address, frameKind, kind);
  });
  return true;
}

BrowserDelegate* EngineBrowser::liveDelegate() const {
  return host_ && !closing_ ? host_->delegate : nullptr;
}

bool EngineBrowser::keyEvent(const CefKeyEvent& event) {
  BrowserDelegate* delegate = liveDelegate();
  return delegate && delegate->OnKeyboardEmitted(this, event);
}

template <class Dialog>
auto EngineBrowser::whileDialogRuns(Dialog dialog) {
  CefRefPtr<EngineBrowser> self(this);
  ++dialogsRunning_;
  auto answer = dialog();
  if (--dialogsRunning_ == 0 && closeAfterDialogs_) {
    closeAfterDialogs_ = false;
    finishClosing();
  }
  return answer;
}

bool EngineBrowser::closesInsteadOf(cef_jsdialog_type_t type) {
  // A page asked to close that asks anything but its leave question goes: dialog after dialog
  // would otherwise hold its tab open.
  if (closeAsked_ && type != JSDIALOGTYPE_BEFOREUNLOAD) close();
  return closing_;
}

page_dialogs::JsDialogOutcome EngineBrowser::jsDialog(cef_jsdialog_type_t type, const QUrl& origin,
                                                      const QString& message,
                                                      const QString& defaultText) {
  // A page being closed or left asks in vain: refused, not left to the engine's own dialog.
  if (closesInsteadOf(type) || refusesDialogs()) {
    page_dialogs::JsDialogOutcome refused;
    refused.handled = true;
    return refused;
  }
  return whileDialogRuns([&] {
    return page_dialogs::runJsDialog(liveDelegate(), this, type, dialogOrigin(origin), message,
                                     defaultText);
  });
}

void EngineBrowser::askJsDialog(cef_jsdialog_type_t type, const QUrl& origin,
                                const QString& message, const QString& defaultText,
                                CefRefPtr<CefJSDialogCallback> callback) {
  BrowserDelegate* delegate =
      closesInsteadOf(type) || refusesDialogs() ? nullptr : liveDelegate();
  if (!delegate) return;
  // The dialog cannot be left to the engine's own here: one the program does not take is
  // cancelled when the callback goes.
  bool suppress = false;
  delegate->OnJSDialog(this, toCefString(dialogOrigin(origin)), type, toCefString(message),
                       toCefString(defaultText), callback, suppress);
}

QString EngineBrowser::dialogOrigin(const QUrl& frameOrigin) const {
  const QUrl asking = frameOrigin.host().isEmpty() ? documentUrl() : frameOrigin;
  // Without a host anywhere (a data: or file: page) the scheme is all there is to name.
  if (asking.host().isEmpty()) return asking.scheme().isEmpty() ? QString() : asking.scheme() + ':';
  QUrl origin;
  origin.setScheme(asking.scheme());
  origin.setHost(asking.host());
  origin.setPort(asking.port());
  origin.setPath(QStringLiteral("/"));
  return toSystemAddress(origin);
}

void EngineBrowser::loadAddress(const QUrl& url) {
  if (!page_) return;
  leaveDocument();
  page_->load(url);
}

void EngineBrowser::goInHistory(QWebEnginePage::WebAction step) {
  if (!page_) return;
  leaveDocument();
  page_->triggerAction(step);
}

void EngineBrowser::leaveDocument() {
  leaving_ = true;
  postResetDialogs();
}

void EngineBrowser::postResetDialogs() {
  post([](BrowserDelegate& delegate, CefRefPtr<EngineBrowser> self) {
    delegate.OnResetDialogState(self);
  });
}

std::optional<QStringList> EngineBrowser::chooseFiles(QWebEnginePage::FileSelectionMode mode,
                                                      const QStringList& oldFiles,
                                                      const QStringList& acceptedMimeTypes) {
  if (closing_) return QStringList();
  return whileDialogRuns([&] {
    return page_dialogs::runFileChooser(liveDelegate(), this, mode, oldFiles, acceptedMimeTypes);
  });
}

void EngineBrowser::runScript(const QString& script) {
  if (page_) documents_->runScript(script);
}

QUrl EngineBrowser::documentUrl() const { return page_ ? documents_->documentUrl() : QUrl(); }

void EngineBrowser::gotFocus() {
  post([](BrowserDelegate& delegate, CefRefPtr<EngineBrowser> self) {
    // Told once the click that brought the focus has been seen. A focus that arrives late from an
    // earlier request, after the user clicked elsewhere, takes nothing from the program's window.
    EngineContext* context = EngineContext::instance();
    if (context && !context->focusRouter().holdsKeyboard(self->view())) return;
    delegate.OnGotFocus(self);
  });
}

bool EngineBrowser::acceptNavigationRequest(const QUrl& url, QWebEnginePage::NavigationType type,
                                            bool isMainFrame) {
  if (pageStartedOwnDocument(url, type, isMainFrame) || blockedByFilter(url, type, isMainFrame))
    return false;
  // The link of a failed load's page to its own address tries the address again in its place,
  // as Reload does, rather than adding a second entry for it.
  if (isMainFrame && type == QWebEnginePage::NavigationTypeLinkClicked &&
      documents_->showsFailedLoad() && url == page_->url()) {
    reloadLater();
    return false;
  }
  if (isMainFrame) {
    const int source = navigationKind(type).transition;
    // A redirect keeps how the navigation began.
    transition_ = type == QWebEnginePage::NavigationTypeRedirect
                      ? (transition_ | TT_SERVER_REDIRECT_FLAG)
                      : source;
    watcher_->reset();
  }
  return true;
}

QWebEnginePage* EngineBrowser::createWindow(QWebEnginePage::WebWindowType type) {
  if (closing_ || !page_) return nullptr;
  return (new NewPageRequest(this, type))->page();
}

void EngineBrowser::consoleMessage(QWebEnginePage::JavaScriptConsoleMessageLevel level,
                                   const QString& message, int line, const QString& source) {
  if (documents_->takeConsoleMessage(message)) return;
  const cef_log_severity_t mapped = severity(level);
  const CefString text = toCefString(message);
  const CefString from = toCefString(toSystemAddress(QUrl(source)));
  post([mapped, text, from, line](BrowserDelegate& delegate, CefRefPtr<EngineBrowser> self) {
    delegate.OnConsoleMessage(self, mapped, text, from, line);
  });
}

void EngineBrowser::connectPage() {
  EnginePage* page = page_;
  QObject::connect(page, &QWebEnginePage::loadStarted, page, [this] {
    const auto transition = static_cast<cef_transition_type_t>(transition_);
    post([transition](BrowserDelegate& delegate, CefRefPtr<EngineBrowser> self) {
      delegate.OnLoadStart(self, self->GetMainFrame(), transition);
    });
    postLoadingState(true);
  });
  QObject::connect(page, &QWebEnginePage::urlChanged, documents_, &DocumentTracker::urlChanged);
  // A page's dialogs end with its document, as the engine's own do.
  QObject::connect(documents_, &DocumentTracker::documentReplaced, page, [this] {
    leaving_ = false;
    postResetDialogs();
  });
  // The address is the program's sign that the page holds a new document it may script.
  QObject::connect(documents_, &DocumentTracker::addressChanged, page, [this] {
    const std::wstring address = toSystemAddress(shownAddress()).toStdWString();
    post([address](BrowserDelegate& delegate, CefRefPtr<EngineBrowser> self) {
      delegate.OnSetAddress(self, address);
    });
  });
  QObject::connect(page, &QWebEnginePage::titleChanged, page, [this](const QString& title) {
    const std::wstring text = toSystemTitle(title).toStdWString();
    post([text](BrowserDelegate& delegate, CefRefPtr<EngineBrowser> self) {
      delegate.OnSetTitle(self, text);
    });
  });
  QObject::connect(page, &QWebEnginePage::iconChanged, page, [this](const QIcon& icon) {
    if (!page_) return;
    // No icon is told too, without image or address: the page shown now has none.
    CefRefPtr<CefImage> image;
    CefString iconUrl;
    if (!icon.isNull()) {
      image = new EngineImage(icon);
      iconUrl = toCefString(toSystemAddress(page_->iconUrl()));
    }
    post([image, iconUrl](BrowserDelegate& delegate, CefRefPtr<EngineBrowser> self) {
      delegate.OnSetFavicon(self, image, iconUrl);
    });
  });
  QObject::connect(page, &QWebEnginePage::fullScreenRequested, page,
                   [this](QWebEngineFullScreenRequest request) {
                     request.accept();
                     const bool on = request.toggleOn();
                     post([on](BrowserDelegate& delegate, CefRefPtr<EngineBrowser> self) {
                       delegate.OnSetFullscreen(self, on);
                     });
                   });
  QObject::connect(page, &QWebEnginePage::loadFinished, page,
                   [this](bool ok) { loadFinished(ok); });
  QObject::connect(page, &QWebEnginePage::windowCloseRequested, page,
                   [this] { closeRequested(); });
  QObject::connect(page, &QWebEnginePage::renderProcessTerminated, page,
                   [this](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                     renderProcessTerminated(status, exitCode);
                   });
  QObject::connect(page, &QWebEnginePage::selectClientCertificate, page,
                   [this](QWebEngineClientCertificateSelection selection) {
                     whileDialogRuns([&] {
                       page_dialogs::selectClientCertificate(liveDelegate(), this, selection);
                       return true;
                     });
                   });
  QObject::connect(page, &QWebEnginePage::printRequested, page, [this] {
    // The view's window has a foreign parent, so the dialog stands on its own.
    if (page_) printPage(page_, nullptr);
  });
}

void EngineBrowser::loadFinished(bool ok) {
  if (!page_) return;
  // A load that left the document in place (a download, an empty answer) gives it its dialogs
  // back.
  leaving_ = false;
  // The report of the load the dead page's process was in may come after its death, even as a
  // success: the page is dead all the same, and its reload reports.
  if (!deadPageReason_.empty() && !deadPageReloadStarted_) return;
  const bool deadPageReloaded = reloadGate_->takeHeldBack();
  if (ok) {
    // The dead page's reload went through without a request to hold back (nothing to fetch):
    // the page is back.
    reloadGate_->release();
    deadPageReason_.clear();
    // Qt WebEngine does not tell the HTTP status; only the built-in pages' is known here.
    const int status = page_->url().scheme() == QLatin1String(kInternalScheme) ? 200 : 0;
    post([status](BrowserDelegate& delegate, CefRefPtr<EngineBrowser> self) {
      delegate.OnLoadEnd(self, self->GetMainFrame(), status);
    });
    postLoadingState(false);
    return;
  }
  // Nothing can be read from the dead document: a script sent to it is never answered.
  if (!deadPageReloaded && !deadPageReason_.empty()) return;
  CefString failedUrl = toCefString(toSystemAddress(page_->requestedUrl()));
  // The engine's failed-load page in a dead page's entry tells why that page's process ended.
  std::string deadPageReason;
  if (deadPageReloaded) {
    deadPageReason.swap(deadPageReason_);
    failedUrl = deadPageAddress_;
  }
  const bool back = page_->history()->canGoBack();
  const bool forward = page_->history()->canGoForward();
  CefRefPtr<EngineBrowser> self(this);
  // The error's name comes from the engine's own page for the failed load; a load that left no
  // such page was abandoned, not failed. The answer may come while the page is being
  // destroyed: it must not touch the page.
  documents_->readErrorName([self, failedUrl, deadPageReason, back,
                             forward](const QString& errorName) {
    if (errorName.isEmpty()) {
      self->post([](BrowserDelegate& delegate, CefRefPtr<EngineBrowser> browser) {
        delegate.OnLoadAbandoned(browser);
      });
    } else {
      const bool dead = !deadPageReason.empty();
      const std::string name = dead ? deadPageReason : errorName.toStdString();
      const cef_errorcode_t code = dead ? ERR_FAILED : errorCodeFromName(name);
      self->post([code, name, failedUrl](BrowserDelegate& delegate,
                                         CefRefPtr<EngineBrowser> browser) {
        delegate.OnLoadError(browser->GetMainFrame(), code, name, failedUrl);
      });
    }
    self->postLoadingState(false, back, forward);
  });
}

void EngineBrowser::renderProcessTerminated(QWebEnginePage::RenderProcessTerminationStatus status,
                                            int exitCode) {
  if (!page_ || closing_) return;
  // The page is gone and the engine shows nothing in its place. Its history entry is reloaded
  // with the request held back, so the engine puts its failed-load page there without fetching
  // the page again, and the program's load-error page takes that place: no entry is added, Back
  // goes where it went from the dead page, and Reload tries the dead page's address. When the
  // process of that error page dies too, its entry still names the page that died.
  deadPageAddress_ = toCefString(toSystemAddress(shownAddress()));
  deadPageReason_ = terminationReason(status, exitCode);
  deadPageReloadStarted_ = false;
  reloadGate_->holdNextReload();
  // Not from inside the engine's report of the process's end.
  reloadLater(true);
}

void EngineBrowser::reloadLater(bool deadPage) {
  QPointer<EnginePage> page = page_;
  CefRefPtr<EngineBrowser> self(this);
  QMetaObject::invokeMethod(
      page,
      [page, self, deadPage] {
        if (!page) return;
        page->triggerAction(QWebEnginePage::Reload);
        if (deadPage) self->deadPageReloadStarted_ = true;
      },
      Qt::QueuedConnection);
}

void EngineBrowser::postLoadingState(bool loading) {
  if (page_)
    postLoadingState(loading, page_->history()->canGoBack(), page_->history()->canGoForward());
}

void EngineBrowser::postLoadingState(bool loading, bool back, bool forward) {
  post([loading, back, forward](BrowserDelegate& delegate, CefRefPtr<EngineBrowser> self) {
    delegate.OnSetLoadingState(self, loading, back, forward);
  });
}

}  // namespace vesk
