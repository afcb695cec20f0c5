#ifndef TESTS_FAKES_FAKE_BUILT_IN_PAGES_H_
#define TESTS_FAKES_FAKE_BUILT_IN_PAGES_H_

#include <QBuffer>
#include <QList>
#include <QMap>
#include <QPair>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>

#include "platform/qtwebengine/archive_scheme/address_mapping.h"

namespace fakes {

// Serves the test's pages on the built-in pages' internal scheme under "settings", as the
// program's archive does, and records who asked for each (address, initiator origin).
class FakeBuiltInPages : public QWebEngineUrlSchemeHandler {
 public:
  explicit FakeBuiltInPages(QWebEngineProfile* profile) {
    profile->installUrlSchemeHandler(vesk::kInternalScheme, this);
  }

  void route(const QString& path, const QByteArray& body,
             const QByteArray& type = "text/html") {
    routes_[path] = {type, body};
  }

  // The engine's address of `path`, e.g. "/index".
  static QUrl url(const QString& path) {
    return QUrl(QString::fromLatin1(vesk::kInternalScheme) + QStringLiteral("://settings") + path);
  }

  void requestStarted(QWebEngineUrlRequestJob* job) override {
    requests.append({job->requestUrl(), job->initiator()});
    const auto route = routes_.find(job->requestUrl().path());
    if (route == routes_.end()) {
      job->fail(QWebEngineUrlRequestJob::UrlNotFound);
      return;
    }
    auto* body = new QBuffer(job);
    body->setData(route->second);
    job->reply(route->first, body);
  }

  QList<QPair<QUrl, QUrl>> requests;

 private:
  QMap<QString, QPair<QByteArray, QByteArray>> routes_;
};

}  // namespace fakes

#endif  // TESTS_FAKES_FAKE_BUILT_IN_PAGES_H_
