/*
 * Picks out main-frame navigations to data: or filesystem: addresses that the page started itself;
 * typed, back/forward and reload ones return false, as does every other scheme or frame.
 */
#include "platform/qtwebengine/pages/data_document_rule.h"

namespace vesk {

bool pageStartedOwnDocument(const QUrl& url, QWebEnginePage::NavigationType type,
                            bool isMainFrame) {
  if (!isMainFrame ||
      (url.scheme() != QLatin1String("data") && url.scheme() != QLatin1String("filesystem")))
    return false;
  switch (type) {
    case QWebEnginePage::NavigationTypeTyped:
    case QWebEnginePage::NavigationTypeBackForward:
    case QWebEnginePage::NavigationTypeReload:
      return false;
    default:
      return true;
  }
}

}  // namespace vesk
