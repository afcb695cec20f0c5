#ifndef PLATFORM_QTWEBENGINE_DIALOGS_FILE_DIALOG_CALLBACK_IMPL_H_
#define PLATFORM_QTWEBENGINE_DIALOGS_FILE_DIALOG_CALLBACK_IMPL_H_

#include <memory>
#include <vector>

#include "platform/cef_file_dialog_callback.h"
#include "platform/qtwebengine/scripting/pending_answer.h"
#include "platform/ref_counted_object.h"

namespace vesk {

// The program's answer to a page's file chooser. Cancel, or dropping it unanswered, gives the
// page no file.
class FileDialogCallbackImpl : public RefCountedObject<CefFileDialogCallback> {
 public:
  using Answer = std::vector<CefString>;

  explicit FileDialogCallbackImpl(std::shared_ptr<PendingAnswer<Answer>> answer)
      : answer_(std::move(answer)) {}
  ~FileDialogCallbackImpl() override { answer_->abandon(); }

  void Continue(const std::vector<CefString>& filePaths) override { answer_->give(filePaths); }
  void Cancel() override { answer_->give(Answer()); }

 private:
  std::shared_ptr<PendingAnswer<Answer>> answer_;
};

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_DIALOGS_FILE_DIALOG_CALLBACK_IMPL_H_
