#ifndef PLATFORM_QTWEBENGINE_PAGES_ENGINE_BROWSER_H_
#define PLATFORM_QTWEBENGINE_PAGES_ENGINE_BROWSER_H_

#include <QPointer>
#include <QWebEngineView>

#include <functional>
#include <memory>
#include <string>

#include "platform/cef_browser.h"
#include "platform/cef_key_event.h"
#include "platform/qtwebengine/pages/engine_page.h"
#include "platform/qtwebengine/pages/page_client.h"
#include "platform/qtwebengine/pages/page_view.h"
#include "platform/qtwebengine/pages/page_window.h"
#include "platform/ref_counted_object.h"

namespace vesk {

class BrowserDelegate;
class DocumentTracker;
class InsecureContentWatcher;
class QuvBrowserHostPrivate;
class ReloadGate;

// One page: an engine page shown by a native view window, turning the engine's signals into
// the delegate's events. The object may outlive the page; it then answers as a closed page.
class EngineBrowser : public RefCountedObject<CefBrowser>, public PageClient {
 public:
  // Takes `page` (a new one when null) into a new view; embed() places it.
  EngineBrowser(int id, QuvBrowserHostPrivate* host, EnginePage* page);
  ~EngineBrowser() override;

  CefRefPtr<CefBrowserHost> GetHost() override;
  int GetIdentifier() override;
  CefRefPtr<CefFrame> GetMainFrame() override;
  void Reload() override;

  // Null once the page is closed.
  EnginePage* page() const { return page_; }
  QWebEngineView* view() const { return view_; }
  QuvBrowserHostPrivate* host() const { return host_; }
  unsigned long windowHandle() const;
  bool insecureContentSeen() const;
  // The page shows a failed main-frame load (certificate rejected, name not resolved,
  // refused, ...) or the program's page in its place.
  bool loadFailed() const;
  // The address the page stands for: the engine's, the one a stand-in document was shown for,
  // or "about:blank" while a page another page opened still holds its first document.
  QUrl shownAddress() const;
  // Shows `html` as the page for `address`: in place of the engine's own page for a failed load
  // of it (also the one a dead page's entry gets), so that its history entry and address stay;
  // otherwise as a new document that stands in for `address`.
  void showDocumentFor(const QString& html, const QUrl& address);

  // Makes the page's native window a child of the X11 window `parent` (0: none). The window stays
  // the page's while the page lives; the view's own window exists inside it only while shown.
  void embed(unsigned long parent);
  // Rectangles are in device pixels inside the parent.
  void place(int x, int y, int width, int height);
  void show(int x, int y, int width, int height);
  void hide();
  // Reports closing, destroys the page, reports closed; all after this call.
  void close();
  // Asks the page's leave question first, when its document has one; the page stays when the
  // user stays.
  void askToClose();
  // The host is going: no further events, the page is destroyed now.
  void detach();
  // The engine wants the page closed: after the program's own request, or the page's script
  // asking (window.close()), which the delegate may refuse.
  void closeRequested();

  // Runs `event` on the delegate once control is back in the event loop.
  void post(std::function<void(BrowserDelegate&, CefRefPtr<EngineBrowser>)> event);
  // Applies the program's navigation filter; a blocked navigation is reported for this page.
  bool blockedByFilter(const QUrl& url, QWebEnginePage::NavigationType type, bool isMainFrame);
  // A key inside the page: true when the program keeps it from the page.
  bool keyEvent(const CefKeyEvent& event);
  void gotFocus();
  // Runs the program's script in the main document once that has been parsed.
  void runScript(const QString& script);
  // The address of the document the main frame holds, never one still being loaded.
  QUrl documentUrl() const;
  // The program takes the page to another document (an address, a step in its history): its
  // dialogs end, and it asks none until the next document or the end of the load.
  void loadAddress(const QUrl& url);
  void goInHistory(QWebEnginePage::WebAction step);

  bool acceptNavigationRequest(const QUrl& url, QWebEnginePage::NavigationType type,
                               bool isMainFrame) override;
  QWebEnginePage* createWindow(QWebEnginePage::WebWindowType type) override;
  void consoleMessage(QWebEnginePage::JavaScriptConsoleMessageLevel level,
                      const QString& message, int line, const QString& source) override;
  page_dialogs::JsDialogOutcome jsDialog(cef_jsdialog_type_t type, const QUrl& origin,
                                         const QString& message,
                                         const QString& defaultText) override;
  void askJsDialog(cef_jsdialog_type_t type, const QUrl& origin, const QString& message,
                   const QString& defaultText, CefRefPtr<CefJSDialogCallback> callback) override;
  std::optional<QStringList> chooseFiles(QWebEnginePage::FileSelectionMode mode,
                                         const QStringList& oldFiles,
                                         const QStringList& acceptedMimeTypes) override;
  void leaveAnswered(bool leave) override;

 private:
  void connectPage();
  // Whether a dialog of the type goes unasked because the page is closing.
  bool closesInsteadOf(cef_jsdialog_type_t type);
  void finishClosing();
  // Runs a dialog of the page; a close asked for meanwhile waits until the dialog has returned,
  // since the engine is still inside the page's call.
  template <class Dialog>
  auto whileDialogRuns(Dialog dialog);
  void loadFinished(bool ok);
  void renderProcessTerminated(QWebEnginePage::RenderProcessTerminationStatus status,
                               int exitCode);
  // Reloads once control is back in the event loop, outside the engine's call; `deadPage`: the
  // reload of a dead page's entry.
  void reloadLater(bool deadPage = false);
  void postLoadingState(bool loading);
  void postLoadingState(bool loading, bool back, bool forward);
  void destroyView();
  bool showsStandIn() const;
  void leaveDocument();
  // Whether the page's dialogs are refused: it is closing or being left.
  bool refusesDialogs() const { return closing_ || leaving_; }
  // The site a dialog names: the asking frame's origin, or the main document's when the frame
  // has none of its own (a data: frame, a sandbox).
  QString dialogOrigin(const QUrl& frameOrigin) const;
  void postResetDialogs();
  // The delegate while the page is open and its host exists, else null.
  BrowserDelegate* liveDelegate() const;

  const int id_;
  QuvBrowserHostPrivate* host_;
  QPointer<PageView> view_;
  QPointer<EnginePage> page_;
  InsecureContentWatcher* watcher_;
  ReloadGate* reloadGate_;
  DocumentTracker* documents_;
  std::unique_ptr<PageWindow> window_;
  int transition_;
  // The native window of a page being closed, until its closed event has been delivered.
  unsigned long closingWindow_ = 0;
  bool closing_ = false;
  bool leaving_ = false;
  int dialogsRunning_ = 0;
  bool closeAfterDialogs_ = false;
  // A close asked for through the page's leave question, not yet decided.
  bool closeAsked_ = false;
  // Why the page's process ended and the address it showed, until its reload has failed.
  std::string deadPageReason_;
  CefString deadPageAddress_;
  // Whether the dead page's reload has begun: loads reported before it are the dead page's.
  bool deadPageReloadStarted_ = false;
  // The page's own close request is with the delegate: more requests meanwhile are the same one.
  bool selfCloseWaiting_ = false;
  // The last stand-in document shown, and the address it stands in for.
  QUrl standIn_;
  QUrl standInFor_;
  // The engine made the page for another page (a pop-up, a new tab a page opened).
  bool openedByPage_ = false;
};

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_PAGES_ENGINE_BROWSER_H_
