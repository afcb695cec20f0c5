#ifndef TESTS_SUPPORT_LOCAL_HTTP_SERVER_H_
#define TESTS_SUPPORT_LOCAL_HTTP_SERVER_H_

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <memory>

namespace test {

// A small HTTP/1.1 server on the loopback address (127.0.0.1 unless told ::1) with its own thread, so it keeps answering while the test's
// main thread waits in a nested loop. Routes are fixed before start().
class LocalHttpServer {
 public:
  struct Response {
    int status = 200;
    QByteArray contentType = "text/html; charset=utf-8";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    // Sends the body in chunks with a pause between them, so a transfer can be watched mid-way.
    int chunkSize = 0;
    int chunkDelayMs = 0;
    // When positive, the connection is closed after this many bytes of the body, though the
    // head promised all of it.
    int dropAfterBytes = 0;
  };

  // One request as received: its request line's method and target, header lines, and body.
  struct Request {
    QByteArray method;
    QString path;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // The value of the first header of that name (case-insensitive); empty when absent.
    QByteArray header(const QByteArray& name) const;
  };

  LocalHttpServer();
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  void route(const QString& path, const Response& response);
  void route(const QString& path, const QByteArray& html);
  // Answers the requests of `path` in turn from `answers`, the last one again once they run out.
  void route(const QString& path, const QList<Response>& answers);

  enum class Loopback { kIPv4, kIPv6 };

  // Listens on an ephemeral port of that loopback address; false when it cannot.
  bool start(Loopback loopback = Loopback::kIPv4);
  quint16 port() const;
  QUrl url(const QString& path) const;

  // Paths requested so far, in order.
  QList<QString> requestedPaths() const;
  // Requests received so far, in order, with their headers and bodies (read by Content-Length).
  QList<Request> requests() const;

 private:
  class Private;
  std::unique_ptr<Private> d;
};

// A port on 127.0.0.1 that nothing listens on, for loads that must be refused.
quint16 closedLoopbackPort();

}  // namespace test

#endif  // TESTS_SUPPORT_LOCAL_HTTP_SERVER_H_
