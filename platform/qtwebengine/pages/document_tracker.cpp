#include "platform/qtwebengine/pages/document_tracker.h"

#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include "platform/qtwebengine/scripting/page_scripts.h"
#include "platform/qtwebengine/engine/qt_text.h"
#include "platform/qtwebengine/scripting/random_token.h"

namespace vesk {

namespace {

// The probe's world: apart from the page's own and from the bridge's.
constexpr quint32 kProbeWorld = QWebEngineScript::ApplicationWorld;

QWebEngineScript probeScript(const QString& source,
                             QWebEngineScript::InjectionPoint injectionPoint) {
  QWebEngineScript script;
  script.setName(QStringLiteral("vesk-document-probe-%1").arg(injectionPoint));
  script.setSourceCode(source);
  script.setInjectionPoint(injectionPoint);
  script.setWorldId(kProbeWorld);
  script.setRunsOnSubFrames(false);
  return script;
}

}  // namespace

DocumentTracker::DocumentTracker(QWebEnginePage* page)
    : QObject(page), page_(page), key_(randomToken()) {
  QString source = scriptResource(QStringLiteral("document_probe.js"));
  if (source.isEmpty()) return;
  source.replace(QStringLiteral("@KEY@"), key_);
  page->scripts().insert(probeScript(source, QWebEngineScript::DocumentCreation));
  page->scripts().insert(probeScript(source, QWebEngineScript::DocumentReady));
}

bool DocumentTracker::takeConsoleMessage(const QString& message) {
  // key:phase:document:kind:address, the address holding colons of its own.
  const QStringList parts = message.split(QLatin1Char(':'));
  if (parts.size() < 5 || parts[0] != key_) return false;
  const bool failedLoad = parts[3] == QLatin1String("failed");
  const QUrl url(parts.mid(4).join(QLatin1Char(':')));
  if (parts[1] == QLatin1String("created"))
    documentCreated(parts[2], failedLoad, url);
  else
    documentParsed(parts[2], failedLoad, url);
  return true;
}

void DocumentTracker::urlChanged() {
  QPointer<DocumentTracker> self(this);
  // Asks the document the engine now shows which one it is: the same one has changed its
  // address (a fragment or the history API); a new one is reported by its probe.
  page_->runJavaScript(
      QStringLiteral("[window.__veskDocument || '', location.protocol === 'chrome-error:',"
                     " location.href]"),
      kProbeWorld, [self](const QVariant& result) {
        // A page being destroyed answers every pending script with nothing.
        const QVariantList answer = result.toList();
        if (self && answer.size() == 3)
          self->documentSeen(answer[0].toString(), answer[1].toBool(),
                             QUrl(answer[2].toString()));
      });
}

void DocumentTracker::runScript(const QString& script) {
  if (parsed_)
    page_->runJavaScript(script);
  else
    held_.append(script);
}

void DocumentTracker::readErrorName(std::function<void(const QString&)> done) {
  // Chromium's page for a failed load shows the error's name in its "error-code" element.
  page_->runJavaScript(
      QStringLiteral("location.protocol === 'chrome-error:' && "
                     "(document.querySelector('.error-code') || {}).textContent || ''"),
      kProbeWorld, [done](const QVariant& result) { done(result.toString().trimmed()); });
}

void DocumentTracker::replaceFailedLoadPage(const QString& html) {
  page_->runJavaScript(QStringLiteral("if (location.protocol === 'chrome-error:') {"
                                      " document.open(); document.write(%1); document.close(); }")
                           .arg(scriptStringLiteral(html)),
                       kProbeWorld);
}

void DocumentTracker::documentCreated(const QString& document, bool failedLoad,
                                      const QUrl& url) {
  if (document == document_) return;
  document_ = document;
  unloaded_ = false;
  failedLoad_ = failedLoad;
  documentUrl_ = url;
  address_ = page_->url().toString();
  // Scripts held for the previous document go with it.
  held_.clear();
  parsed_ = false;
  emit documentReplaced();
  emit addressChanged();
}

void DocumentTracker::documentParsed(const QString& document, bool failedLoad,
                                     const QUrl& url) {
  documentCreated(document, failedLoad, url);
  if (parsed_) return;
  parsed_ = true;
  const QStringList scripts = held_;
  held_.clear();
  for (const QString& script : scripts) page_->runJavaScript(script);
}

void DocumentTracker::documentSeen(const QString& document, bool failedLoad, const QUrl& url) {
  const QString address = page_->url().toString();
  // A document without the probe (one that was there before the layer took the page): the
  // engine's word is all there is, and the document cannot tell when it has been parsed.
  if (document.isEmpty() && !document_.isEmpty()) {
    document_.clear();
    held_.clear();
    parsed_ = true;
  }
  if (document.isEmpty()) {
    failedLoad_ = failedLoad;
    documentUrl_ = page_->url();
  }
  // A document no load put there (a new page's first one, written into by its opener, whose
  // location then names the opener's) is not what the engine's pending address names.
  const bool unloaded = document.isEmpty() && url != page_->url();
  if (document == document_) {
    if (!document.isEmpty()) documentUrl_ = url;
    if (address == address_ && unloaded == unloaded_) return;
    address_ = address;
    unloaded_ = unloaded;
    emit addressChanged();
    return;
  }
  documentCreated(document, failedLoad, url);
}

}  // namespace vesk
