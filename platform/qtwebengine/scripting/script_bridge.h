#ifndef PLATFORM_QTWEBENGINE_SCRIPTING_SCRIPT_BRIDGE_H_
#define PLATFORM_QTWEBENGINE_SCRIPTING_SCRIPT_BRIDGE_H_

#include <QJsonArray>
#include <QPointer>
#include <QString>
#include <QWebEngineUrlSchemeHandler>

#include <map>
#include <optional>
#include <vector>

#include "platform/cef_ref_ptr.h"
#include "platform/cef_string.h"
#include "platform/cef_v8_value.h"
#include "platform/qtwebengine/pages/frame_key.h"

class CefBrowser;
class CefFrame;
class CefV8Handler;
class QJsonObject;
class QUrl;
class QUrlQuery;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineUrlRequestJob;

namespace vesk {

class EnginePage;

// The page side of the layer, run in this process. Every page of ours gets a bridge script at
// the creation of each of its documents, followed by the registered extensions. A native
// function call is a prompt of the page, which the engine hands to this process synchronously
// (far fewer thread hops than a request), answered with the function's result; everything else
// reaches this handler on an internal scheme: the document's token, functions the page passed,
// called through a long-poll request that each document keeps open once it has made a call,
// and uncaught exceptions and focus changes of the built-in pages, as one-way requests that go
// to the browser side as the framework's own messages.
//
// Native code is served only to documents of the built-in pages. Trust comes from the engine,
// never from the request: a document token is issued only to a request whose initiator (the
// origin the engine reports) is a built-in page, and every later call must come from that same
// origin (the prompt's frame, as the engine names it) with that token. The frame and address
// handed on come from the record made when the token was issued.
class ScriptBridge : public QWebEngineUrlSchemeHandler {
  Q_OBJECT

 public:
  static const QByteArray& schemeName();
  // Must run before the Qt application object exists.
  static void registerScheme();
  // The bridge of the running engine, or null outside CefInitialize ... CefShutdown.
  static ScriptBridge* instance();

  explicit ScriptBridge(QWebEngineProfile* profile, QObject* parent = nullptr);
  ~ScriptBridge() override;

  // The extension's source runs in every document of every page from the next document on.
  // False for an empty name or source, or a name already registered.
  bool registerExtension(const CefString& name, const CefString& source,
                         CefRefPtr<CefV8Handler> handler);

  // Makes `page` one of ours: `browser` is what its documents' contexts report. The page hands
  // its prompts to answerPrompt first.
  void attachPage(EnginePage* page, CefRefPtr<CefBrowser> browser);

  // Queues a call of the page function `id` in its document; false when the document is gone.
  bool callFunction(const FrameKey& frame, int id, const CefV8ValueList& arguments);
  // The document may drop the function `id`; it is told with its next call or script.
  void releaseFunction(const FrameKey& frame, int id);
  // Queues script text to run in the document; false when the document is gone.
  bool runScript(const FrameKey& frame, const QString& code);

  bool isAlive(const FrameKey& frame) const;
  CefRefPtr<CefBrowser> browserOf(const FrameKey& frame) const;
  // The main frame's object for a main document, one of our own for a sub-frame's document.
  CefRefPtr<CefFrame> frameOf(const FrameKey& frame);
  QString urlOf(const FrameKey& frame) const;

  // A native call, made as a prompt of `page` whose frame the engine names by `origin`: the
  // answer's text, a null text when refused, nothing when the prompt is the page's own dialog.
  std::optional<QString> answerPrompt(QWebEnginePage* page, const QUrl& origin,
                                      const QString& message, const QString& payload);

  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  struct Extension {
    CefString name;
    QString script;
    CefRefPtr<CefV8Handler> handler;
  };
  struct Page {
    QPointer<QWebEnginePage> page;
    CefRefPtr<CefBrowser> browser;
  };
  struct Document {
    bool main = false;
    QString url;
    // The engine's initiator origin of the request that got the token.
    QUrl origin;
    QPointer<QWebEngineUrlRequestJob> poll;
    QJsonArray pending;
    // `pending` holds a call or a script, or more drops than are worth keeping back.
    bool due = false;
  };

  void insertScripts(QWebEnginePage* page, const QString& pageToken) const;
  void insertExtension(QWebEnginePage* page, int index) const;
  void forgetPage(const QString& pageToken);
  void serveOpen(QWebEngineUrlRequestJob* job, const Page& page, const QString& pageToken,
                 const QUrlQuery& query);
  QByteArray callNative(const FrameKey& key, const QJsonObject& call);
  void servePoll(QWebEngineUrlRequestJob* job, const FrameKey& key);
  void serveEvent(QWebEngineUrlRequestJob* job, const FrameKey& key, const QUrlQuery& query,
                  bool main, const QString& address);
  CefRefPtr<CefFrame> frameFor(const FrameKey& frame, bool main) const;
  void queue(const FrameKey& key, const QJsonValue& action, bool awaited);
  void flush(const FrameKey& key);

  QPointer<QWebEngineProfile> profile_;
  std::vector<Extension> extensions_;
  std::map<QString, Page> pages_;
  std::map<FrameKey, Document> documents_;
};

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_SCRIPTING_SCRIPT_BRIDGE_H_
