/*
 * Carries each download from the engine's save question to the record. BeforeDownload proposes a
 * free name, holds it in running_ while the save dialog is open, and lists the chosen path as
 * unfinished before letting the engine continue. Updated passes each change through requests_,
 * reports it to every open downloads page, records completed downloads, drops their paths from the
 * unfinished list and removes the running entry once the download has ended. ShowTo replays the
 * records, this run's failures and the running downloads into a newly opened page. The pages hear
 * about the record's save status only when the unsaved reason differs from what they were last
 * told.
 */
#include "applications/client/client/downloads/downloads.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <utility>

#include <json/value.h>

#include "applications/client/client/downloads/download_record.h"
#include "applications/client/client/downloads/downloads_page.h"
#include "applications/client/client/downloads/unfinished_downloads.h"
#include "applications/client/panora/browser_view.h"
#include "base/str_util.h"
#include "platform/quv_util.h"
#include "platform/cef_process.h"

namespace {

// A page with nothing loaded: one the engine opened only to start a download.
bool isBlankPage(CefRefPtr<CefBrowser> browser) {
  // A null browser gives no frame, so it never counts as blank.
  CefRefPtr<CefFrame> frame = browser ? browser->GetMainFrame() : nullptr;
  // Only a main frame with an empty address counts as blank; a page that has loaded anything is
  // never closed.
  return frame && frame->GetURL().empty();
}

// The state text of a download that stopped on a failure.
constexpr char kFailedState[] = "failed";

}  // namespace

Downloads::Downloads(Pages pages) : pages_(std::move(pages)) {}

void Downloads::Start() {
  records_.Load();
  // RemoveLeftovers also deletes the list file, so this run's first saveUnfinished writes a new
  // list that matches unfinished_.
  reportRemoved("downloads an earlier run did not finish",
                unfinished_downloads::RemoveLeftovers(unfinished_downloads::kListFile));
  reportRemoved("downloads an earlier run ended while asking where to save them",
                unfinished_downloads::RemoveEarlyFiles(vesk::QuvUtil::EarlyDownloadFolder()));
}

// Nothing is printed when nothing was removed. Two paths print one line: "Removed the partial
// files of 2 downloads an earlier run did not finish: /a /b".
void Downloads::reportRemoved(const char* which, const std::vector<std::string>& removed) {
  if (removed.empty())
    return;
  std::cerr << "Removed the partial files of " << removed.size() << " " << which << ":";
  for (const std::string& path : removed)
    std::cerr << " " << path;
  std::cerr << std::endl;
}

void Downloads::BeforeDownload(BrowserView* view, CefRefPtr<CefBrowser> browser,
                               CefRefPtr<CefDownloadItem> item, const CefString& suggestedName,
                               CefRefPtr<CefBeforeDownloadCallback> callback) {
  // Any thread other than the UI thread aborts the process; running_, unfinished_ and requests_
  // are used here without locks.
  if (!CefCurrentlyOn(TID_UI)) {
    std::cerr << "Check failed: CefCurrentlyOn(TID_UI). " << std::endl;
    std::abort();
  }
  // Without an item or a callback the download is never given a path, and nothing about it is
  // registered.
  if (!item || !callback)
    return;
  const int32_t id = static_cast<int32_t>(item->GetId());
  requests_.Started(id);
  // The proposal avoids the recorded names and those of all running entries, including ones whose
  // dialog is still open.
  const std::string proposal =
      download_record::ProposeFileName(suggestedName.ToString(), takenNames());
  // Held while the dialog is open: downloads that start meanwhile are offered other names.
  running_.push_back({id, proposal, nullptr});
  const std::wstring path =
      view ? view->GetSaveFilePath(base::utils::UTF8ToWString(proposal)) : std::wstring();
  // Looked up again after the dialog rather than holding an iterator across it: a download
  // starting while the dialog is open pushes onto running_, which can invalidate iterators.
  auto running = findRunning(id);
  // No path (no view, or the dialog gave none): the name is released, the callback is never
  // continued, and a blank page opened only for this download is closed.
  if (path.empty()) {
    if (running != running_.end())
      running_.erase(running);
    closeIfBlank(browser);
    return;
  }
  const std::string savePath = base::utils::WStringToUTF8(path);
  // The entry now holds the name actually chosen, not the proposal: proposal "a (1).zip" saved as
  // "/home/u/b.zip" holds "b.zip".
  if (running != running_.end())
    running->fileName = download_record::LastPathComponent(savePath);
  // Listed before the engine makes its partial file, so no crash can leave one unlisted.
  unfinished_.push_back(savePath);
  // Rewrites the whole list, now including this path.
  saveUnfinished();
  // The second argument asks the engine not to show a dialog of its own; the path has already been
  // chosen.
  callback->Continue(path, false);
}

