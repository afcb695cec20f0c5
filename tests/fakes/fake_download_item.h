/*
 * Gives the program a download item whose getters read public fields that the test sets between
 * events. Validity is fixed at true, and the in-progress state is derived from the completion,
 * cancellation and failure fields rather than stored.
 */
#ifndef TESTS_FAKES_FAKE_DOWNLOAD_ITEM_H_
#define TESTS_FAKES_FAKE_DOWNLOAD_ITEM_H_

#include <cstdint>
#include <string>

#include "platform/cef_download_item.h"
#include "platform/ref_counted_object.h"

namespace fakes {

// A download's state at one moment; the test sets the fields between events.
class FakeDownloadItem : public vesk::RefCountedObject<CefDownloadItem> {
 public:
  explicit FakeDownloadItem(uint32_t id) : id(id) {}

  bool IsValid() override { return true; }
  // Reports in progress only while the download is neither complete nor canceled and has no
  // failure set. Pausing leaves it true: with paused set and nothing else, this still returns
  // true.
  bool IsInProgress() override {
    return !complete && !canceled && failure == DOWNLOAD_FAILURE_NONE;
  }
  bool IsComplete() override { return complete; }
  bool IsCanceled() override { return canceled; }
  bool IsPaused() override { return paused; }
  cef_download_failure_t GetFailure() override { return failure; }
  int64_t GetTotalBytes() override { return totalBytes; }
  int64_t GetReceivedBytes() override { return receivedBytes; }
  CefBaseTime GetStartTime() override { return startTime; }
  CefBaseTime GetEndTime() override { return endTime; }
  CefString GetFullPath() override { return fullPath; }
  uint32_t GetId() override { return id; }
  CefString GetURL() override { return url; }
  CefString GetSuggestedFileName() override { return suggestedFileName; }

  uint32_t id;
  bool complete = false;
  bool canceled = false;
  bool paused = false;
  cef_download_failure_t failure = DOWNLOAD_FAILURE_NONE;
  // Starts at -1 until the test gives a size.
  int64_t totalBytes = -1;
  int64_t receivedBytes = 0;
  CefBaseTime startTime;
  CefBaseTime endTime;
  std::string fullPath;
  std::string url;
  std::string suggestedFileName;
};

}  // namespace fakes

#endif  // TESTS_FAKES_FAKE_DOWNLOAD_ITEM_H_
