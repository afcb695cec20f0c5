/*
 * Serves a request from the archive that FrameworkState maps to the URL's host, taking the entry
 * named by the decoded path. If either lookup fails, the job fails as not found. The MIME type is
 * guessed from the entry's name and bytes.
 */
#include "platform/qtwebengine/archive_scheme/archive_scheme_handler.h"

#include <QBuffer>
#include <QMimeDatabase>
#include <QWebEngineUrlRequestJob>

#include "platform/framework/framework_state.h"

namespace vesk {

void ArchiveSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  const QUrl url = job->requestUrl();
  const auto& archives = FrameworkState::instance().archives;
  const auto archive = archives.find(url.host().toStdString());
  if (archive == archives.end()) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  const QString path = url.path(QUrl::FullyDecoded).mid(1);
  const std::string* content = archive->second->Find(path.toStdString());
  if (!content) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  const QByteArray bytes(content->data(), static_cast<int>(content->size()));
  const QMimeType type = QMimeDatabase().mimeTypeForFileNameAndData(path, bytes);
  // The buffer lives as long as the job, which reads it after this call.
  QBuffer* body = new QBuffer(job);
  body->setData(bytes);
  job->reply(type.name().toUtf8(), body);
}

}  // namespace vesk
