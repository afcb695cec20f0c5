#include "platform/qtwebengine/scripting/script_bridge.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include "platform/cef_browser.h"
#include "platform/cef_frame.h"
#include "platform/cef_list_value.h"
#include "platform/cef_process_message.h"
#include "platform/cef_v8_extension.h"
#include "platform/cef_v8_handler.h"
#include "platform/qtwebengine/archive_scheme/address_mapping.h"
#include "platform/qtwebengine/dialogs/dialog_relay.h"
#include "platform/qtwebengine/pages/engine_page.h"
#include "platform/qtwebengine/archive_scheme/job_reply.h"
#include "platform/qtwebengine/scripting/page_scripts.h"
#include "platform/qtwebengine/scripting/process_message_router.h"
#include "platform/qtwebengine/scripting/random_token.h"
#include "platform/qtwebengine/scripting/script_frame_impl.h"
#include "platform/qtwebengine/scripting/v8_context_impl.h"
#include "platform/qtwebengine/scripting/v8_value_impl.h"
#include "platform/qtwebengine/scripting/v8_wire_format.h"
#include "platform/qtwebengine/engine/qt_text.h"

bool CefRegisterExtension(const CefString& extension_name, const CefString& javascript_code,
                          CefRefPtr<CefV8Handler> handler) {
  vesk::ScriptBridge* bridge = vesk::ScriptBridge::instance();
  return bridge && bridge->registerExtension(extension_name, javascript_code, handler);
}

namespace vesk {

namespace {

ScriptBridge* g_instance = nullptr;

// The framework reports this many frames of an uncaught exception's stack.
constexpr int kStackFrames = 10;

// A document is told of its dropped functions at the latest when this many wait.
constexpr int kDropsPerAnswer = 64;


// What the bridge script sends in its Accept header (a header the engine lets a page set on a
// cross-origin request without asking the server first) and as the message of a call's prompt:
// the page's and the document's tokens.
struct BridgeHeader {
  bool valid = false;
  QString page;
  QString document;
};

const char kBridgeMediaType[] = "application/x-vesk-bridge";

BridgeHeader bridgeHeader(const QByteArray& text) {
  const QList<QByteArray> parts = text.split(';');
  BridgeHeader header;
  if (parts.isEmpty() || parts.first().trimmed() != kBridgeMediaType)
    return header;
  for (const QByteArray& part : parts.mid(1)) {
    const QByteArray field = part.trimmed();
    if (field.startsWith("p="))
      header.page = QString::fromLatin1(field.mid(2));
    else if (field.startsWith("d="))
      header.document = QString::fromLatin1(field.mid(2));
  }
  header.valid = !header.page.isEmpty();
  return header;
}

bool isBuiltInOrigin(const QUrl& origin) {
  return origin.scheme() == QLatin1String(kInternalScheme) && !origin.host().isEmpty();
}

}  // namespace

const QByteArray& ScriptBridge::schemeName() {
  static const QByteArray name("vesk-bridge");
  return name;
}

void ScriptBridge::registerScheme() {
  static bool registered = false;
  if (registered)
    return;
  registered = true;
  QWebEngineUrlScheme scheme(schemeName());
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
  // Local, like the built-in pages: only they may reach it.
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled |
                  QWebEngineUrlScheme::LocalScheme);
  QWebEngineUrlScheme::registerScheme(scheme);
}

ScriptBridge* ScriptBridge::instance() { return g_instance; }

ScriptBridge::ScriptBridge(QWebEngineProfile* profile, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), profile_(profile) {
  profile->installUrlSchemeHandler(schemeName(), this);
  g_instance = this;
}

ScriptBridge::~ScriptBridge() {
  g_instance = nullptr;
  for (auto& entry : documents_) {
    if (entry.second.poll) {
      QObject::disconnect(entry.second.poll, &QObject::destroyed, this, nullptr);
      entry.second.poll->fail(QWebEngineUrlRequestJob::RequestAborted);
    }
  }
  if (profile_)
    profile_->removeUrlSchemeHandler(this);
}

