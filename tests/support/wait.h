#ifndef TESTS_SUPPORT_WAIT_H_
#define TESTS_SUPPORT_WAIT_H_

#include <functional>

namespace test {

// Long enough for the real program under the sanitizers on a loaded machine.
inline constexpr int kWaitMs = 90000;

// Waits until `condition` holds, handling this thread's Qt events meanwhile; false when
// `timeoutMs` passed first.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = kWaitMs);

}  // namespace test

#endif  // TESTS_SUPPORT_WAIT_H_
