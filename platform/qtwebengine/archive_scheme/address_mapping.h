#ifndef PLATFORM_QTWEBENGINE_ARCHIVE_SCHEME_ADDRESS_MAPPING_H_
#define PLATFORM_QTWEBENGINE_ARCHIVE_SCHEME_ADDRESS_MAPPING_H_

#include <QString>
#include <QUrl>

#include <string>

namespace vesk {

// Qt WebEngine refuses handlers for "chrome", so the built-in pages live on this scheme inside
// the engine and every address crossing the layer is translated.
extern const char kInternalScheme[];

QUrl toEngineUrl(const QString& address);
QUrl toEngineUrl(const std::wstring& address);
QString toSystemAddress(const QUrl& url);
// The engine titles a page without its own title by its address: an internal one shows as the
// built-in address.
QString toSystemTitle(const QString& title);
// Whether an address lies in an origin (scheme, host and port alike).
bool sameOrigin(const QUrl& url, const QUrl& origin);

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_ARCHIVE_SCHEME_ADDRESS_MAPPING_H_
