#ifndef PLATFORM_QTWEBENGINE_SCRIPTING_PAGE_SCRIPTS_H_
#define PLATFORM_QTWEBENGINE_SCRIPTING_PAGE_SCRIPTS_H_

#include <QFile>
#include <QString>
#include <QWebEngineScript>

namespace vesk {

// The text of one of the layer's page scripts, `name` under its resources; empty when missing.
inline QString scriptResource(const QString& name) {
  QFile file(QStringLiteral(":/vesk/") + name);
  if (!file.open(QIODevice::ReadOnly))
    return QString();
  return QString::fromUtf8(file.readAll());
}

// A script run in the page's own world of every frame's document as the document is created,
// before any script of the page. Scripts inserted apart run in no set order.
inline QWebEngineScript documentScript(const QString& name, const QString& source) {
  QWebEngineScript script;
  script.setName(name);
  script.setSourceCode(source);
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setRunsOnSubFrames(true);
  return script;
}

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_SCRIPTING_PAGE_SCRIPTS_H_