void Downloads::Updated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefDownloadItem> item,
                        CefRefPtr<CefDownloadItemCallback> callback) {
  if (!item)
    return;
  const int32_t id = static_cast<int32_t>(item->GetId());
  const bool failed = item->GetFailure() != DOWNLOAD_FAILURE_NONE;
  // A download that is canceled, complete or failed counts as finished, and so ends its running
  // entry below.
  const bool finished = item->IsCanceled() || item->IsComplete() || failed;
  // Queued requests are applied even on a failed update, so none is left behind; the failure then
  // overrides the text.
  std::string state = requests_.Apply(id, callback, finished, item->IsPaused());
  if (failed)
    state = kFailedState;
  // An entry keeps its latest update so that ShowTo and StartedCount can see it; a download
  // without an entry is shown only as it updates.
  auto running = findRunning(id);
  if (running != running_.end())
    running->latest = item;

  // An update without a full path is neither shown to the pages nor recorded.
  if (!item->GetFullPath().empty()) {
    Json::Value json = download_record::ItemJson(item, state);
    // Writes the end time to standard output with no line break, flushed at once.
    std::cout << "endTime:" << '"' << json["endTime"].asString() << '"' << std::flush;
    const std::vector<CefRefPtr<CefFrame>> pages = pages_.downloadsPages();
    for (const CefRefPtr<CefFrame>& page : pages)
      downloads_page::Call(page, downloads_page::kDownloadUpdated, json);
    if (item->IsComplete()) {
      // Only the completion message carries the record's nID; the DownloadUpdated call above was
      // sent without it.
      const int32_t nID = records_.Add(json);
      // Rewrites the unfinished list only if this path was on it.
      removeUnfinished(json["savePath"].asString());
      json["nID"] = nID;
      for (const CefRefPtr<CefFrame>& page : pages)
        downloads_page::Call(page, downloads_page::kUpdateDownloadedJsonArry, json);
      // Tells the pages only when adding the record changed its save status.
      showRecordSaveChange();
    }
    if (failed) {
      // The engine has dropped the partial file: nothing is left to clean up at the next start.
      std::cerr << "The download " << json["savePath"].asString() << " failed ("
                << json["failure"].asString() << "); its partial file is removed" << std::endl;
      removeUnfinished(json["savePath"].asString());
      // Kept for the rest of the run, so a downloads page opened later can still show the failure.
      failed_.push_back(item);
    }
  }
  // A download still running keeps its entry and its name.
  if (!finished)
    return;
  // A completed download's name is held by its record from now on.
  running = findRunning(id);
  if (running != running_.end())
    running_.erase(running);
  // A blank page opened only for this download is closed once the download ends, as when no path
  // is chosen.
  closeIfBlank(browser);
}

void Downloads::Request(int32_t id, int32_t action) { requests_.Request(id, action); }

// The pages hear of a change only when a record was actually forgotten.
void Downloads::ForgetRecord(int32_t nID) {
  if (records_.Forget(nID))
    showRecordSaveChange();
}

void Downloads::ShowTo(CefRefPtr<CefFrame> frame) {
  // Saved first, so the save status this page is shown is current.
  records_.SaveIfUnsaved();
  showRecordSaveChange();
  for (const DownloadedInfo& record : records_.records())
    downloads_page::Call(frame, downloads_page::kDownloadJsonInit,
                         download_record::RecordJson(record));
  downloads_page::CallInitList(frame);
  for (const CefRefPtr<CefDownloadItem>& download : failed_)
    downloads_page::Call(frame, downloads_page::kDownloadUpdated,
                         download_record::ItemJson(download, kFailedState));
  // Entries whose dialog is still open have no update, and those without a full path are skipped,
  // matching what Updated reports; the text from requests_ shows a paused download as "pause".
  for (const RunningDownload& download : running_) {
    if (download.latest && !download.latest->GetFullPath().empty())
      downloads_page::Call(frame, downloads_page::kDownloadUpdated,
                           download_record::ItemJson(download.latest,
                                                     requests_.StateText(download.id)));
  }
  // A page starts out taking the record as saved.
  if (!records_.unsavedReason().empty())
    showRecordSaved({frame});
}

// Counts only entries that have had at least one update; those whose save dialog is open have
// none.
int Downloads::StartedCount() const {
  return static_cast<int>(std::count_if(
      running_.begin(), running_.end(),
      [](const RunningDownload& download) { return download.latest != nullptr; }));
}

// The first entry with the id, or end() when none has it.
std::vector<RunningDownload>::iterator Downloads::findRunning(int32_t id) {
  return std::find_if(running_.begin(), running_.end(),
                      [id](const RunningDownload& download) { return download.id == id; });
}

// Record names come first, then running ones; a name may appear more than once.
std::vector<std::string> Downloads::takenNames() const {
  std::vector<std::string> names;
  for (const DownloadedInfo& record : records_.records())
    names.push_back(download_record::FieldText(record.filename));
  for (const RunningDownload& download : running_)
    names.push_back(download.fileName);
  return names;
}

void Downloads::closeIfBlank(CefRefPtr<CefBrowser> browser) {
  if (isBlankPage(browser))
    pages_.closePage(browser->GetIdentifier());
}

// Both keys are always sent: "saved" is true exactly when the reason is empty.
void Downloads::showRecordSaved(const std::vector<CefRefPtr<CefFrame>>& pages) const {
  Json::Value state(Json::objectValue);
  state["saved"] = records_.unsavedReason().empty();
  state["reason"] = records_.unsavedReason();
  for (const CefRefPtr<CefFrame>& page : pages)
    downloads_page::Call(page, downloads_page::kDownloadListSaved, state);
}

// A save that fails again for the same reason sends nothing; a page opened later learns the status
// from ShowTo.
void Downloads::showRecordSaveChange() {
  if (records_.unsavedReason() == shownUnsavedReason_)
    return;
  shownUnsavedReason_ = records_.unsavedReason();
  showRecordSaved(pages_.downloadsPages());
}

// A path that is not listed causes no rewrite of the list file.
void Downloads::removeUnfinished(const std::string& savePath) {
  const auto found = std::find(unfinished_.begin(), unfinished_.end(), savePath);
  if (found == unfinished_.end())
    return;
  unfinished_.erase(found);
  saveUnfinished();
}

// A failure is only logged; downloads go on regardless.
void Downloads::saveUnfinished() {
  std::string problem;
  if (!unfinished_downloads::Save(unfinished_downloads::kListFile, unfinished_, &problem))
    std::cerr << "The list of unfinished downloads was not saved: " << problem << std::endl;
}
