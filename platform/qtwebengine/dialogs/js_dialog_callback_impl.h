/*
 * Carries the program's answer to a JavaScript dialog into a shared pending answer that the
 * waiting side reads. The callback and the waiter share only that answer object.
 */
#ifndef PLATFORM_QTWEBENGINE_DIALOGS_JS_DIALOG_CALLBACK_IMPL_H_
#define PLATFORM_QTWEBENGINE_DIALOGS_JS_DIALOG_CALLBACK_IMPL_H_

#include <memory>

#include "platform/cef_js_dialog_callback.h"
#include "platform/qtwebengine/scripting/pending_answer.h"
#include "platform/ref_counted_object.h"

namespace vesk {

// The program's answer to a page's alert, confirm or prompt; dropping it unanswered cancels.
class JsDialogCallbackImpl : public RefCountedObject<CefJSDialogCallback> {
 public:
  struct Answer {
    bool success = false;
    CefString userInput;
  };

  explicit JsDialogCallbackImpl(std::shared_ptr<PendingAnswer<Answer>> answer)
      : answer_(std::move(answer)) {}
  // Abandons the answer when the last reference goes, so a program that drops the callback
  // unanswered leaves runJsDialog with no answer, and the dialog counts as refused.
  ~JsDialogCallbackImpl() override { answer_->abandon(); }

  void Continue(bool success, const CefString& userInput) override {
    answer_->give(Answer{success, userInput});
  }

 private:
  std::shared_ptr<PendingAnswer<Answer>> answer_;
};

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_DIALOGS_JS_DIALOG_CALLBACK_IMPL_H_
