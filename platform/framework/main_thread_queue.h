#ifndef PLATFORM_FRAMEWORK_MAIN_THREAD_QUEUE_H_
#define PLATFORM_FRAMEWORK_MAIN_THREAD_QUEUE_H_

#include <functional>

namespace vesk {

// Runs `task` on the main thread once control is back in the event loop, after every task
// queued before it. Dropped when there is no application object.
void postToMainThread(std::function<void()> task);

}  // namespace vesk

#endif  // PLATFORM_FRAMEWORK_MAIN_THREAD_QUEUE_H_
