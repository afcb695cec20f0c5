#include "applications/client/client/browser_context_impl_private.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include <json/value.h>

#include "applications/client/client/download_control.h"
#include "applications/client/client/downloads_page.h"
#include "platform/cef_browser.h"
#include "platform/cef_frame.h"

void BrowserContextImplPrivate::loadDwonloadInfo() {
  download_record::RemoveLeftoverTemporaries(download_record::kRecordFile);
  downloadedInfos = download_record::LoadRecords(download_record::kRecordFile);
}

void BrowserContextImplPrivate::flushDownloadInfo() {
  std::cout << "flushDownloadInfo" << std::endl;
  // The records stay in memory, and every later change and the end of the program save them
  // all again.
  std::string problem;
  if (!download_record::SaveRecords(download_record::kRecordFile, downloadedInfos, &problem)) {
    std::error_code unknown;
    std::cerr << "The download record "
              << std::filesystem::absolute(download_record::kRecordFile, unknown).string()
              << " was not saved: " << problem
              << "; it is saved again at the next change and at exit" << std::endl;
  }
}

void BrowserContextImplPrivate::syncDownloadInfo(int browserId) {
  scoped_refptr<CefBrowser> browser = host->GetBrowser(browserId);
  scoped_refptr<CefFrame> frame = browser ? browser->GetMainFrame() : nullptr;
  if (!frame)
    return;
  for (const DownloadedInfo& record : downloadedInfos)
    downloads_page::Call(frame, downloads_page::kDownloadJsonInit,
                         download_record::RecordJson(record));
  downloads_page::CallInitList(frame);
  for (const RunningDownload& download : runningDownloads) {
    if (download.latest && !download.latest->GetFullPath().empty())
      downloads_page::Call(frame, downloads_page::kDownloadUpdated,
                           download_record::ItemJson(download.latest,
                                                     download_control::StatusText(
                                                         downloadStatuses, download.id)));
  }
}
