#ifndef PLATFORM_QTWEBENGINE_DOCUMENT_TRACKER_H_
#define PLATFORM_QTWEBENGINE_DOCUMENT_TRACKER_H_

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

class QWebEnginePage;

namespace vesk {

// Follows the documents of a page's main frame. Qt's address signal is no sign of a new
// document: it comes before the new document's scripts have run, and not at all when the same
// address is loaded again. A probe of the layer runs in an isolated world of every main
// document and reports, under a key the page cannot know, when the document is created and
// when it has been parsed. The program's scripts for a document that is still being parsed are
// held until then, so that they find what the page's own scripts define.
class DocumentTracker : public QObject {
  Q_OBJECT

 public:
  explicit DocumentTracker(QWebEnginePage* page);

  // Takes the probe's console messages; false for every other message.
  bool takeConsoleMessage(const QString& message);
  // Qt's address changed: reported as a new address once a document holds it.
  void urlChanged();
  // Runs `script` in the main document once it has been parsed (now when it has).
  void runScript(const QString& script);
  // The address of the document the main frame holds, as that document knows it: unlike Qt's
  // address, never one still being loaded. Empty before the first document.
  QUrl documentUrl() const { return documentUrl_; }

 signals:
  // The main frame holds a new document, or its document changed its address.
  void addressChanged();

 private:
  void documentCreated(const QString& document, const QUrl& url);
  void documentParsed(const QString& document, const QUrl& url);
  void documentSeen(const QString& document, const QUrl& url);

  QWebEnginePage* page_;
  const QString key_;
  QString document_;
  QString address_;
  QUrl documentUrl_;
  bool parsed_ = true;
  QStringList held_;
};

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_DOCUMENT_TRACKER_H_
