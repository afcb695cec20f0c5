#ifndef TESTS_FAKES_FAKE_BEFORE_DOWNLOAD_CALLBACK_H_
#define TESTS_FAKES_FAKE_BEFORE_DOWNLOAD_CALLBACK_H_

#include <string>
#include <vector>

#include "platform/cef_before_download_callback.h"
#include "platform/ref_counted_object.h"

namespace fakes {

// Records where the program told the engine to save a download.
class FakeBeforeDownloadCallback : public vesk::RefCountedObject<CefBeforeDownloadCallback> {
 public:
  void Continue(const CefString& path, bool showDialog) override {
    paths.push_back(path.ToString());
    dialogs.push_back(showDialog);
  }

  std::vector<std::string> paths;
  std::vector<bool> dialogs;
};

}  // namespace fakes

#endif  // TESTS_FAKES_FAKE_BEFORE_DOWNLOAD_CALLBACK_H_
