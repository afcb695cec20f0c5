/*
 * Builds test file contents and wraps them as attachment responses for LocalHttpServer.
 */
#include "tests/support/served_files.h"

namespace test {

QByteArray patternedBytes(int size, int seed) {
  QByteArray bytes(size, Qt::Uninitialized);
  // The i / 977 term changes the pattern every 977 bytes, so a copy shifted by 256 bytes still
  // differs. For example, seed 3 at i = 1000 gives (3000 + 1) % 256 = 185.
  for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * seed + i / 977) % 256);
  return bytes;
}

LocalHttpServer::Response attachment(const QByteArray& name, const QByteArray& body,
                                     const QByteArray& contentType) {
  LocalHttpServer::Response file;
  file.contentType = contentType;
  file.body = body;
  // The name goes between double quotes as given, with no escaping.
  file.headers.append(qMakePair(QByteArray("Content-Disposition"),
                                "attachment; filename=\"" + name + "\""));
  return file;
}

}  // namespace test
