#ifndef PLATFORM_QTWEBENGINE_ARCHIVE_SCHEME_ARCHIVE_SCHEME_HANDLER_H_
#define PLATFORM_QTWEBENGINE_ARCHIVE_SCHEME_ARCHIVE_SCHEME_HANDLER_H_

#include <QWebEngineUrlSchemeHandler>

namespace vesk {

// Serves the entries of the archives the program mapped, by page host.
class ArchiveSchemeHandler : public QWebEngineUrlSchemeHandler {
  Q_OBJECT

 public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

  void requestStarted(QWebEngineUrlRequestJob* job) override;
};

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_ARCHIVE_SCHEME_ARCHIVE_SCHEME_HANDLER_H_
