/*
 * Queues tasks on the application object, so each one runs later in the thread that owns that
 * object.
 */
#include "platform/framework/main_thread_queue.h"

#include <QCoreApplication>

namespace vesk {

void postToMainThread(std::function<void()> task) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
}

}  // namespace vesk
