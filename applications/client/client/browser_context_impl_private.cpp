#include "applications/client/client/browser_context_impl_private.h"

#include <iostream>

#include <json/value.h>

#include "applications/client/client/download_control.h"
#include "applications/client/client/downloads_page.h"
#include "platform/cef_browser.h"
#include "platform/cef_frame.h"

void BrowserContextImplPrivate::loadDwonloadInfo() {
  downloadedInfos = download_record::LoadRecords(download_record::kRecordFile);
}

void BrowserContextImplPrivate::flushDownloadInfo() {
  std::cout << "flushDownloadInfo" << std::endl;
  download_record::SaveRecords(download_record::kRecordFile, downloadedInfos);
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
