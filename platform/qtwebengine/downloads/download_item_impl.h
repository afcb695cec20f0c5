/*
 * A fixed snapshot of a download handed to the delegate. The download manager fills a State, which
 * is copied in, and each getter returns its field unchanged, so later changes in the engine never
 * show through.
 */
#ifndef PLATFORM_QTWEBENGINE_DOWNLOADS_DOWNLOAD_ITEM_IMPL_H_
#define PLATFORM_QTWEBENGINE_DOWNLOADS_DOWNLOAD_ITEM_IMPL_H_

#include "platform/cef_download_item.h"
#include "platform/ref_counted_object.h"

namespace vesk {

// A download as it stood when the event carrying it was sent.
class DownloadItemImpl : public RefCountedObject<CefDownloadItem> {
 public:
  struct State {
    uint32_t id = 0;
    bool inProgress = false;
    bool complete = false;
    bool canceled = false;
    bool paused = false;
    cef_download_failure_t failure = DOWNLOAD_FAILURE_NONE;
    // The default of -1 stands for an unknown total; the manager overwrites it with the engine's
    // own count.
    int64_t totalBytes = -1;
    int64_t receivedBytes = 0;
    // Microseconds since 1601-01-01, as made by DownloadManager::toBaseTime. endTime stays zero
    // until the download finishes.
    CefBaseTime startTime;
    CefBaseTime endTime;
    CefString fullPath;
    CefString url;
    CefString suggestedFileName;
  };

  explicit DownloadItemImpl(const State& state) : state_(state) {}

  // Always true, since the snapshot owns all of its data.
  bool IsValid() override { return true; }
  bool IsInProgress() override { return state_.inProgress; }
  bool IsComplete() override { return state_.complete; }
  bool IsCanceled() override { return state_.canceled; }
  bool IsPaused() override { return state_.paused; }
  cef_download_failure_t GetFailure() override { return state_.failure; }
  int64_t GetTotalBytes() override { return state_.totalBytes; }
  int64_t GetReceivedBytes() override { return state_.receivedBytes; }
  CefBaseTime GetStartTime() override { return state_.startTime; }
  CefBaseTime GetEndTime() override { return state_.endTime; }
  CefString GetFullPath() override { return state_.fullPath; }
  uint32_t GetId() override { return state_.id; }
  CefString GetURL() override { return state_.url; }
  CefString GetSuggestedFileName() override { return state_.suggestedFileName; }

 private:
  State state_;
};

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_DOWNLOADS_DOWNLOAD_ITEM_IMPL_H_
