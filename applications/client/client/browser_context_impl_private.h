#ifndef APPLICATIONS_CLIENT_CLIENT_BROWSER_CONTEXT_IMPL_PRIVATE_H_
#define APPLICATIONS_CLIENT_CLIENT_BROWSER_CONTEXT_IMPL_PRIVATE_H_

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "applications/client/client/download_action.h"
#include "applications/client/client/download_record.h"
#include "applications/client/client/download_status.h"
#include "applications/client/client/paused_download.h"
#include "applications/client/client/renderer_bundle.h"
#include "applications/client/client/running_download.h"
#include "applications/client/panora/browser_view.h"
#include "platform/quv_browser_host.h"

class BrowserContext;

// The state of the browser context.
struct BrowserContextImplPrivate {
  // Makes windows: the window library's CreateBrowserView, or a test's own.
  std::function<BrowserView*(BrowserContext*)> createView;
  std::unique_ptr<vesk::QuvBrowserHost> host;
  // By the native window of the engine browser, which stays the same when the page changes window.
  std::unordered_map<unsigned long, std::unique_ptr<RendererBundle>> renderers;
  // By the X11 id of the window's top-level window. An entry may be briefly empty while CloseView
  // destroys its window.
  std::unordered_map<unsigned long, std::unique_ptr<BrowserView>> views;
  // The window CloseView is destroying: out of the registry, so calls its destructor makes back
  // into the context never meet a half-destroyed window.
  std::unique_ptr<BrowserView> closingView;

  // Requests of the downloads pages, waiting for the next update of their download.
  std::vector<DownloadAction> downloadActions;
  std::vector<DownloadStatus> downloadStatuses;
  // Completed downloads: those of downloaded.dat, then those of this run.
  std::vector<DownloadedInfo> downloadedInfos;
  std::vector<PausedDownload> pausedDownloads;
  // Downloads offered a name and not yet ended, in the order they were offered one.
  std::vector<RunningDownload> runningDownloads;
  // Set once the user agreed to quit: windows then close without asking.
  bool quitting = false;
  // The save paths of the downloads of this run that were started and have not completed.
  std::vector<std::string> unfinishedDownloads;

  // False when downloaded.dat could not be read or, damaged, not be kept aside: it is then never
  // replaced.
  bool recordFileReplaceable = true;

  // Reads the records of downloaded.dat in the working directory, keeping a damaged file aside.
  void loadDwonloadInfo();
  // Writes every record to downloaded.dat, replacing the file as a whole. Called on every change
  // of the records, not only at exit, so a crash loses nothing already completed.
  void flushDownloadInfo();
  // True when no download is running or paused, else what `asking` answers the user's question.
  bool confirmQuit(BrowserView& asking);
  // Removes the partial files of the downloads an earlier run left unfinished.
  void removeUnfinishedDownloads();
  // Writes the list of unfinished downloads beside the record; a failure is logged.
  void saveUnfinishedDownloads();
  // Replays the download records into the downloads page of the browser, then lets the page
  // build its list, then shows it the downloads still running (a paused one as paused). Nothing
  // happens for a browser the host does not know.
  void syncDownloadInfo(int browserId);
};

#endif  // APPLICATIONS_CLIENT_CLIENT_BROWSER_CONTEXT_IMPL_PRIVATE_H_
