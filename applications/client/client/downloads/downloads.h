#ifndef APPLICATIONS_CLIENT_CLIENT_DOWNLOADS_DOWNLOADS_H_
#define APPLICATIONS_CLIENT_CLIENT_DOWNLOADS_DOWNLOADS_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "applications/client/client/downloads/download_record_store.h"
#include "applications/client/client/downloads/download_requests.h"
#include "applications/client/client/downloads/running_download.h"
#include "platform/cef_before_download_callback.h"
#include "platform/cef_browser.h"
#include "platform/cef_download_item.h"
#include "platform/cef_download_item_callback.h"
#include "platform/cef_frame.h"
#include "platform/cef_ref_ptr.h"
#include "platform/cef_string.h"

class BrowserView;

// The program's downloads, from the save question to the record: the names they are offered,
// the downloads pages' requests, what the pages are shown, the record of completed downloads and
// the list of unfinished ones that the next start cleans up after.
class Downloads {
 public:
  // What the downloads need of the pages.
  struct Pages {
    // The main frames of the pages that show the downloads page.
    std::function<std::vector<CefRefPtr<CefFrame>>()> downloadsPages;
    // Closes the page.
    std::function<void(int browserId)> closePage;
  };

  explicit Downloads(Pages pages);

  // At start, with the profile held: reads the record, then removes the partial files of the
  // downloads an earlier run left unfinished, and the engine's early files of those whose save
  // question it left open.
  void Start();

  // A download is about to start: proposes a name that does not clash with earlier downloads and
  // asks `view` (the window of the page that started it, or null) where to save it. Without a
  // path the download is dropped, and a blank page opened only for it is closed.
  void BeforeDownload(BrowserView* view, CefRefPtr<CefBrowser> browser,
                      CefRefPtr<CefDownloadItem> item, const CefString& suggestedName,
                      CefRefPtr<CefBeforeDownloadCallback> callback);

  // A download changed: applies the downloads pages' queued requests, reports the download to
  // every open downloads page and records it once complete.
  void Updated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefDownloadItem> item,
               CefRefPtr<CefDownloadItemCallback> callback);

  // A downloads page's request (DownloadRequests::Action) for download `id`.
  void Request(int32_t id, int32_t action);

  // A downloads page forgets record `nID`; the downloaded file stays on disk.
  void ForgetRecord(int32_t nID);

  // Replays the records into the downloads page in `frame`, then lets the page build its list,
  // then shows it the downloads of this run that failed and those still running (a paused one as
  // paused), and, when the record could not be saved, why. An unsaved record is saved again
  // first.
  void ShowTo(CefRefPtr<CefFrame> frame);

  // The downloads that started and have not ended; one whose save dialog is open has not started.
  int StartedCount() const;

  // Saves the record, as at exit.
  void SaveRecords() { records_.Save(); }

  DownloadRecordStore& records() { return records_; }

 private:
  // Says in one line which partial files of `which` downloads the start removed.
  static void reportRemoved(const char* which, const std::vector<std::string>& removed);
  std::vector<RunningDownload>::iterator findRunning(int32_t id);
  // The names a new download must not be offered: those of the records, then those of the
  // downloads still running (their files may not be on the disk yet, so the save dialog would
  // not ask before overwriting them).
  std::vector<std::string> takenNames() const;
  void closeIfBlank(CefRefPtr<CefBrowser> browser);
  // Tells the pages whether the last save of the record succeeded, and why not.
  void showRecordSaved(const std::vector<CefRefPtr<CefFrame>>& pages) const;
  // After a save: tells every open downloads page when that changed what they were told.
  void showRecordSaveChange();
  // A completed download leaves the list of unfinished ones.
  void removeUnfinished(const std::string& savePath);
  // Writes the list of unfinished downloads beside the record; a failure is logged.
  void saveUnfinished();

  Pages pages_;
  DownloadRecordStore records_;
  DownloadRequests requests_;
  // Downloads offered a name and not yet ended, in the order they were offered one.
  std::vector<RunningDownload> running_;
  // The last updates of the downloads of this run that failed, which a downloads page opened
  // later still shows.
  std::vector<CefRefPtr<CefDownloadItem>> failed_;
  // The save paths of the downloads of this run that were started and have not completed.
  std::vector<std::string> unfinished_;
  // Why the record could not be saved, as the open downloads pages were last told; empty: saved.
  std::string shownUnsavedReason_;
};

#endif  // APPLICATIONS_CLIENT_CLIENT_DOWNLOADS_DOWNLOADS_H_
