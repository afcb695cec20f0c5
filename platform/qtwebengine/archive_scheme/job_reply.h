#ifndef PLATFORM_QTWEBENGINE_ARCHIVE_SCHEME_JOB_REPLY_H_
#define PLATFORM_QTWEBENGINE_ARCHIVE_SCHEME_JOB_REPLY_H_

#include <QBuffer>
#include <QByteArray>
#include <QObject>
#include <QWebEngineUrlRequestJob>

namespace vesk {

// Answers a request of one of the layer's schemes with a JSON body, which the engine reads after
// this call: the buffer lives as long as the job.
inline void replyJson(QWebEngineUrlRequestJob* job, const QByteArray& body) {
  auto* buffer = new QBuffer();
  buffer->setData(body);
  QObject::connect(job, &QObject::destroyed, buffer, &QObject::deleteLater);
  job->reply("application/json", buffer);
}

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_ARCHIVE_SCHEME_JOB_REPLY_H_
