/*
 * Turns the engine's synchronous dialog requests into delegate calls: each function checks for a
 * delegate and a browser, asks the delegate and converts its answer back to Qt types. For
 * JavaScript dialogs and file choosers a shared PendingAnswer is made, and the callback wrapping
 * it is handed to the delegate inside its own block, so the local reference is gone before
 * waiting. A handled request then waits for the answer. Client certificate selection takes an
 * index the delegate returns directly.
 */
#include "platform/qtwebengine/dialogs/page_dialogs.h"

#include <QWebEngineClientCertificateSelection>

#include <memory>
#include <vector>

#include "platform/browser_delegate.h"
#include "platform/cef_browser.h"
#include "platform/cef_x509_certificate.h"
#include "platform/qtwebengine/dialogs/file_dialog_callback_impl.h"
#include "platform/qtwebengine/dialogs/js_dialog_callback_impl.h"
#include "platform/qtwebengine/certificates/x509_certificate_impl.h"
#include "platform/qtwebengine/engine/qt_text.h"

namespace vesk {
namespace page_dialogs {

JsDialogOutcome runJsDialog(BrowserDelegate* delegate, CefRefPtr<CefBrowser> browser,
                            cef_jsdialog_type_t type, const QString& originUrl,
                            const QString& message, const QString& defaultPromptText) {
  JsDialogOutcome outcome;
  // With no delegate or browser the outcome stays unhandled, which leaves the dialog to the
  // engine.
  if (!delegate || !browser)
    return outcome;
  auto answer = std::make_shared<PendingAnswer<JsDialogCallbackImpl::Answer>>();
  bool suppress = false;
  bool handled = false;
  {
    CefRefPtr<CefJSDialogCallback> callback = new JsDialogCallbackImpl(answer);
    handled = delegate->OnJSDialog(browser, toCefString(originUrl), type, toCefString(message),
                                   toCefString(defaultPromptText), callback, suppress);
  }
  if (!handled) {
    // Unhandled with suppress set still counts as handled with accepted false, which dismisses the
    // dialog; without suppress the engine shows its own.
    outcome.handled = suppress;
    return outcome;
  }
  outcome.handled = true;
  // An abandoned answer leaves accepted false and the text empty.
  if (const auto& given = answer->wait()) {
    outcome.accepted = given->success;
    outcome.text = toQString(given->userInput);
  }
  return outcome;
}

std::optional<QStringList> runFileChooser(BrowserDelegate* delegate,
                                          CefRefPtr<CefBrowser> browser,
                                          QWebEnginePage::FileSelectionMode mode,
                                          const QStringList& oldFiles,
                                          const QStringList& acceptedMimeTypes) {
  if (!delegate || !browser)
    return std::nullopt;
  const bool multiple = mode == QWebEnginePage::FileSelectOpenMultiple;
  std::vector<CefString> filters;
  for (const QString& filter : acceptedMimeTypes)
    filters.push_back(toCefString(filter));
  auto answer = std::make_shared<PendingAnswer<FileDialogCallbackImpl::Answer>>();
  bool handled = false;
  {
    CefRefPtr<CefFileDialogCallback> callback = new FileDialogCallbackImpl(answer);
    handled = delegate->OnFileDialog(browser,
                                     multiple ? FILE_DIALOG_OPEN_MULTIPLE : FILE_DIALOG_OPEN,
                                     CefString(), toCefString(oldFiles.value(0)), filters,
                                     callback);
  }
  if (!handled)
    return std::nullopt;
  QStringList files;
  // Empty paths are skipped. An abandoned answer yields an empty list that still counts as
  // handled, so the page gets no file.
  if (const auto& given = answer->wait()) {
    for (const CefString& path : *given) {
      if (!path.empty())
        files.append(toQString(path));
    }
  }
  // A single-file chooser takes one file whatever the program gave.
  if (!multiple && files.size() > 1)
    files = files.mid(0, 1);
  return files;
}

void selectClientCertificate(BrowserDelegate* delegate, CefRefPtr<CefBrowser> browser,
                             QWebEngineClientCertificateSelection selection) {
  const QVector<QSslCertificate> offered = selection.certificates();
  if (!delegate || !browser) {
    selection.selectNone();
    return;
  }
  std::vector<CefRefPtr<CefX509Certificate>> certificates;
  for (const QSslCertificate& certificate : offered)
    certificates.push_back(new X509CertificateImpl(certificate));
  const QUrl host = selection.host();
  // host.port(443) gives 443 when the URL names no port. An index outside the offered list, such
  // as -1 or offered.size(), sends no certificate.
  const int index = delegate->OnSelectClientCertificate(
      browser, false, toCefString(host.host()), host.port(443), certificates);
  if (index >= 0 && index < offered.size())
    selection.select(offered.at(index));
  else
    selection.selectNone();
}

}  // namespace page_dialogs
}  // namespace vesk
