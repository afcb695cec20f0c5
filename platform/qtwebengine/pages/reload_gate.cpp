/*
 * Checks each request against the one-shot hold before handing it on to `next`.
 */
#include "platform/qtwebengine/pages/reload_gate.h"

namespace vesk {

ReloadGate::ReloadGate(QWebEngineUrlRequestInterceptor* next, QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent), next_(next) {}

void ReloadGate::interceptRequest(QWebEngineUrlRequestInfo& info) {
  // The hold is tested last and cleared by the exchange, so only a reload's document request uses
  // it up, and only once.
  if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame &&
      info.navigationType() == QWebEngineUrlRequestInfo::NavigationTypeReload &&
      held_.exchange(false)) {
    heldBack_ = true;
    info.block(true);
    return;
  }
  next_->interceptRequest(info);
}

}  // namespace vesk
