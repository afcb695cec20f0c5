/*
 * Implements LocalHttpServer with a QTcpServer on its own QThread. start() creates the server on
 * that thread and blocks until it listens. Each accepted socket goes through serve(), which
 * buffers data until the head and the Content-Length body have arrived, and then reply(), which
 * records the request under the mutex and writes the route's response. Routes and answer counters
 * are read and changed on the server thread without a lock, so routes must be set before start().
 * A response can be cut short or sent in timed chunks.
 */
#include "tests/support/local_http_server.h"

#include <QHash>
#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace test {

class LocalHttpServer::Private {
 public:
  // Keyed by path without its query, each holding the answers given in turn.
  QHash<QString, QList<Response>> routes;
  // How many requests each route has answered; touched by the server's thread only.
  QHash<QString, int> answered;
  QThread thread;
  QObject* worker = nullptr;      // lives in `thread`; owns the server and its sockets
  QTcpServer* server = nullptr;
  quint16 port = 0;
  QString host;
  // Guards only `received`, which the test thread reads while the server thread appends.
  mutable QMutex mutex;
  QList<Request> received;

  void serve(QTcpSocket* socket);
  void reply(QTcpSocket* socket, const QByteArray& request);
};

namespace {

// Any status not listed gets the generic phrase "Status"; clients read the number.
QByteArray reasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

// Skips the first line (request or status line). Lines without a colon, or starting with one, are
// ignored. Trimming also removes the '\r' left by splitting on '\n'.
QList<QPair<QByteArray, QByteArray>> headerLines(const QByteArray& head) {
  QList<QPair<QByteArray, QByteArray>> headers;
  const QList<QByteArray> lines = head.split('\n');
  for (int i = 1; i < lines.size(); ++i) {
    const int colon = lines[i].indexOf(':');
    if (colon > 0)
      headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
  }
  return headers;
}

// First Content-Length header only; a missing or non-numeric value counts as 0, so such requests
// are answered once the head is complete.
int contentLength(const QByteArray& head) {
  for (const auto& header : headerLines(head)) {
    if (header.first.toLower() == "content-length")
      return header.second.toInt();
  }
  return 0;
}

// Writes one chunk, then schedules the rest on a timer whose context is the socket, so a socket
// destroyed meanwhile cancels the chain and the QPointer check stops it. For example, 10 bytes in
// chunks of 4 are written as 4, 4 and 2 bytes, and then the connection closes.
void sendChunks(QPointer<QTcpSocket> socket, QByteArray rest, int size, int delayMs) {
  if (!socket)
    return;
  socket->write(rest.left(size));
  rest.remove(0, size);
  if (rest.isEmpty()) {
    socket->disconnectFromHost();
    return;
  }
  QTimer::singleShot(delayMs, socket, [socket, rest, size, delayMs] {
    sendChunks(socket, rest, size, delayMs);
  });
}

}  // namespace

void LocalHttpServer::Private::serve(QTcpSocket* socket) {
  // One buffer per connection, shared by the lambda's copies so data from successive readyRead
  // signals accumulates.
  auto buffer = std::make_shared<QByteArray>();
  QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
    buffer->append(socket->readAll());
    const int headEnd = buffer->indexOf("\r\n\r\n");
    // With the blank line at offset 100 and Content-Length 5, the reply waits until 100 + 4 + 5 =
    // 109 bytes have arrived.
    if (headEnd < 0 || buffer->size() < headEnd + 4 + contentLength(buffer->left(headEnd)))
      return;
    // Disconnecting before replying keeps a late readyRead from answering the same connection
    // twice.
    QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
    reply(socket, *buffer);
  });
  // Sockets delete themselves once closed, on the server thread.
  QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

