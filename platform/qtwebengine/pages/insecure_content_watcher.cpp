/*
 * Sets the flag when an https document requests a subresource over http or ws; only reset() clears
 * it.
 */
#include "platform/qtwebengine/pages/insecure_content_watcher.h"

namespace vesk {

void InsecureContentWatcher::interceptRequest(QWebEngineUrlRequestInfo& info) {
  // The document's own request is not content it pulls in.
  if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame) return;
  const QString scheme = info.requestUrl().scheme();
  if (info.firstPartyUrl().scheme() == QLatin1String("https") &&
      (scheme == QLatin1String("http") || scheme == QLatin1String("ws")))
    seen_ = true;
}

}  // namespace vesk
