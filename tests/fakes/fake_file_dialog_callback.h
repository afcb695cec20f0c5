#ifndef TESTS_FAKES_FAKE_FILE_DIALOG_CALLBACK_H_
#define TESTS_FAKES_FAKE_FILE_DIALOG_CALLBACK_H_

#include <string>
#include <vector>

#include "platform/cef_file_dialog_callback.h"
#include "platform/ref_counted_object.h"

namespace fakes {

// Records the path lists a chooser continued with and how often it was cancelled.
class FakeFileDialogCallback : public vesk::RefCountedObject<CefFileDialogCallback> {
 public:
  void Continue(const std::vector<CefString>& file_paths) override {
    std::vector<std::string> paths;
    for (const CefString& path : file_paths)
      paths.push_back(path.ToString());
    continued.push_back(paths);
  }
  void Cancel() override { ++cancels; }

  std::vector<std::vector<std::string>> continued;
  int cancels = 0;
};

}  // namespace fakes

#endif  // TESTS_FAKES_FAKE_FILE_DIALOG_CALLBACK_H_
