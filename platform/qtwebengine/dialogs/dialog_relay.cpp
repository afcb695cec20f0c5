#include "platform/qtwebengine/dialogs/dialog_relay.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include "platform/cef_js_dialog_callback.h"
#include "platform/qtwebengine/archive_scheme/address_mapping.h"
#include "platform/qtwebengine/pages/engine_page.h"
#include "platform/qtwebengine/archive_scheme/job_reply.h"
#include "platform/qtwebengine/pages/page_client.h"
#include "platform/qtwebengine/scripting/page_scripts.h"
#include "platform/qtwebengine/engine/qt_text.h"
#include "platform/qtwebengine/scripting/random_token.h"
#include "platform/ref_counted_object.h"

namespace vesk {

namespace {

DialogRelay* g_instance = nullptr;

// The message of the prompt with which the relay's script asks for a dialog. It carries a key
// known only to the relay's script: a frame the script never reaches (one a page script makes
// without an address) asking with the same words gets its own dialog from the engine, never a
// ticket that an asynchronous request could spend without waiting.
const QString& dialogMessage() {
  static const QString message = QStringLiteral("application/x-vesk-dialog;") + randomToken();
  return message;
}

// Answers the document's waiting request once, with the program's answer or, when the program
// drops the callback unanswered, as cancelled. A request the engine has ended meanwhile (its page
// closed, its process gone) takes no answer.
class RelayedAnswer : public RefCountedObject<CefJSDialogCallback> {
 public:
  explicit RelayedAnswer(QWebEngineUrlRequestJob* job) : job_(job) {}
  ~RelayedAnswer() override { send(false, QString()); }

  void Continue(bool success, const CefString& userInput) override {
    send(success, toQString(userInput));
  }

 private:
  void send(bool success, const QString& text) {
    if (!job_)
      return;
    QWebEngineUrlRequestJob* job = job_;
    job_ = nullptr;
    replyJson(job, QJsonDocument(QJsonObject{{"a", success}, {"t", text}})
                       .toJson(QJsonDocument::Compact));
  }

  QPointer<QWebEngineUrlRequestJob> job_;
};

std::optional<cef_jsdialog_type_t> dialogType(const QString& kind) {
  if (kind == QLatin1String("alert"))
    return JSDIALOGTYPE_ALERT;
  if (kind == QLatin1String("confirm"))
    return JSDIALOGTYPE_CONFIRM;
  if (kind == QLatin1String("prompt"))
    return JSDIALOGTYPE_PROMPT;
  return std::nullopt;
}

}  // namespace

const QByteArray& DialogRelay::schemeName() {
  static const QByteArray name("vesk-dialog");
  return name;
}

void DialogRelay::registerScheme() {
  static bool registered = false;
  if (registered)
    return;
  registered = true;
  QWebEngineUrlScheme scheme(schemeName());
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
  // Every web document must reach it, whatever its own scheme and content security policy say.
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled |
                  QWebEngineUrlScheme::ContentSecurityPolicyIgnored);
  QWebEngineUrlScheme::registerScheme(scheme);
}

DialogRelay* DialogRelay::instance() { return g_instance; }

DialogRelay::DialogRelay(QWebEngineProfile* profile, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), profile_(profile) {
  profile->installUrlSchemeHandler(schemeName(), this);
  g_instance = this;
}

DialogRelay::~DialogRelay() {
  g_instance = nullptr;
  if (profile_)
    profile_->removeUrlSchemeHandler(this);
}

QString DialogRelay::documentScriptSource() {
  QString source = scriptResource(QStringLiteral("dialog_relay.js"));
  source.replace(QStringLiteral("@DIALOG_MESSAGE@"), dialogMessage());
  source.replace(QStringLiteral("@RELAY_URL@"), QString::fromLatin1(schemeName()) + ':');
  source.replace(QStringLiteral("@BUILT_IN_SCHEME@"), QString::fromLatin1(kInternalScheme) + ':');
  return source;
}

std::optional<QString> DialogRelay::answerPrompt(EnginePage* page, const QUrl& origin,
                                                 const QString& message,
                                                 const QString& payload) {
  if (message != dialogMessage())
    return std::nullopt;
  const QJsonObject asked = QJsonDocument::fromJson(payload.toUtf8()).object();
  const std::optional<cef_jsdialog_type_t> type = dialogType(asked.value("k").toString());
  if (!page || !type)
    return QString();
  // A page's renderer waits in one dialog at a time: a ticket it did not use is dropped.
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    if (!it->second.page || it->second.page == page)
      it = waiting_.erase(it);
    else
      ++it;
  }
  const QString ticket = randomToken();
  waiting_[ticket] = Dialog{page, origin, *type, asked.value("m").toString(),
                            asked.value("d").toString()};
  return ticket;
}

void DialogRelay::requestStarted(QWebEngineUrlRequestJob* job) {
  const QString ticket = QUrlQuery(job->requestUrl()).queryItemValue(QStringLiteral("t"));
  auto found = waiting_.find(ticket);
  if (job->requestUrl().path() != QLatin1String("wait") || found == waiting_.end()) {
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
    return;
  }
  const Dialog dialog = found->second;
  waiting_.erase(found);
  if (!dialog.page || !sameOrigin(job->initiator(), dialog.origin)) {
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
    return;
  }
  CefRefPtr<CefJSDialogCallback> answer = new RelayedAnswer(job);
  // The program is asked from an event of its own, never inside the engine's work: a program
  // that waits for its user there then holds nothing of the engine.
  QMetaObject::invokeMethod(
      this,
      [dialog, answer] {
        if (dialog.page)
          dialog.page->client()->askJsDialog(dialog.type, dialog.origin, dialog.message,
                                             dialog.defaultText, answer);
      },
      Qt::QueuedConnection);
}

}  // namespace vesk
