/*
 * Keeps three lists in step: queued page requests, callbacks of downloads paused on request, and
 * per-download state texts. RequestAction fills the queue, ApplyQueuedActions drains it at the
 * download's next update, and UpdateStatus then settles the stored text.
 */
#include "applications/client/client/download_control.h"

#include <algorithm>

namespace download_control {

namespace {

enum Action { kPause = 0, kResume = 1, kCancel = 2 };

}  // namespace

bool ApplyQueuedActions(std::vector<DownloadAction>& actions, std::vector<PausedDownload>& paused,
                        int32_t id, CefRefPtr<CefDownloadItemCallback> callback,
                        std::string& state) {
  bool applied = false;
  std::vector<DownloadAction> others;
  // Requests for other downloads are kept in their order and swapped back in at the end.
  for (const DownloadAction& request : actions) {
    if (request.id != id) {
      others.push_back(request);
      continue;
    }
    if (request.action < kPause || request.action > kCancel)
      continue;
    state = DownloadStateType[request.action];
    applied = true;
    // Without a callback the state text still changes, but the engine is told nothing.
    if (!callback)
      continue;
    if (request.action == kPause) {
      callback->Pause();
      // Kept so that a later resume request can reach the engine at once, from RequestAction.
      paused.push_back({id, callback});
    } else if (request.action == kResume) {
      callback->Resume();
    } else {
      callback->Cancel();
    }
  }
  actions.swap(others);
  return applied;
}

void UpdateStatus(std::vector<DownloadStatus>& statuses, int32_t id, bool applied, bool finished,
                  bool paused, std::string& state) {
  auto entry = std::find_if(statuses.begin(), statuses.end(),
                            [id](const DownloadStatus& status) { return status.id == id; });
  if (entry == statuses.end())
    return;
  if (applied) {
    entry->state = state;
    return;
  }
  // For example, a stored "pause" while the engine is no longer paused turns the text into
  // "resume".
  if (paused)
    entry->state = DownloadStateType[kPause];
  else if (entry->state == DownloadStateType[kPause])
    entry->state = DownloadStateType[kResume];
  state = entry->state;
  // Erased only after `state` took the text, so the final update still reports it.
  if (finished)
    statuses.erase(entry);
}

std::string StatusText(const std::vector<DownloadStatus>& statuses, int32_t id) {
  for (const DownloadStatus& status : statuses) {
    if (status.id == id)
      return status.state;
  }
  return std::string();
}

void RequestAction(std::vector<DownloadAction>& actions, std::vector<PausedDownload>& paused,
                   int32_t id, int32_t action) {
  actions.push_back({id, action});
  auto entry = std::find_if(paused.begin(), paused.end(),
                            [id](const PausedDownload& download) { return download.id == id; });
  if (entry == paused.end())
    return;
  // Only a resume acts now; pause and cancel wait in the queue, and the paused entry is dropped
  // either way.
  if (action == kResume && entry->callback)
    entry->callback->Resume();
  paused.erase(entry);
}

bool RemoveRecords(std::vector<DownloadedInfo>& records, int32_t nID) {
  const size_t before = records.size();
  records.erase(std::remove_if(records.begin(), records.end(),
                               [nID](const DownloadedInfo& record) { return record.nID == nID; }),
                records.end());
  return records.size() != before;
}

}  // namespace download_control
