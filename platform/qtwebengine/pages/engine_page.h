/*
 * An engine page that makes no decisions itself. Each overridden hook passes its question to the
 * PageClient it holds. That client can be replaced with setClient after construction, which
 * happens when a page opened by another one is taken over by its own browser. The page does not
 * own the client.
 */
#ifndef PLATFORM_QTWEBENGINE_PAGES_ENGINE_PAGE_H_
#define PLATFORM_QTWEBENGINE_PAGES_ENGINE_PAGE_H_

#include <QWebEnginePage>

namespace vesk {

class PageClient;

// The engine page: hands its virtual questions to its client, which changes when a page
// opened by another one gets placed.
class EnginePage : public QWebEnginePage {
  Q_OBJECT

 public:
  EnginePage(QWebEngineProfile* profile, PageClient* client, QObject* parent);

  // The new client receives every hook call from then on. Each hook dereferences this pointer, so
  // it must not be null while the engine can still call them.
  void setClient(PageClient* client) { client_ = client; }
  PageClient* client() const { return client_; }

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  QWebEnginePage* createWindow(WebWindowType type) override;
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                int lineNumber, const QString& sourceID) override;
  void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
  bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
  bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg,
                        const QString& defaultValue, QString* result) override;
  QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                          const QStringList& acceptedMimeTypes) override;

 private:
  // Not owned. It must outlive the page or be replaced before it goes.
  PageClient* client_;
};

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_PAGES_ENGINE_PAGE_H_
