#ifndef PLATFORM_QTWEBENGINE_ENGINE_QT_TEXT_H_
#define PLATFORM_QTWEBENGINE_ENGINE_QT_TEXT_H_

#include <QJsonArray>
#include <QJsonDocument>
#include <QString>

#include "platform/cef_string.h"

namespace vesk {

// Both sides keep UTF-16, so text crosses between them unchanged.
inline CefString toCefString(const QString& text) { return CefString(text.toStdU16String()); }
inline QString toQString(const CefString& text) {
  return QString::fromStdU16String(text.ToString16());
}

// `text` as a script string literal: a one-element JSON array without its brackets.
inline QString scriptStringLiteral(const QString& text) {
  return QString::fromUtf8(
      QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact).mid(1).chopped(1));
}

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_ENGINE_QT_TEXT_H_
