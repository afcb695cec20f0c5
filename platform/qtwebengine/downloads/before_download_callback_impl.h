#ifndef PLATFORM_QTWEBENGINE_DOWNLOADS_BEFORE_DOWNLOAD_CALLBACK_IMPL_H_
#define PLATFORM_QTWEBENGINE_DOWNLOADS_BEFORE_DOWNLOAD_CALLBACK_IMPL_H_

#include <memory>

#include "platform/cef_before_download_callback.h"
#include "platform/qtwebengine/scripting/pending_answer.h"
#include "platform/ref_counted_object.h"

namespace vesk {

// The program's answer where a new download goes. Only the first Continue counts; dropping
// the last reference unanswered settles the question as "not continued".
class BeforeDownloadCallbackImpl : public RefCountedObject<CefBeforeDownloadCallback> {
 public:
  struct Answer {
    CefString path;
  };

  explicit BeforeDownloadCallbackImpl(std::shared_ptr<PendingAnswer<Answer>> answer)
      : answer_(std::move(answer)) {}
  ~BeforeDownloadCallbackImpl() override { answer_->abandon(); }

  void Continue(const CefString& downloadPath, bool) override {
    answer_->give(Answer{downloadPath});
  }

 private:
  std::shared_ptr<PendingAnswer<Answer>> answer_;
};

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_DOWNLOADS_BEFORE_DOWNLOAD_CALLBACK_IMPL_H_