bool ScriptBridge::registerExtension(const CefString& name, const CefString& source,
                                     CefRefPtr<CefV8Handler> handler) {
  if (name.empty() || source.empty() || !handler)
    return false;
  for (const Extension& extension : extensions_) {
    if (extension.name == name)
      return false;
  }
  // A "native function name(...);" declaration becomes a function of that name that calls
  // the handler through the bridge script, keeping the hoisting of a declaration.
  static const QRegularExpression declaration(
      QStringLiteral("native\\s+function\\s+([A-Za-z_$][\\w$]*)\\s*\\(([^)]*)\\)\\s*;"));
  const int index = static_cast<int>(extensions_.size());
  QString script = toQString(source);
  script.replace(declaration,
                 QStringLiteral("function \\1(\\2) { return window.__veskNativeCall(") +
                     QString::number(index) + QStringLiteral(", '\\1', arguments); }"));
  extensions_.push_back(Extension{name, script, handler});
  for (const auto& entry : pages_) {
    if (entry.second.page)
      insertExtension(entry.second.page, index);
  }
  return true;
}

void ScriptBridge::attachPage(EnginePage* page, CefRefPtr<CefBrowser> browser) {
  if (!page)
    return;
  const QString token = randomToken();
  pages_[token] = Page{page, browser};
  connect(page, &QObject::destroyed, this, [this, token] { forgetPage(token); });
  insertScripts(page, token);
}

void ScriptBridge::insertScripts(QWebEnginePage* page, const QString& pageToken) const {
  QString source = scriptResource(QStringLiteral("page_bridge.js"));
  source.replace(QStringLiteral("@PAGE_TOKEN@"), pageToken);
  source.replace(QStringLiteral("@BRIDGE_URL@"), QString::fromLatin1(schemeName()) + ':');
  source.replace(QStringLiteral("@BUILT_IN_SCHEME@"), QString::fromLatin1(kInternalScheme) + ':');
  // One script, so that the bridge takes the engine's prompt before the dialogs replace it.
  source += DialogRelay::documentScriptSource();
  page->scripts().insert(documentScript(QStringLiteral("vesk-bridge"), source));
  for (int index = 0; index < static_cast<int>(extensions_.size()); ++index)
    insertExtension(page, index);
}

void ScriptBridge::insertExtension(QWebEnginePage* page, int index) const {
  const Extension& extension = extensions_[index];
  page->scripts().insert(documentScript(
      QStringLiteral("vesk-extension-") + toQString(extension.name), extension.script));
}

void ScriptBridge::forgetPage(const QString& pageToken) {
  pages_.erase(pageToken);
  for (auto it = documents_.begin(); it != documents_.end();) {
    if (it->first.page == pageToken)
      it = documents_.erase(it);
    else
      ++it;
  }
}

bool ScriptBridge::isAlive(const FrameKey& frame) const {
  auto page = pages_.find(frame.page);
  return page != pages_.end() && page->second.page && documents_.count(frame) > 0;
}

CefRefPtr<CefBrowser> ScriptBridge::browserOf(const FrameKey& frame) const {
  auto page = pages_.find(frame.page);
  return page != pages_.end() && page->second.page ? page->second.browser : nullptr;
}

CefRefPtr<CefFrame> ScriptBridge::frameOf(const FrameKey& frame) {
  auto document = documents_.find(frame);
  return document == documents_.end() ? nullptr : frameFor(frame, document->second.main);
}

CefRefPtr<CefFrame> ScriptBridge::frameFor(const FrameKey& frame, bool main) const {
  CefRefPtr<CefBrowser> browser = browserOf(frame);
  if (!browser)
    return nullptr;
  if (main)
    return browser->GetMainFrame();
  return new ScriptFrameImpl(frame);
}

QString ScriptBridge::urlOf(const FrameKey& frame) const {
  auto document = documents_.find(frame);
  return document == documents_.end() ? QString() : document->second.url;
}

