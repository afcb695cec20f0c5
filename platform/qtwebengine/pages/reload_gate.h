#ifndef PLATFORM_QTWEBENGINE_PAGES_RELOAD_GATE_H_
#define PLATFORM_QTWEBENGINE_PAGES_RELOAD_GATE_H_

#include <QWebEngineUrlRequestInterceptor>

#include <atomic>

namespace vesk {

// A page's request interceptor that can hold back the document request of one reload, so that
// the engine puts its page for a failed load into the reloaded history entry, adding none.
// Every other request goes on to `next`.
class ReloadGate : public QWebEngineUrlRequestInterceptor {
  Q_OBJECT

 public:
  ReloadGate(QWebEngineUrlRequestInterceptor* next, QObject* parent);

  void interceptRequest(QWebEngineUrlRequestInfo& info) override;
  // The next reload's document request fails.
  void holdNextReload() { held_ = true; }
  // A load went through: nothing is held any more.
  void release() { held_ = false; }
  // Whether a held reload's request has failed since the last call.
  bool takeHeldBack() { return heldBack_.exchange(false); }

 private:
  QWebEngineUrlRequestInterceptor* const next_;
  std::atomic<bool> held_{false};
  std::atomic<bool> heldBack_{false};
};

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_PAGES_RELOAD_GATE_H_
