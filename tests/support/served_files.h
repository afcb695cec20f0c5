#ifndef TESTS_SUPPORT_SERVED_FILES_H_
#define TESTS_SUPPORT_SERVED_FILES_H_

#include <QByteArray>

#include "tests/support/local_http_server.h"

namespace test {

// `size` bytes in a pattern of `seed`: files of one test differ, and a saved file that is short,
// shifted or another download's does not compare equal.
QByteArray patternedBytes(int size, int seed);

// A file the server offers as an attachment named `name`.
LocalHttpServer::Response attachment(const QByteArray& name, const QByteArray& body,
                                     const QByteArray& contentType = "application/octet-stream");

}  // namespace test

#endif  // TESTS_SUPPORT_SERVED_FILES_H_
