#ifndef PLATFORM_QTWEBENGINE_DIALOGS_DIALOG_RELAY_H_
#define PLATFORM_QTWEBENGINE_DIALOGS_DIALOG_RELAY_H_

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

#include <map>
#include <optional>

#include "platform/cef_types.h"

class QWebEngineProfile;
class QWebEngineUrlRequestJob;

namespace vesk {

class EnginePage;

// Carries a page's alert, confirm and prompt to the program without holding the engine. The
// engine asks its own dialogs synchronously on the browser's thread, so every page would wait
// for one page's answer. Instead a script of the layer replaces the three functions in every
// document of the page: a call first asks the engine, as a prompt the layer answers at once,
// whether the document may show a dialog at all (the engine refuses it to sandboxed frames
// without modals and to unloading documents), and the layer answers with a ticket for that
// page and origin; the document then waits for the answer with a synchronous request to the
// relay's scheme, which only its own renderer waits for, and the relay answers it once the
// program's callback is answered.
//
// The page and origin of a dialog are what the engine names with the prompt; the request
// only collects the answer, and only from the ticket's origin, once.
class DialogRelay : public QWebEngineUrlSchemeHandler {
  Q_OBJECT

 public:
  static const QByteArray& schemeName();
  // Must run before the Qt application object exists.
  static void registerScheme();
  // The relay of the running engine, or null outside CefInitialize ... CefShutdown.
  static DialogRelay* instance();

  explicit DialogRelay(QWebEngineProfile* profile, QObject* parent = nullptr);
  ~DialogRelay() override;

  // The relay's script for every document, to run after the bridge's own, which must take the
  // engine's prompt first: scripts inserted apart run in no set order.
  static QString documentScriptSource();

  // A prompt of `page` from a frame of `origin`: the ticket when it asks for a dialog, a null
  // text when it asks with a message the relay cannot read, nothing when it is not the
  // relay's.
  std::optional<QString> answerPrompt(EnginePage* page, const QUrl& origin,
                                      const QString& message, const QString& payload);

  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  struct Dialog {
    QPointer<EnginePage> page;
    QUrl origin;
    cef_jsdialog_type_t type = JSDIALOGTYPE_ALERT;
    QString message;
    QString defaultText;
  };

  QPointer<QWebEngineProfile> profile_;
  std::map<QString, Dialog> waiting_;
};

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_DIALOGS_DIALOG_RELAY_H_
