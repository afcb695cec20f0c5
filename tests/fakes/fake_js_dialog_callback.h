/*
 * Gives the program a dialog callback whose Continue calls pile up in answers in call order, each
 * kept with its success flag and the input as a std::string for the test to compare.
 */
#ifndef TESTS_FAKES_FAKE_JS_DIALOG_CALLBACK_H_
#define TESTS_FAKES_FAKE_JS_DIALOG_CALLBACK_H_

#include <string>
#include <vector>

#include "platform/cef_js_dialog_callback.h"
#include "platform/ref_counted_object.h"

namespace fakes {

// Records every answer given to a page's dialog.
class FakeJSDialogCallback : public vesk::RefCountedObject<CefJSDialogCallback> {
 public:
  struct Answer {
    bool success;
    std::string input;
  };

  void Continue(bool success, const CefString& user_input) override {
    answers.push_back({success, user_input.ToString()});
  }

  std::vector<Answer> answers;
};

}  // namespace fakes

#endif  // TESTS_FAKES_FAKE_JS_DIALOG_CALLBACK_H_
