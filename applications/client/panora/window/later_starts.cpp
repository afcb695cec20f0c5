/*
 * Runs a one-line request and answer over a QLocalSocket. A later start sends the window request.
 * The server asks the BrowserContext for a view on the start address, replies, and disconnects.
 * The client side blocks, with one deadline shared across connecting, writing and reading.
 */
#include "applications/client/panora/window/later_starts.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <utility>

#include "applications/client/panora/browser_context.h"

namespace {

// Both messages end in a newline because each side reads a single line. readLine keeps the
// newline, so the comparisons include it.
constexpr char kWindowRequest[] = "new-window\n";
constexpr char kWindowOpened[] = "opened\n";
constexpr int kConnectRetryMs = 100;

}  // namespace

LaterStartServer::LaterStartServer(BrowserContext* context, std::wstring startUrl,
                                   QObject* parent)
    : QObject(parent),
      context_(context),
      startUrl_(std::move(startUrl)),
      server_(new QLocalServer(this)) {
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, &LaterStartServer::onConnection);
}

bool LaterStartServer::listen(const QString& socketPath, QString* problem) {
  QLocalServer::removeServer(socketPath);
  if (server_->listen(socketPath))
    return true;
  *problem = server_->errorString();
  return false;
}

void LaterStartServer::onConnection() {
  // Drains every pending connection, since one newConnection signal can stand for several.
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    // Each socket frees itself once it disconnects, which onRequest always triggers after a full
    // line.
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onRequest(socket); });
  }
}

void LaterStartServer::onRequest(QLocalSocket* socket) {
  // Partial data stays buffered until a later readyRead completes the line.
  if (!socket->canReadLine())
    return;
  if (socket->readLine() == kWindowRequest) {
    context_->AddNewView(startUrl_);
    socket->write(kWindowOpened);
  }
  // Any other line also ends the connection unanswered, which makes the client's wait fail.
  socket->disconnectFromServer();
}

bool AskRunningProgramForWindow(const QString& socketPath, int timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  QLocalSocket socket;
  for (;;) {
    socket.connectToServer(socketPath);
    if (socket.waitForConnected(static_cast<int>(deadline.remainingTime())))
      break;
    if (deadline.hasExpired())
      return false;
    // Connecting fails at once while nobody listens yet, so attempts repeat every 100 ms until the
    // deadline.
    QThread::msleep(kConnectRetryMs);
  }
  socket.write(kWindowRequest);
  if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
    return false;
  // Loops because one readyRead can bring only part of the line.
  while (!socket.canReadLine()) {
    if (deadline.hasExpired() || !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
      return false;
  }
  return socket.readLine() == kWindowOpened;
}
