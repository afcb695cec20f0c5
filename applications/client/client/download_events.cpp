#include "applications/client/client/download_events.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include <json/value.h>

#include "applications/client/client/browser_context_impl_private.h"
#include "applications/client/client/download_control.h"
#include "applications/client/client/download_record.h"
#include "applications/client/client/downloads_page.h"
#include "applications/client/panora/browser_view.h"
#include "applications/client/built_in_pages/built_in_pages.h"
#include "base/str_util.h"
#include "platform/cef_frame.h"
#include "platform/cef_process.h"

namespace download_events {

namespace {

// A page with nothing loaded: one the engine opened only to start a download.
bool isBlankPage(CefRefPtr<CefBrowser> browser) {
  CefRefPtr<CefFrame> frame = browser ? browser->GetMainFrame() : nullptr;
  return frame && frame->GetURL().empty();
}

void closeIfBlank(BrowserContextImplPrivate& context, CefRefPtr<CefBrowser> browser) {
  if (isBlankPage(browser))
    context.host->DelPage(browser->GetIdentifier());
}

// The main frames of every known page that shows the downloads page.
std::vector<CefRefPtr<CefFrame>> downloadsPages(BrowserContextImplPrivate& context) {
  std::vector<CefRefPtr<CefFrame>> frames;
  for (const auto& record : context.renderers) {
    CefRefPtr<CefBrowser> browser = context.host->GetBrowser(record.second->browserId);
    CefRefPtr<CefFrame> frame = browser ? browser->GetMainFrame() : nullptr;
    if (built_in_pages::HoldsPage(frame, built_in_pages::kDownloads))
      frames.push_back(frame);
  }
  return frames;
}

// The names a new download must not be offered: those of the records, then those of the
// downloads still running (their files may not be on the disk yet, so the save dialog would not
// ask before overwriting them).
std::vector<std::string> takenNames(const BrowserContextImplPrivate& context) {
  std::vector<std::string> names;
  for (const DownloadedInfo& record : context.downloadedInfos)
    names.push_back(download_record::FieldText(record.filename));
  for (const RunningDownload& download : context.runningDownloads)
    names.push_back(download.fileName);
  return names;
}

std::vector<RunningDownload>::iterator findRunning(BrowserContextImplPrivate& context,
                                                   int32_t id) {
  return std::find_if(context.runningDownloads.begin(), context.runningDownloads.end(),
                      [id](const RunningDownload& download) { return download.id == id; });
}

// A completed download leaves the list of unfinished ones.
void removeUnfinished(BrowserContextImplPrivate& context, const std::string& savePath) {
  auto& list = context.unfinishedDownloads;
  const auto found = std::find(list.begin(), list.end(), savePath);
  if (found == list.end())
    return;
  list.erase(found);
  context.saveUnfinishedDownloads();
}

}  // namespace

void BeforeDownload(BrowserContextImplPrivate& context, BrowserView* view,
                    CefRefPtr<CefBrowser> browser, CefRefPtr<CefDownloadItem> item,
                    const CefString& suggestedName, CefRefPtr<CefBeforeDownloadCallback> callback) {
  if (!CefCurrentlyOn(TID_UI)) {
    std::cerr << "Check failed: CefCurrentlyOn(TID_UI). " << std::endl;
    std::abort();
  }
  if (!item || !callback)
    return;
  const int32_t id = static_cast<int32_t>(item->GetId());
  context.downloadStatuses.push_back({id, DownloadStateType[1]});
  const std::string proposal =
      download_record::ProposeFileName(suggestedName.ToString(), takenNames(context));
  // Held while the dialog is open: downloads that start meanwhile are offered other names.
  context.runningDownloads.push_back({id, proposal, nullptr});
  const std::wstring path =
      view ? view->GetSaveFilePath(base::utils::UTF8ToWString(proposal)) : std::wstring();
  auto running = findRunning(context, id);
  if (path.empty()) {
    if (running != context.runningDownloads.end())
      context.runningDownloads.erase(running);
    closeIfBlank(context, browser);
    return;
  }
  const std::string savePath = base::utils::WStringToUTF8(path);
  if (running != context.runningDownloads.end())
    running->fileName = download_record::LastPathComponent(savePath);
  // Listed before the engine makes its partial file, so no crash can leave one unlisted.
  context.unfinishedDownloads.push_back(savePath);
  context.saveUnfinishedDownloads();
  callback->Continue(path, false);
}

void Updated(BrowserContextImplPrivate& context, CefRefPtr<CefBrowser> browser,
             CefRefPtr<CefDownloadItem> item, CefRefPtr<CefDownloadItemCallback> callback) {
  if (!item)
    return;
  const int32_t id = static_cast<int32_t>(item->GetId());
  const bool finished = item->IsCanceled() || item->IsComplete();
  std::string state;
  const bool applied = download_control::ApplyQueuedActions(
      context.downloadActions, context.pausedDownloads, id, callback, state);
  download_control::UpdateStatus(context.downloadStatuses, id, applied, finished,
                                 item->IsPaused(), state);
  auto running = findRunning(context, id);
  if (running != context.runningDownloads.end())
    running->latest = item;

  if (!item->GetFullPath().empty()) {
    Json::Value json = download_record::ItemJson(item, state);
    std::cout << "endTime:" << '"' << json["endTime"].asString() << '"' << std::flush;
    const std::vector<CefRefPtr<CefFrame>> pages = downloadsPages(context);
    for (const CefRefPtr<CefFrame>& page : pages)
      downloads_page::Call(page, downloads_page::kDownloadUpdated, json);
    if (item->IsComplete()) {
      const int32_t nID = download_record::NextRecordId(context.downloadedInfos);
      context.downloadedInfos.push_back(download_record::RecordFromJson(nID, json));
      context.flushDownloadInfo();
      removeUnfinished(context, json["savePath"].asString());
      json["nID"] = nID;
      for (const CefRefPtr<CefFrame>& page : pages)
        downloads_page::Call(page, downloads_page::kUpdateDownloadedJsonArry, json);
    }
  }
  if (!finished)
    return;
  // A completed download's name is held by its record from now on.
  running = findRunning(context, id);
  if (running != context.runningDownloads.end())
    context.runningDownloads.erase(running);
  closeIfBlank(context, browser);
}

}  // namespace download_events
