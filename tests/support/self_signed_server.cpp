#include "tests/support/self_signed_server.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSslSocket>

#include "tests/support/test_environment.h"

namespace test {

SelfSignedServer::SelfSignedServer() {
  QFile crt(sourceDir() + "/tests/window/data/local_tls.crt");
  QFile key(sourceDir() + "/tests/window/data/local_tls.key");
  // EXPECT keeps the test running on failure; the server then has empty credentials.
  EXPECT_TRUE(crt.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly));
  certificate_ = QSslCertificate(crt.readAll());
  key_ = QSslKey(key.readAll(), QSsl::Rsa);
  EXPECT_TRUE(listen(QHostAddress::LocalHost));
}

void SelfSignedServer::incomingConnection(qintptr descriptor) {
  auto* socket = new QSslSocket(this);
  socket->setSocketDescriptor(descriptor);
  socket->setLocalCertificate(certificate_);
  socket->setPrivateKey(key_);
  // readyRead carries decrypted data, so a client that rejects the certificate is never counted.
  connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
    socket->readAll();
    ++requests;
    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}");
    socket->disconnectFromHost();
  });
  socket->startServerEncryption();
}

}  // namespace test