void LocalHttpServer::Private::reply(QTcpSocket* socket, const QByteArray& request) {
  // The request line splits on spaces into method, target and version; without a target, the path
  // defaults to "/".
  const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
  QString path = requestLine.size() > 1 ? QString::fromUtf8(requestLine[1]) : QStringLiteral("/");
  const int query = path.indexOf('?');
  // Routing ignores the query string, while the recorded path keeps it.
  const QString routeKey = query >= 0 ? path.left(query) : path;
  {
    const int headEnd = request.indexOf("\r\n\r\n");
    Request received;
    received.method = requestLine.value(0);
    received.path = path;
    received.headers = headerLines(request.left(headEnd));
    received.body = request.mid(headEnd + 4);
    // The lock covers only the append; the reply below needs no lock.
    QMutexLocker lock(&mutex);
    this->received.append(received);
  }
  Response response;
  if (routes.contains(routeKey)) {
    const QList<Response>& answers = routes[routeKey];
    // The counter keeps rising, but the index stops at the last answer. With two answers, requests
    // 1, 2 and 3 get answers[0], answers[1] and answers[1].
    response = answers[std::min(answered[routeKey]++, answers.size() - 1)];
  } else {
    response.status = 404;
    response.body = "<html><head><title>Not Found</title></head><body>not found</body></html>";
  }
  QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
                    reasonPhrase(response.status) + "\r\n";
  head += "Content-Type: " + response.contentType + "\r\n";
  head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
  // Each connection carries exactly one exchange; clients must reconnect for the next request.
  head += "Connection: close\r\nCache-Control: no-store\r\n";
  for (const auto& header : response.headers)
    head += header.first + ": " + header.second + "\r\n";
  head += "\r\n";
  const bool isHead = !requestLine.isEmpty() && requestLine[0] == "HEAD";
  socket->write(head);
  // A HEAD request, or an empty body, gets only the head, still carrying the full Content-Length.
  if (isHead || response.body.isEmpty()) {
    socket->disconnectFromHost();
    return;
  }
  const QByteArray sent =
      response.dropAfterBytes > 0 ? response.body.left(response.dropAfterBytes) : response.body;
  // A chunk size of 0 means the whole body in one write.
  const int chunk = response.chunkSize > 0 ? response.chunkSize : sent.size();
  sendChunks(QPointer<QTcpSocket>(socket), sent, chunk, response.chunkDelayMs);
}

// Binds an ephemeral loopback port, reads the port number the system gave, and closes it again, so
// nothing is listening on that port afterwards.
quint16 closedLoopbackPort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost);
  const quint16 port = probe.serverPort();
  probe.close();
  return port;
}

LocalHttpServer::LocalHttpServer() : d(new Private) {}

// Deletion of the worker, and with it the server and sockets, is queued to the server thread
// before that thread is stopped. If start() never ran, the worker is null and quit and wait return
// at once.
LocalHttpServer::~LocalHttpServer() {
  if (d->worker)
    QMetaObject::invokeMethod(d->worker, &QObject::deleteLater, Qt::QueuedConnection);
  d->thread.quit();
  d->thread.wait();
}

void LocalHttpServer::route(const QString& path, const Response& response) {
  route(path, QList<Response>{response});
}

void LocalHttpServer::route(const QString& path, const QList<Response>& answers) {
  // An empty list is ignored, leaving any earlier answers or the 404 default; a non-empty list
  // replaces earlier answers for the same path.
  if (!answers.isEmpty())
    d->routes.insert(path, answers);
}

// Shorthand for one 200 answer with the default HTML content type.
void LocalHttpServer::route(const QString& path, const QByteArray& html) {
  Response response;
  response.body = html;
  route(path, response);
}

bool LocalHttpServer::start(Loopback loopback) {
  const QHostAddress address =
      loopback == Loopback::kIPv6 ? QHostAddress::LocalHostIPv6 : QHostAddress::LocalHost;
  // IPv6 literals need brackets inside a URL.
  d->host = loopback == Loopback::kIPv6 ? QStringLiteral("[::1]") : QStringLiteral("127.0.0.1");
  d->worker = new QObject;
  d->worker->moveToThread(&d->thread);
  d->thread.start();
  bool listening = false;
  // BlockingQueuedConnection runs the lambda on the server thread and waits for it. That makes
  // capturing `listening` and `address` by reference valid, and sets the port before start()
  // returns. The server's parent is the worker, so deleting the worker deletes it.
  QMetaObject::invokeMethod(
      d->worker,
      [this, &listening, &address] {
        d->server = new QTcpServer(d->worker);
        listening = d->server->listen(address, 0);
        d->port = d->server->serverPort();
        // Drains every pending connection per signal, since one signal may stand for several.
        QObject::connect(d->server, &QTcpServer::newConnection, d->server, [this] {
          while (QTcpSocket* socket = d->server->nextPendingConnection())
            d->serve(socket);
        });
      },
      Qt::BlockingQueuedConnection);
  // On failure the thread keeps running and the port stays 0.
  return listening;
}

quint16 LocalHttpServer::port() const { return d->port; }

QUrl LocalHttpServer::url(const QString& path) const {
  return QUrl(QStringLiteral("http://%1:%2%3").arg(d->host).arg(d->port).arg(path));
}

QList<QString> LocalHttpServer::requestedPaths() const {
  QList<QString> paths;
  for (const Request& request : requests())
    paths.append(request.path);
  return paths;
}

QList<LocalHttpServer::Request> LocalHttpServer::requests() const {
  QMutexLocker lock(&d->mutex);
  // Returns a copy made under the lock, so callers can iterate while requests keep arriving.
  return d->received;
}

// Linear search comparing lower-cased names; returns the first match.
QByteArray LocalHttpServer::Request::header(const QByteArray& name) const {
  for (const auto& line : headers) {
    if (line.first.toLower() == name.toLower())
      return line.second;
  }
  return QByteArray();
}

}  // namespace test
