#ifndef TESTS_SUPPORT_SELF_SIGNED_SERVER_H_
#define TESTS_SUPPORT_SELF_SIGNED_SERVER_H_

#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>

namespace test {

// A TLS server with a self-signed certificate for 127.0.0.1, on the test's own thread (the nested
// loop of a request serves it). It counts requests that got through the handshake.
class SelfSignedServer : public QTcpServer {
 public:
  SelfSignedServer();
  QString base() const { return QStringLiteral("https://127.0.0.1:%1").arg(serverPort()); }
  int requests = 0;

 protected:
  void incomingConnection(qintptr descriptor) override;

 private:
  QSslCertificate certificate_;
  QSslKey key_;
};

}  // namespace test

#endif  // TESTS_SUPPORT_SELF_SIGNED_SERVER_H_
