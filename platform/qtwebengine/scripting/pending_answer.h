#ifndef PLATFORM_QTWEBENGINE_SCRIPTING_PENDING_ANSWER_H_
#define PLATFORM_QTWEBENGINE_SCRIPTING_PENDING_ANSWER_H_

#include <QEventLoop>

#include <optional>
#include <utility>

namespace vesk {

// The answer the engine waits for while the program holds a callback: either given once, or
// abandoned when the program drops the callback without answering. The engine's question is
// synchronous, so the waiting side runs a nested event loop until one of the two happens.
template <class T>
class PendingAnswer {
 public:
  void give(T value) {
    if (settled())
      return;
    value_ = std::move(value);
    quit();
  }

  void abandon() {
    abandoned_ = true;
    quit();
  }

  bool settled() const { return value_.has_value() || abandoned_; }

  // The answer, or nothing when the callback was dropped unanswered.
  const std::optional<T>& wait() {
    if (!settled()) {
      QEventLoop loop;
      loop_ = &loop;
      loop.exec();
      loop_ = nullptr;
    }
    return value_;
  }

 private:
  void quit() {
    if (loop_)
      loop_->quit();
  }

  std::optional<T> value_;
  bool abandoned_ = false;
  QEventLoop* loop_ = nullptr;
};

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_SCRIPTING_PENDING_ANSWER_H_
