/*
 * Default answers to every question a page can ask. Navigations go ahead and no new window is
 * made. Dialogs and choosers get an empty outcome, so the engine shows its own, and notices are
 * dropped.
 */
#include "platform/qtwebengine/pages/page_client.h"

namespace vesk {

bool PageClient::acceptNavigationRequest(const QUrl&, QWebEnginePage::NavigationType, bool) {
  return true;
}

// A null page means no window opens for the request.
QWebEnginePage* PageClient::createWindow(QWebEnginePage::WebWindowType) { return nullptr; }

page_dialogs::JsDialogOutcome PageClient::jsDialog(cef_jsdialog_type_t, const QUrl&,
                                                   const QString&, const QString&) {
  return page_dialogs::JsDialogOutcome();
}

void PageClient::leaveAnswered(bool) {}

// The callback is dropped here unanswered, which cancels the dialog.
void PageClient::askJsDialog(cef_jsdialog_type_t, const QUrl&, const QString&, const QString&,
                             CefRefPtr<CefJSDialogCallback>) {}

std::optional<QStringList> PageClient::chooseFiles(QWebEnginePage::FileSelectionMode,
                                                   const QStringList&, const QStringList&) {
  return std::nullopt;
}

void PageClient::consoleMessage(QWebEnginePage::JavaScriptConsoleMessageLevel, const QString&,
                                int, const QString&) {}

}  // namespace vesk