bool ScriptBridge::callFunction(const FrameKey& frame, int id, const CefV8ValueList& arguments) {
  if (!isAlive(frame))
    return false;
  QJsonArray encoded;
  for (const CefRefPtr<CefV8Value>& argument : arguments)
    encoded.append(v8_wire::toWire(argument, frame));
  queue(frame, QJsonObject{{"c", id}, {"a", encoded}}, true);
  return true;
}

void ScriptBridge::releaseFunction(const FrameKey& frame, int id) {
  if (isAlive(frame))
    queue(frame, QJsonObject{{"d", id}}, false);
}

bool ScriptBridge::runScript(const FrameKey& frame, const QString& code) {
  if (!isAlive(frame))
    return false;
  queue(frame, QJsonObject{{"j", code}}, true);
  return true;
}

// A dropped function only frees memory in the page, so it does not answer the document's one
// poll by itself: the page would send the next poll only after that answer arrives, and a call
// of a function queued meanwhile would wait for it. Drops go with the next awaited action.
void ScriptBridge::queue(const FrameKey& key, const QJsonValue& action, bool awaited) {
  Document& document = documents_[key];
  document.pending.append(action);
  document.due = document.due || awaited || document.pending.size() >= kDropsPerAnswer;
  flush(key);
}

void ScriptBridge::flush(const FrameKey& key) {
  auto found = documents_.find(key);
  if (found == documents_.end())
    return;
  Document& document = found->second;
  if (!document.poll || !document.due)
    return;
  QWebEngineUrlRequestJob* job = document.poll;
  document.poll = nullptr;
  QObject::disconnect(job, &QObject::destroyed, this, nullptr);
  replyJson(job, QJsonDocument(document.pending).toJson(QJsonDocument::Compact));
  document.pending = QJsonArray();
  document.due = false;
}

void ScriptBridge::requestStarted(QWebEngineUrlRequestJob* job) {
  const BridgeHeader header = bridgeHeader(job->requestHeaders().value("Accept"));
  auto page = pages_.find(header.page);
  // Navigations and requests made by anything but the bridge script carry no header of ours.
  if (!header.valid || page == pages_.end() || !page->second.page) {
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
    return;
  }
  if (!isBuiltInOrigin(job->initiator())) {
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
    return;
  }
  const QUrlQuery query(job->requestUrl());
  const QString kind = job->requestUrl().path();
  // A document is kept only once it calls native code: one that merely reports an event has no
  // poll request whose end would tell when it is gone.
  if (kind == QLatin1String("event")) {
    const bool main = query.queryItemValue("m") == QLatin1String("1");
    serveEvent(job, FrameKey{header.page, header.document}, query, main,
               toSystemAddress(QUrl(query.queryItemValue("u", QUrl::FullyDecoded))));
    return;
  }
  if (kind == QLatin1String("open")) {
    serveOpen(job, page->second, header.page, query);
    return;
  }
  const FrameKey key{header.page, header.document};
  auto document = documents_.find(key);
  if (document == documents_.end() || document->second.origin != job->initiator()) {
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
    return;
  }
  if (kind == QLatin1String("poll"))
    servePoll(job, key);
  else
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
}

void ScriptBridge::serveOpen(QWebEngineUrlRequestJob* job, const Page& page,
                             const QString& pageToken, const QUrlQuery& query) {
  const QUrl origin = job->initiator();
  const QUrl address(query.queryItemValue("u", QUrl::FullyDecoded));
  const bool main = query.queryItemValue("m") == QLatin1String("1");
  // The document may name its own address within its origin, and call itself the main frame
  // only while the page shows that origin.
  if (!sameOrigin(address, origin) || (main && !sameOrigin(page.page->url(), origin))) {
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
    return;
  }
  const QString token = randomToken();
  Document& document = documents_[FrameKey{pageToken, token}];
  document.main = main;
  document.url = toSystemAddress(address);
  document.origin = origin;
  replyJson(job, QJsonDocument(QJsonObject{{"d", token}}).toJson(QJsonDocument::Compact));
}

