#ifndef PLATFORM_QTWEBENGINE_PAGES_PAGE_CLIENT_H_
#define PLATFORM_QTWEBENGINE_PAGES_PAGE_CLIENT_H_

#include <QString>
#include <QUrl>
#include <QStringList>
#include <QWebEnginePage>

#include <optional>

#include "platform/cef_js_dialog_callback.h"
#include "platform/cef_ref_ptr.h"
#include "platform/cef_types.h"
#include "platform/qtwebengine/dialogs/page_dialogs.h"

namespace vesk {

// Receives the engine page's questions. A page belongs to a browser, or, while a page it
// opened is not yet placed, to the request that opened it. The defaults let the engine go on.
class PageClient {
 public:
  virtual ~PageClient() = default;

  virtual bool acceptNavigationRequest(const QUrl& url, QWebEnginePage::NavigationType type,
                                       bool isMainFrame);
  virtual QWebEnginePage* createWindow(QWebEnginePage::WebWindowType type);
  virtual void consoleMessage(QWebEnginePage::JavaScriptConsoleMessageLevel level,
                              const QString& message, int line, const QString& source);
  // Unhandled outcomes leave the dialog or chooser to the engine's own.
  virtual page_dialogs::JsDialogOutcome jsDialog(cef_jsdialog_type_t type, const QUrl& origin,
                                                 const QString& message,
                                                 const QString& defaultText);
  // The page's leave question was answered: true when the user chose to leave.
  virtual void leaveAnswered(bool leave);
  // A dialog whose answer goes to `callback` whenever it comes; dropping the callback unanswered
  // cancels the dialog.
  virtual void askJsDialog(cef_jsdialog_type_t type, const QUrl& origin, const QString& message,
                           const QString& defaultText, CefRefPtr<CefJSDialogCallback> callback);
  virtual std::optional<QStringList> chooseFiles(QWebEnginePage::FileSelectionMode mode,
                                                 const QStringList& oldFiles,
                                                 const QStringList& acceptedMimeTypes);
};

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_PAGES_PAGE_CLIENT_H_
