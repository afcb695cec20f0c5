#ifndef APPLICATIONS_CLIENT_CLIENT_DOWNLOADS_DOWNLOAD_REQUESTS_H_
#define APPLICATIONS_CLIENT_CLIENT_DOWNLOADS_DOWNLOAD_REQUESTS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "platform/cef_download_item_callback.h"
#include "platform/cef_ref_ptr.h"

// The downloads pages' requests for running downloads (pause, resume, cancel), applied at the
// download's next update, and the state text each running download reports to the pages.
class DownloadRequests {
 public:
  // The request codes the pages send.
  enum Action { kPause = 0, kResume = 1, kCancel = 2 };

  // A download given a save path reports "resume" until a page asks otherwise.
  void Started(int32_t id);

  // Queues `action` for download `id`. A download paused on an earlier request is resumed at
  // once for a resume, since a paused download sends no update; its paused entry goes whatever
  // the action.
  void Request(int32_t id, int32_t action);

  // At an update of download `id`: applies its queued requests to `callback` in order (unknown
  // codes are dropped) and returns the state text the update reports. Without an applied request
  // the text follows the engine (`paused` gives "pause", a download no longer paused is
  // "resume"), and it is dropped once the download `finished`.
  std::string Apply(int32_t id, CefRefPtr<CefDownloadItemCallback> callback, bool finished,
                    bool paused);

  // The state text of download `id`; empty without one.
  std::string StateText(int32_t id) const;

 private:
  struct Queued {
    int32_t id = 0;
    int32_t action = 0;
  };
  // A download paused on a page's request, with the control a later resume acts through.
  struct Paused {
    int32_t id = 0;
    CefRefPtr<CefDownloadItemCallback> callback;
  };
  struct Status {
    int32_t id = 0;
    std::string state;
  };

  // Applies and removes the requests queued for `id`; true when any applied, `state` then the
  // text of the last.
  bool applyQueued(int32_t id, CefRefPtr<CefDownloadItemCallback> callback, std::string& state);

  std::vector<Queued> queued_;
  std::vector<Paused> paused_;
  std::vector<Status> statuses_;
};

#endif  // APPLICATIONS_CLIENT_CLIENT_DOWNLOADS_DOWNLOAD_REQUESTS_H_
