/*
 * Decides whether an address, or the address of the document a frame holds, lies on the built-in
 * pages' origin or is one of its pages. It parses the address strictly with QUrl and compares its
 * scheme, host and port with those of kSettings; it also spots script addresses.
 */
#include "applications/client/built_in_pages/built_in_pages.h"

#include <QString>
#include <QUrl>

namespace built_in_pages {

namespace {

QUrl parsed(const std::wstring& address) {
  return QUrl(QString::fromStdWString(address), QUrl::StrictMode);
}

bool onBuiltInOrigin(const QUrl& url) {
  const QUrl origin = parsed(kSettings);
  // Any user info makes an address not built-in, and an address that fails strict parsing never
  // matches.
  return url.isValid() && url.scheme() == origin.scheme() && url.host() == origin.host() &&
         url.port() == origin.port() && url.userInfo().isEmpty();
}

std::wstring addressOf(const CefRefPtr<CefFrame>& frame) {
  return frame ? frame->GetURL().ToWString() : std::wstring();
}

}  // namespace

bool IsBuiltInAddress(const std::wstring& address) { return onBuiltInOrigin(parsed(address)); }

bool IsPage(const std::wstring& address, const std::wstring& page) {
  const QUrl url = parsed(address);
  return onBuiltInOrigin(url) && url.path() == parsed(page).path();
}

bool IsScriptAddress(const std::wstring& address) {
  // Trimmed and parsed leniently, so leading spaces cannot hide the script scheme.
  return QUrl(QString::fromStdWString(address).trimmed()).scheme() == QLatin1String("javascript");
}

bool HoldsBuiltInPage(CefRefPtr<CefFrame> frame) { return IsBuiltInAddress(addressOf(frame)); }

bool HoldsPage(CefRefPtr<CefFrame> frame, const std::wstring& page) {
  return IsPage(addressOf(frame), page);
}

}  // namespace built_in_pages
