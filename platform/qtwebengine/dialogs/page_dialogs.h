#ifndef PLATFORM_QTWEBENGINE_DIALOGS_PAGE_DIALOGS_H_
#define PLATFORM_QTWEBENGINE_DIALOGS_PAGE_DIALOGS_H_

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWebEnginePage>

#include <optional>

#include "platform/cef_ref_ptr.h"
#include "platform/cef_types.h"

class CefBrowser;
class QWebEngineClientCertificateSelection;

namespace vesk {

class BrowserDelegate;

// Puts a page's dialogs to the delegate. The page's virtuals are synchronous, so an answer the
// program gives later through its callback is waited for in a nested event loop.
namespace page_dialogs {

struct JsDialogOutcome {
  // False: the program left the dialog to the engine's own.
  bool handled = false;
  bool accepted = false;
  QString text;
};

// An answer of false with the suppress flag set dismisses the dialog (alert closed, confirm
// and prompt refused).
JsDialogOutcome runJsDialog(BrowserDelegate* delegate, CefRefPtr<CefBrowser> browser,
                            cef_jsdialog_type_t type, const QString& originUrl,
                            const QString& message, const QString& defaultPromptText);

// The chosen files, or nothing when the program left the chooser to the engine's own. The
// page can ask only to open one file or several: folder and save choosers never come from it.
std::optional<QStringList> runFileChooser(BrowserDelegate* delegate,
                                          CefRefPtr<CefBrowser> browser,
                                          QWebEnginePage::FileSelectionMode mode,
                                          const QStringList& oldFiles,
                                          const QStringList& acceptedMimeTypes);

// Asks which of the offered certificates to send and applies the answer to the request.
void selectClientCertificate(BrowserDelegate* delegate, CefRefPtr<CefBrowser> browser,
                             QWebEngineClientCertificateSelection selection);

}  // namespace page_dialogs

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_DIALOGS_PAGE_DIALOGS_H_