std::optional<QString> ScriptBridge::answerPrompt(QWebEnginePage* page, const QUrl& origin,
                                                  const QString& message,
                                                  const QString& payload) {
  // Prompts of web pages, and those of built-in pages that are not calls, are the page's dialogs.
  const BridgeHeader header = bridgeHeader(message.toUtf8());
  if (!isBuiltInOrigin(origin) || !header.valid)
    return std::nullopt;
  const FrameKey key{header.page, header.document};
  auto known = pages_.find(header.page);
  auto document = documents_.find(key);
  if (known == pages_.end() || !page || known->second.page != page ||
      document == documents_.end() || !sameOrigin(origin, document->second.origin))
    return QString();
  return QString::fromUtf8(callNative(key, QJsonDocument::fromJson(payload.toUtf8()).object()));
}

// Native functions answer at once: what they start in the program runs from posted messages,
// so the page is still there when the answer goes back.
QByteArray ScriptBridge::callNative(const FrameKey& key, const QJsonObject& call) {
  const QJsonValue extension = call.value("x");
  const int index = extension.isDouble() ? extension.toInt(-1) : -1;
  QJsonObject result;
  if (index >= 0 && index < static_cast<int>(extensions_.size())) {
    CefRefPtr<CefV8Handler> handler = extensions_[index].handler;
    CefV8ValueList arguments;
    for (const QJsonValue& argument : call.value("a").toArray())
      arguments.push_back(v8_wire::fromWire(argument, key));
    CefRefPtr<CefV8Context> context = new V8ContextImpl(key);
    CefRefPtr<CefV8Value> retval;
    CefString exception;
    context->Enter();
    const bool handled =
        handler->Execute(toCefString(call.value("n").toString()),
                         V8ValueImpl::pageObject(V8ValueImpl::Kind::Object), arguments, retval,
                         exception);
    context->Exit();
    if (!exception.empty())
      result.insert("e", toQString(exception));
    else if (handled && retval)
      result.insert("r", v8_wire::toWire(retval, key));
  }
  return QJsonDocument(result).toJson(QJsonDocument::Compact);
}

void ScriptBridge::servePoll(QWebEngineUrlRequestJob* job, const FrameKey& key) {
  Document& document = documents_.at(key);
  if (document.poll) {
    QObject::disconnect(document.poll, &QObject::destroyed, this, nullptr);
    replyJson(document.poll, "[]");
  }
  document.poll = job;
  // Only the engine ends a poll we have not answered: the document is gone.
  connect(job, &QObject::destroyed, this, [this, key] { documents_.erase(key); });
  flush(key);
}

void ScriptBridge::serveEvent(QWebEngineUrlRequestJob* job, const FrameKey& key,
                              const QUrlQuery& query, bool main, const QString& address) {
  replyJson(job, "{}");
  const QString kind = query.queryItemValue("k");
  const QJsonObject data =
      QJsonDocument::fromJson(query.queryItemValue("d", QUrl::FullyDecoded).toUtf8()).object();
  CefRefPtr<CefProcessMessage> message;
  if (kind == QLatin1String("exception")) {
    message = CefProcessMessage::Create("quv.msg.UncaughtException");
    CefRefPtr<CefListValue> arguments = message->GetArgumentList();
    arguments->SetString(0, toCefString(address));
    arguments->SetString(1, toCefString(toSystemAddress(QUrl(data.value("resource").toString()))));
    arguments->SetInt(2, data.value("line").toInt());
    CefRefPtr<CefListValue> stack = CefListValue::Create();
    const QJsonArray frames = data.value("stack").toArray();
    for (int i = 0; i < frames.size() && i < kStackFrames; ++i)
      stack->SetString(static_cast<size_t>(i), toCefString(frames.at(i).toString()));
    arguments->SetList(3, stack);
    arguments->SetString(4, toCefString(data.value("description").toString()));
  } else if (kind == QLatin1String("focus")) {
    message = CefProcessMessage::Create("quv.msg.FocusedNodeChanged");
  } else {
    return;
  }
  ProcessMessageRouter::send(frameFor(key, main), PID_BROWSER, message);
}

}  // namespace vesk
