#ifndef TESTS_FAKES_FAKE_DOWNLOAD_ITEM_CALLBACK_H_
#define TESTS_FAKES_FAKE_DOWNLOAD_ITEM_CALLBACK_H_

#include <string>
#include <vector>

#include "platform/cef_download_item_callback.h"
#include "platform/ref_counted_object.h"

namespace fakes {

// Records the controls applied to a download, in order: "pause", "resume", "cancel".
class FakeDownloadItemCallback : public vesk::RefCountedObject<CefDownloadItemCallback> {
 public:
  void Cancel() override { calls.push_back("cancel"); }
  void Pause() override { calls.push_back("pause"); }
  void Resume() override { calls.push_back("resume"); }

  std::vector<std::string> calls;
};

}  // namespace fakes

#endif  // TESTS_FAKES_FAKE_DOWNLOAD_ITEM_CALLBACK_H_
