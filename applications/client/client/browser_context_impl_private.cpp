/*
 * Loads, saves and replays the download records and the list of unfinished downloads kept in the
 * browser context's state. loadDwonloadInfo takes the valid records. On a fault it either keeps a
 * damaged copy aside or marks the record file not replaceable, and flushDownloadInfo then never
 * writes it. confirmQuit counts only started downloads. syncDownloadInfo feeds a downloads page
 * its records, then the signal to build its list, then the running items.
 */
#include "applications/client/client/browser_context_impl_private.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include <json/value.h>

#include "applications/client/client/download_control.h"
#include "applications/client/client/downloads_page.h"
#include "applications/client/client/unfinished_downloads.h"
#include "base/atomic_file.h"
#include "platform/cef_browser.h"
#include "platform/cef_frame.h"

namespace {

std::string absolutePath(const std::string& path) {
  std::error_code unknown;
  // With an error code, absolute returns an empty path instead of throwing, so a failed lookup
  // only leaves the name blank in the log line.
  return std::filesystem::absolute(path, unknown).string();
}

}  // namespace

void BrowserContextImplPrivate::loadDwonloadInfo() {
  const std::string path = download_record::kRecordFile;
  // Runs before the read, so the read does not meet what an interrupted save left behind.
  base::files::RemoveInterruptedSaves(path);
  download_record::RecordFileContent content = download_record::ReadRecordFile(path);
  // The valid records are taken even from a faulty file; an empty fault means the read went well
  // and nothing is logged.
  downloadedInfos = std::move(content.records);
  if (content.fault.empty())
    return;
  const std::string name = absolutePath(path);
  const char* const leftAlone =
      ": it is left as it is, and this run's downloads are not recorded in it";
  // A file that cannot be read is never overwritten, because later saves replace the whole file
  // and would drop whatever it held.
  if (!content.readable) {
    recordFileReplaceable = false;
    std::cerr << "The download record " << name << " cannot be read (" << content.fault << ")"
              << leftAlone << std::endl;
    return;
  }
  // Kept aside before the first save replaces it with the valid records.
  std::string problem;
  const std::string copy = download_record::KeepDamagedCopy(path, content.bytes, &problem);
  // An empty path means no copy was made; the damaged bytes would then exist nowhere once the
  // first save replaced the file, so the file is left alone.
  if (copy.empty()) {
    recordFileReplaceable = false;
    std::cerr << "The download record " << name << " is damaged: " << content.fault
              << "; it cannot be kept aside (" << problem << ")" << leftAlone << std::endl;
    return;
  }
  std::cerr << "The download record " << name << " is damaged: " << content.fault
            << "; it is kept unchanged as " << absolutePath(copy) << ", and its "
            << downloadedInfos.size() << " valid records are kept" << std::endl;
}

void BrowserContextImplPrivate::flushDownloadInfo() {
  std::cout << "flushDownloadInfo" << std::endl;
  if (!recordFileReplaceable)
    return;
  // The records stay in memory, and every later change and the end of the program save them
  // all again.
  std::string problem;
  if (!download_record::SaveRecords(download_record::kRecordFile, downloadedInfos, &problem)) {
    std::cerr << "The download record " << absolutePath(download_record::kRecordFile)
              << " was not saved: " << problem
              << "; it is saved again at the next change and at exit" << std::endl;
  }
}

bool BrowserContextImplPrivate::confirmQuit(BrowserView& asking) {
  // A download whose save dialog is still open has not started.
  const auto started = std::count_if(runningDownloads.begin(), runningDownloads.end(),
                                     [](const RunningDownload& download) {
                                       // Example: three entries, one still with a null latest,
                                       // count 2, and the question names 2 downloads.
                                       return download.latest != nullptr;
                                     });
  return started == 0 || asking.ConfirmQuitWithDownloads(static_cast<int>(started));
}

void BrowserContextImplPrivate::removeUnfinishedDownloads() {
  const std::vector<std::string> removed =
      unfinished_downloads::RemoveLeftovers(unfinished_downloads::kListFile);
  // Nothing is logged when no leftover was removed.
  if (removed.empty())
    return;
  std::cerr << "Removed the partial files of " << removed.size()
            << " downloads an earlier run did not finish:";
  for (const std::string& path : removed)
    std::cerr << " " << path;
  std::cerr << std::endl;
}

void BrowserContextImplPrivate::saveUnfinishedDownloads() {
  std::string problem;
  // A failure is only logged; the in-memory list stays as it is.
  if (!unfinished_downloads::Save(unfinished_downloads::kListFile, unfinishedDownloads, &problem))
    std::cerr << "The list of unfinished downloads was not saved: " << problem << std::endl;
}

void BrowserContextImplPrivate::syncDownloadInfo(int browserId) {
  scoped_refptr<CefBrowser> browser = host->GetBrowser(browserId);
  // A browser the host does not know, or one without a main frame, gets nothing.
  scoped_refptr<CefFrame> frame = browser ? browser->GetMainFrame() : nullptr;
  if (!frame)
    return;
  for (const DownloadedInfo& record : downloadedInfos)
    downloads_page::Call(frame, downloads_page::kDownloadJsonInit,
                         download_record::RecordJson(record));
  // The list is built only after every record has been replayed; the running downloads are then
  // shown on top of it.
  downloads_page::CallInitList(frame);
  for (const RunningDownload& download : runningDownloads) {
    // A running download whose full path is still empty is skipped until the engine reports one.
    if (download.latest && !download.latest->GetFullPath().empty())
      downloads_page::Call(frame, downloads_page::kDownloadUpdated,
                           download_record::ItemJson(download.latest,
                                                     download_control::StatusText(
                                                         downloadStatuses, download.id)));
  }
}
