#include "platform/qtwebengine/archive_scheme/address_mapping.h"

namespace vesk {

const char kInternalScheme[] = "quv-chrome";

QUrl toEngineUrl(const QString& address) {
  QUrl url(address);
  if (url.scheme() == QLatin1String("chrome")) url.setScheme(QLatin1String(kInternalScheme));
  return url;
}

QUrl toEngineUrl(const std::wstring& address) {
  return toEngineUrl(QString::fromStdWString(address));
}

QString toSystemAddress(const QUrl& url) {
  if (url.scheme() != QLatin1String(kInternalScheme)) return url.toString();
  QUrl mapped(url);
  mapped.setScheme(QStringLiteral("chrome"));
  return mapped.toString();
}

QString toSystemTitle(const QString& title) {
  // StrictMode keeps ordinary titles, with spaces or other characters not allowed in a URL, from
  // parsing as addresses.
  const QUrl url(title, QUrl::StrictMode);
  return url.isValid() && url.scheme() == QLatin1String(kInternalScheme) ? toSystemAddress(url)
                                                                         : title;
}

bool sameOrigin(const QUrl& url, const QUrl& origin) {
  return url.scheme() == origin.scheme() && url.host() == origin.host() &&
         url.port() == origin.port();
}

}  // namespace vesk
