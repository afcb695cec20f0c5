#ifndef PLATFORM_QTWEBENGINE_PAGES_INSECURE_CONTENT_WATCHER_H_
#define PLATFORM_QTWEBENGINE_PAGES_INSECURE_CONTENT_WATCHER_H_

#include <QWebEngineUrlRequestInterceptor>

#include <atomic>

namespace vesk {

// Notices when an https page pulls a resource over plain http. The engine blocks such scripts
// and frames itself, so what gets through is content the page displays.
class InsecureContentWatcher : public QWebEngineUrlRequestInterceptor {
  Q_OBJECT

 public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

  void interceptRequest(QWebEngineUrlRequestInfo& info) override;
  bool seen() const { return seen_; }
  // A new document starts clean.
  void reset() { seen_ = false; }

 private:
  std::atomic<bool> seen_{false};
};

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_PAGES_INSECURE_CONTENT_WATCHER_H_
