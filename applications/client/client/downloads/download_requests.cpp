/*
 * Tracks pause, resume and cancel requests from the downloads pages against running downloads.
 * Request queues an action and at once resumes a download held in paused_. Apply runs at a
 * download's update with its callback: it performs that download's queued actions, keeps the state
 * text in statuses_ up to date and drops the status once the download is finished. StateText reads
 * that text, and action codes index kStateTexts directly.
 */
#include "applications/client/client/downloads/download_requests.h"

#include <algorithm>

namespace {

// The state text of each request code.
const char* const kStateTexts[] = {"pause", "resume", "cancel"};

}  // namespace

// A started download's state text begins as "resume".
void DownloadRequests::Started(int32_t id) { statuses_.push_back({id, kStateTexts[kResume]}); }

void DownloadRequests::Request(int32_t id, int32_t action) {
  // Every request is queued, so the next Apply also performs it and reports its state. A paused
  // download is resumed here through its stored callback, and its paused_ entry is dropped for any
  // action.
  queued_.push_back({id, action});
  auto entry = std::find_if(paused_.begin(), paused_.end(),
                            [id](const Paused& download) { return download.id == id; });
  if (entry == paused_.end())
    return;
  if (action == kResume && entry->callback)
    entry->callback->Resume();
  paused_.erase(entry);
}

bool DownloadRequests::applyQueued(int32_t id, CefRefPtr<CefDownloadItemCallback> callback,
                                   std::string& state) {
  bool applied = false;
  std::vector<Queued> others;
  for (const Queued& request : queued_) {
    if (request.id != id) {
      others.push_back(request);
      continue;
    }
    // Out-of-range codes are dropped from the queue with no effect.
    if (request.action < kPause || request.action > kCancel)
      continue;
    // All of a download's requests run in order, and the last one sets the state text.
    state = kStateTexts[request.action];
    applied = true;
    if (!callback)
      continue;
    if (request.action == kPause) {
      callback->Pause();
      // The callback is kept so that a later Request to resume can reach the paused download.
      paused_.push_back({id, callback});
    } else if (request.action == kResume) {
      callback->Resume();
    } else {
      callback->Cancel();
    }
  }
  queued_.swap(others);
  return applied;
}

std::string DownloadRequests::Apply(int32_t id, CefRefPtr<CefDownloadItemCallback> callback,
                                    bool finished, bool paused) {
  std::string state;
  const bool applied = applyQueued(id, callback, state);
  auto entry = std::find_if(statuses_.begin(), statuses_.end(),
                            [id](const Status& status) { return status.id == id; });
  if (entry == statuses_.end())
    return state;
  if (applied) {
    entry->state = state;
    return state;
  }
  // The engine's paused flag sets "pause", and a download no longer paused turns "pause" back into
  // "resume". "cancel" is left as it is.
  if (paused)
    entry->state = kStateTexts[kPause];
  else if (entry->state == kStateTexts[kPause])
    entry->state = kStateTexts[kResume];
  state = entry->state;
  // Once a download is finished, StateText returns empty text for it.
  if (finished)
    statuses_.erase(entry);
  return state;
}

std::string DownloadRequests::StateText(int32_t id) const {
  for (const Status& status : statuses_) {
    if (status.id == id)
      return status.state;
  }
  return std::string();
}
