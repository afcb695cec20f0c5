/*
 * Evaluates a JavaScript expression in one page of the running program through the engine's remote
 * debugging endpoint, using plain TCP sockets for both HTTP and WebSocket. evaluate first fetches
 * the page list over HTTP with targets and picks the matching page's WebSocket address. It then
 * opens a second connection, upgrades it, sends one Runtime.evaluate request built by textFrame,
 * and reads messages with readMessage until the answer with id 1 arrives. Each connection uses one
 * growing buffer that readers consume only as far as they need, so bytes that arrive early wait
 * for the next read. Any timeout of kWaitMs yields an undefined value.
 */
#include "tests/e2e/page_inspector.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QUrl>

namespace test {

namespace {

constexpr int kWaitMs = 10000;

// Appends whatever arrives until the buffer holds at least size bytes; false once a wait passes
// with nothing new.
bool readAtLeast(QTcpSocket& socket, QByteArray& buffer, int size) {
  while (buffer.size() < size) {
    if (!socket.waitForReadyRead(kWaitMs)) return false;
    buffer += socket.readAll();
  }
  return true;
}

// Reads up to the end of an HTTP answer's header; its length, or -1 when none came.
int readHeader(QTcpSocket& socket, QByteArray& buffer) {
  int end = -1;
  while ((end = buffer.indexOf("\r\n\r\n")) < 0) {
    if (!socket.waitForReadyRead(kWaitMs)) return -1;
    buffer += socket.readAll();
  }
  // The 4 skips the blank line itself: a CRLFCRLF found at 40 gives 44, where the body starts.
  return end + 4;
}

// The Content-Length of an HTTP answer's header; -1 without one.
int contentLength(const QByteArray& header) {
  for (const QByteArray& line : header.split('\n')) {
    const int colon = line.indexOf(':');
    if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length") {
      bool ok = false;
      const int length = line.mid(colon + 1).trimmed().toInt(&ok);
      return ok ? length : -1;
    }
  }
  return -1;
}

// The endpoint's list of pages. The endpoint keeps the connection open after its answer, so the
// answer ends where its Content-Length says.
QJsonArray targets(quint16 port) {
  QTcpSocket socket;
  socket.connectToHost(QStringLiteral("127.0.0.1"), port);
  if (!socket.waitForConnected(kWaitMs)) return QJsonArray();
  socket.write("GET /json HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  QByteArray reply;
  const int header = readHeader(socket, reply);
  // Without Content-Length the body's end cannot be found on a connection left open, so that
  // counts as failure.
  const int length = header < 0 ? -1 : contentLength(reply.left(header));
  if (length < 0 || !readAtLeast(socket, reply, header + length)) return QJsonArray();
  return QJsonDocument::fromJson(reply.mid(header, length)).array();
}

// One client frame of the WebSocket protocol: final, text, masked as clients must.
QByteArray textFrame(const QByteArray& payload) {
  QByteArray frame;
  frame.append(char(0x81));
  const quint64 size = static_cast<quint64>(payload.size());
  // Under 126 bytes the size fits the second byte; up to 65535 it takes marker 126 and two
  // big-endian bytes (200 gives 0xFE, 0x00, 0xC8); larger sizes take 127 and eight bytes. 0x80
  // sets the mask bit.
  if (size < 126) {
    frame.append(char(0x80 | size));
  } else if (size < 65536) {
    frame.append(char(0x80 | 126));
    frame.append(char(size >> 8)).append(char(size & 0xff));
  } else {
    frame.append(char(0x80 | 127));
    for (int shift = 56; shift >= 0; shift -= 8) frame.append(char((size >> shift) & 0xff));
  }
  const char mask[4] = {0x12, 0x34, 0x56, 0x78};
  frame.append(mask, 4);
  // Each payload byte is XORed with the mask byte at its index modulo 4.
  for (int i = 0; i < payload.size(); ++i) frame.append(char(payload[i] ^ mask[i % 4]));
  return frame;
}

// The next whole message from the server (whose frames are never masked).
bool readMessage(QTcpSocket& socket, QByteArray& buffer, QByteArray& message) {
  message.clear();
  for (;;) {
    if (!readAtLeast(socket, buffer, 2)) return false;
    const bool final = buffer[0] & 0x80;
    quint64 size = buffer[1] & 0x7f;
    int header = 2;
    if (size == 126 || size == 127) {
      const int extra = size == 126 ? 2 : 8;
      if (!readAtLeast(socket, buffer, 2 + extra)) return false;
      size = 0;
      // Extended sizes are big-endian, read as unsigned bytes so high bits do not sign-extend.
      for (int i = 0; i < extra; ++i) size = (size << 8) | static_cast<unsigned char>(buffer[2 + i]);
      header += extra;
    }
    if (!readAtLeast(socket, buffer, header + static_cast<int>(size))) return false;
    message += buffer.mid(header, static_cast<int>(size));
    // Dropping the consumed frame puts the next one at the buffer's front; a frame without the
    // final bit loops to append its continuation.
    buffer.remove(0, header + static_cast<int>(size));
    if (final) return true;
  }
}

}  // namespace

QJsonValue PageInspector::evaluate(const QString& address, const QString& expression) const {
  QString socketUrl;
  for (const QJsonValue& target : targets(port_)) {
    const QJsonObject page = target.toObject();
    // When several pages match, the last one in the list wins.
    if (page.value("type").toString() == QLatin1String("page") &&
        page.value("url").toString().contains(address))
      socketUrl = page.value("webSocketDebuggerUrl").toString();
  }
  if (socketUrl.isEmpty()) return QJsonValue(QJsonValue::Undefined);
  QTcpSocket socket;
  socket.connectToHost(QStringLiteral("127.0.0.1"), port_);
  if (!socket.waitForConnected(kWaitMs)) return QJsonValue(QJsonValue::Undefined);
  socket.write("GET " + QUrl(socketUrl).path().toUtf8() +
               " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
               "Sec-WebSocket-Key: cGFub3JhLWluc3BlY3Q=\r\nSec-WebSocket-Version: 13\r\n\r\n");
  QByteArray buffer;
  const int header = readHeader(socket, buffer);
  // Only a 101 answer means the upgrade succeeded; removing the header leaves any early frame
  // bytes at the buffer's front.
  if (header < 0 || !buffer.startsWith("HTTP/1.1 101")) return QJsonValue(QJsonValue::Undefined);
  buffer.remove(0, header);
  const QJsonObject request{
      {"id", 1},
      {"method", "Runtime.evaluate"},
      {"params", QJsonObject{{"expression", expression}, {"returnByValue", true}}}};
  socket.write(textFrame(QJsonDocument(request).toJson(QJsonDocument::Compact)));
  QByteArray message;
  // Messages with another id, such as events, are skipped until the reply to request 1 arrives.
  while (readMessage(socket, buffer, message)) {
    const QJsonObject reply = QJsonDocument::fromJson(message).object();
    if (reply.value("id").toInt() == 1)
      return reply.value("result").toObject().value("result").toObject().value("value");
  }
  return QJsonValue(QJsonValue::Undefined);
}

}  // namespace test
