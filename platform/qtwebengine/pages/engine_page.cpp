/*
 * Forwards the engine's virtual questions to the page client, and falls back to QWebEnginePage's
 * own behaviour when the client leaves a dialog or file choice unhandled. A confirm whose text
 * matches the engine's translated leave question becomes a before-unload dialog, and its answer is
 * reported back through leaveAnswered. Prompts are offered first to the script bridge and then to
 * the dialog relay, and either may answer without showing anything. Only prompts that neither
 * answers reach the client.
 */
#include "platform/qtwebengine/pages/engine_page.h"

#include <QCoreApplication>

#include "platform/qtwebengine/dialogs/dialog_relay.h"
#include "platform/qtwebengine/pages/page_client.h"
#include "platform/qtwebengine/scripting/script_bridge.h"

namespace vesk {
namespace {

// The engine's own text of its leave question, in its source language.
constexpr char kEngineLeaveQuestion[] =
    "Are you sure you want to leave this page? Changes that you made may not be saved.";

}  // namespace

EnginePage::EnginePage(QWebEngineProfile* profile, PageClient* client, QObject* parent)
    : QWebEnginePage(profile, parent), client_(client) {}

bool EnginePage::acceptNavigationRequest(const QUrl& url, NavigationType type,
                                         bool isMainFrame) {
  return client_->acceptNavigationRequest(url, type, isMainFrame);
}

QWebEnginePage* EnginePage::createWindow(WebWindowType type) {
  return client_->createWindow(type);
}

void EnginePage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level,
                                          const QString& message, int lineNumber,
                                          const QString& sourceID) {
  client_->consoleMessage(level, message, lineNumber, sourceID);
}

void EnginePage::javaScriptAlert(const QUrl& securityOrigin, const QString& msg) {
  if (!client_->jsDialog(JSDIALOGTYPE_ALERT, securityOrigin, msg, QString()).handled)
    QWebEnginePage::javaScriptAlert(securityOrigin, msg);
}

bool EnginePage::javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) {
  // Qt WebEngine asks the leave question as a confirm with a text of its own, untranslated in
  // most languages: the program words it.
  const bool leaving =
      msg == QCoreApplication::translate("QWebEnginePage", kEngineLeaveQuestion);
  // The leave question goes out with an empty message, so the client supplies its own wording
  // rather than the engine's text.
  const page_dialogs::JsDialogOutcome outcome =
      client_->jsDialog(leaving ? JSDIALOGTYPE_BEFOREUNLOAD : JSDIALOGTYPE_CONFIRM,
                        securityOrigin, leaving ? QString() : msg, QString());
  const bool accepted =
      outcome.handled ? outcome.accepted : QWebEnginePage::javaScriptConfirm(securityOrigin, msg);
  // The answer is reported whether the client or the engine's default dialog gave it, so the
  // client always learns whether the page is being left.
  if (leaving) client_->leaveAnswered(accepted);
  return accepted;
}

bool EnginePage::javaScriptPrompt(const QUrl& securityOrigin, const QString& msg,
                                  const QString& defaultValue, QString* result) {
  // Native calls of the built-in pages come as prompts and are answered without a dialog.
  if (ScriptBridge* bridge = ScriptBridge::instance()) {
    if (const std::optional<QString> answer =
            bridge->answerPrompt(this, securityOrigin, msg, defaultValue)) {
      // A null answer, or no slot to write it to, returns false, which the engine treats as a
      // cancelled prompt; the script then gets null.
      if (answer->isNull() || !result) return false;
      *result = *answer;
      return true;
    }
  }
  // So do the relay's questions whether a document may show a dialog.
  if (DialogRelay* relay = DialogRelay::instance()) {
    if (const std::optional<QString> ticket =
            relay->answerPrompt(this, securityOrigin, msg, defaultValue)) {
      if (ticket->isNull() || !result) return false;
      *result = *ticket;
      return true;
    }
  }
  // Reached only when neither the bridge nor the relay claimed the prompt.
  const page_dialogs::JsDialogOutcome outcome =
      client_->jsDialog(JSDIALOGTYPE_PROMPT, securityOrigin, msg, defaultValue);
  if (!outcome.handled)
    return QWebEnginePage::javaScriptPrompt(securityOrigin, msg, defaultValue, result);
  // The text is written only on acceptance; a refused prompt leaves result as the engine passed
  // it.
  if (outcome.accepted && result) *result = outcome.text;
  return outcome.accepted;
}

QStringList EnginePage::chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                                    const QStringList& acceptedMimeTypes) {
  const std::optional<QStringList> chosen = client_->chooseFiles(mode, oldFiles, acceptedMimeTypes);
  // An empty optional means the client did not handle the choice. An empty list from the client is
  // still its answer and is returned as no files.
  return chosen ? *chosen : QWebEnginePage::chooseFiles(mode, oldFiles, acceptedMimeTypes);
}

}  // namespace vesk
