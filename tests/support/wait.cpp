/*
 * Implements waitUntil by handing the condition and the timeout straight to QTest::qWaitFor.
 */
#include "tests/support/wait.h"

#include <QTest>

namespace test {

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
  return QTest::qWaitFor(condition, timeoutMs);
}

}  // namespace test
