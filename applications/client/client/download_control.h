#ifndef APPLICATIONS_CLIENT_CLIENT_DOWNLOAD_CONTROL_H_
#define APPLICATIONS_CLIENT_CLIENT_DOWNLOAD_CONTROL_H_

#include <cstdint>
#include <string>
#include <vector>

#include "applications/client/client/download_action.h"
#include "applications/client/client/download_record.h"
#include "applications/client/client/download_status.h"
#include "applications/client/client/paused_download.h"
#include "platform/cef_download_item_callback.h"
#include "platform/cef_ref_ptr.h"

// The downloads pages' requests (pause, resume, cancel, forget a record) and the state texts
// that running downloads report.
namespace download_control {

// Takes every request queued for download `id`, in order, and applies it to `callback`; a pause
// also keeps the callback in `paused`. Returns whether any request applied; `state` then holds
// the text of the last one. Requests with unknown codes are dropped.
bool ApplyQueuedActions(std::vector<DownloadAction>& actions, std::vector<PausedDownload>& paused,
                        int32_t id, CefRefPtr<CefDownloadItemCallback> callback,
                        std::string& state);

// Brings the download's state text and `state` together: an applied request sets the stored
// text; otherwise the stored text follows the engine (`paused` gives "pause", and a download no
// longer paused is "resume") and `state` takes it. The text is dropped once the download
// `finished`.
void UpdateStatus(std::vector<DownloadStatus>& statuses, int32_t id, bool applied, bool finished,
                  bool paused, std::string& state);

// The stored state text of download `id`; empty without one.
std::string StatusText(const std::vector<DownloadStatus>& statuses, int32_t id);

// Queues `action` for download `id`. A download paused earlier is resumed at once for action 1,
// and its paused entry goes whatever the action.
void RequestAction(std::vector<DownloadAction>& actions, std::vector<PausedDownload>& paused,
                   int32_t id, int32_t action);

// Removes every record numbered `nID`; true when any went.
bool RemoveRecords(std::vector<DownloadedInfo>& records, int32_t nID);

}  // namespace download_control

#endif  // APPLICATIONS_CLIENT_CLIENT_DOWNLOAD_CONTROL_H_
