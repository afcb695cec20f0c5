#ifndef PLATFORM_QTWEBENGINE_PAGES_DOCUMENT_TRACKER_H_
#define PLATFORM_QTWEBENGINE_PAGES_DOCUMENT_TRACKER_H_

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QWebEnginePage;

namespace vesk {

// Follows the documents of a page's main frame. Qt's address signal is no sign of a new
// document: it comes before the new document's scripts have run, and not at all when the same
// address is loaded again. A probe of the layer runs in an isolated world of every main
// document and reports, under a key the page cannot know, when the document is created and
// when it has been parsed. The program's scripts for a document that is still being parsed are
// held until then, so that they find what the page's own scripts define. The probe also tells
// which documents are the engine's own pages for a failed load.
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
  // The main document is the engine's page for a failed load, as far as the probe has told.
  bool showsFailedLoad() const { return failedLoad_; }
  // The address of the document the main frame holds, as that document knows it: unlike Qt's
  // address, never one still being loaded. Empty before the first document.
  QUrl documentUrl() const { return documentUrl_; }
  // The main frame holds a document no load of its own put there: a new page's first, empty
  // one, which the page that opened it may have written into.
  bool holdsUnloadedDocument() const { return unloaded_; }
  // Gives `done` the engine's name of the error ("ERR_NAME_NOT_RESOLVED") from the document the
  // engine shows for a failed load, read in the probe's world; empty for any other document.
  void readErrorName(std::function<void(const QString&)> done);
  // Puts `html` in place of the engine's page for a failed load, keeping its history entry and
  // address; any other document is left alone.
  void replaceFailedLoadPage(const QString& html);

 signals:
  // The main frame holds a new document, or its document changed its address.
  void addressChanged();
  // The main frame holds a new document.
  void documentReplaced();

 private:
  void documentCreated(const QString& document, bool failedLoad, const QUrl& url);
  void documentParsed(const QString& document, bool failedLoad, const QUrl& url);
  void documentSeen(const QString& document, bool failedLoad, const QUrl& url);

  QWebEnginePage* page_;
  const QString key_;
  QString document_;
  QString address_;
  QUrl documentUrl_;
  bool parsed_ = true;
  bool failedLoad_ = false;
  bool unloaded_ = false;
  QStringList held_;
};

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_PAGES_DOCUMENT_TRACKER_H_
