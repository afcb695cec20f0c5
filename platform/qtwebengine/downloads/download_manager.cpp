/*
 * Connects the profile's download requests to the delegate and reports each download until it
 * ends. A new request first checks whether it restarts a known download by id. Otherwise the
 * manager waits for the delegate's OnBeforeDownload, applies the chosen path, then tracks and
 * accepts the item. Tracked items queue a report on each progress, pause or state signal; the
 * report sends a snapshot to OnDownloadUpdated and, once the download finishes, drops its entry
 * and deletes the item along with any items it replaced.
 */
#include "platform/qtwebengine/downloads/download_manager.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QWebEngineDownloadItem>
#include <QWebEngineProfile>

#include <algorithm>
#include <memory>

#include "platform/browser_delegate.h"
#include "platform/cef_browser.h"
#include "platform/qtwebengine/downloads/before_download_callback_impl.h"
#include "platform/qtwebengine/downloads/download_item_callback_impl.h"
#include "platform/qtwebengine/downloads/download_item_impl.h"
#include "platform/qtwebengine/engine/qt_text.h"

namespace vesk {

namespace {

// Seconds from 1601-01-01 to 1970-01-01.
constexpr int64_t kEpochDeltaSeconds = 11644473600LL;

// No path is reported while the download is still only requested.
CefString fullPathOf(QWebEngineDownloadItem* item) {
  if (item->state() == QWebEngineDownloadItem::DownloadRequested)
    return CefString();
  return toCefString(QDir(item->downloadDirectory()).filePath(item->downloadFileName()));
}

// Maps the engine's interrupt reason to the delegate's failure kinds. Every unlisted reason
// becomes OTHER, and any state other than interrupted has no failure.
cef_download_failure_t failureOf(QWebEngineDownloadItem* item) {
  if (item->state() != QWebEngineDownloadItem::DownloadInterrupted)
    return DOWNLOAD_FAILURE_NONE;
  // Cast to int so that a reason value outside the named enumeration can be a case label.
  switch (static_cast<int>(item->interruptReason())) {
    case QWebEngineDownloadItem::FileNoSpace:
      return DOWNLOAD_FAILURE_DISK_FULL;
    case QWebEngineDownloadItem::FileAccessDenied:
      return DOWNLOAD_FAILURE_NO_PERMISSION;
    case QWebEngineDownloadItem::NetworkFailed:
    case QWebEngineDownloadItem::NetworkTimeout:
    case QWebEngineDownloadItem::NetworkDisconnected:
    case QWebEngineDownloadItem::NetworkServerDown:
    // The engine's "content length mismatch", which the enumeration does not name: the
    // connection closed before the promised length came.
    case 38:
      return DOWNLOAD_FAILURE_NETWORK;
    case QWebEngineDownloadItem::NetworkInvalidRequest:
    case QWebEngineDownloadItem::ServerFailed:
    case QWebEngineDownloadItem::ServerBadContent:
    case QWebEngineDownloadItem::ServerUnauthorized:
    case QWebEngineDownloadItem::ServerCertProblem:
    case QWebEngineDownloadItem::ServerForbidden:
    case QWebEngineDownloadItem::ServerUnreachable:
      return DOWNLOAD_FAILURE_SERVER;
    default:
      return DOWNLOAD_FAILURE_OTHER;
  }
}

}  // namespace

DownloadManager::DownloadManager(QWebEngineProfile* profile, BrowserDelegate* delegate,
                                 BrowserOf browserOf, QObject* parent)
    : QObject(parent), delegate_(delegate), browserOf_(std::move(browserOf)) {
  connect(profile, &QWebEngineProfile::downloadRequested, this, &DownloadManager::onRequested);
}

DownloadManager::~DownloadManager() = default;

// Milliseconds since 1970 are shifted to 1601 and scaled to microseconds: the Unix epoch itself
// gives (0 + 11644473600 * 1000) * 1000 = 11644473600000000.
CefBaseTime DownloadManager::toBaseTime(const QDateTime& time) {
  CefBaseTime result;
  result.val = (time.toMSecsSinceEpoch() + kEpochDeltaSeconds * 1000) * 1000;
  return result;
}

void DownloadManager::onRequested(QWebEngineDownloadItem* item) {
  // Before the page is asked for: the page that started it may be gone by now.
  if (continueRestarted(item))
    return;
  // Without a browser for the item's page, or without a delegate, there is no one to ask, so the
  // download is cancelled.
  CefRefPtr<CefBrowser> browser = browserOf_ ? browserOf_(item->page()) : nullptr;
  if (!browser || !delegate_) {
    item->cancel();
    return;
  }
  // The entry exists while the delegate is waited for, so continueRestarted can match a later
  // request with the same id.
  Download& download = downloads_[item];
  download.id = item->id();
  download.browser = browser;
  download.startTime = toBaseTime(QDateTime::currentDateTimeUtc());

  auto answer = std::make_shared<PendingAnswer<BeforeDownloadCallbackImpl::Answer>>();
  {
    DownloadItemImpl::State state;
    state.id = item->id();
    state.inProgress = true;
    state.totalBytes = item->totalBytes();
    state.receivedBytes = item->receivedBytes();
    state.startTime = download.startTime;
    state.url = toCefString(item->url().toString());
    state.suggestedFileName = toCefString(item->suggestedFileName());
    CefRefPtr<CefBeforeDownloadCallback> callback = new BeforeDownloadCallbackImpl(answer);
    delegate_->OnBeforeDownload(browser, new DownloadItemImpl(state), state.suggestedFileName,
                                callback);
  }
  // The engine decides about a download inside this signal, so a program that keeps the
  // callback to answer later is waited for here.
  const auto& given = answer->wait();
  // No answer, because the callback was dropped unanswered, removes the entry and cancels the
  // download.
  if (!given) {
    downloads_.erase(item);
    item->cancel();
    return;
  }
  // An empty path keeps the engine's directory and suggested name. A path such as /tmp/a.zip sets
  // the directory to /tmp and the file name to a.zip.
  if (!given->path.empty()) {
    const QFileInfo target(toQString(given->path));
    item->setDownloadDirectory(target.absolutePath());
    item->setDownloadFileName(target.fileName());
  }
  track(item);
  item->accept();
}

// A request whose id matches an entry of another item continues that download. It takes the
// earlier item's path and entry, keeping its browser and start time. The earlier item is
// disconnected, removed from the table and kept in superseded_, and the new item is accepted
// without asking the delegate again.
bool DownloadManager::continueRestarted(QWebEngineDownloadItem* item) {
  const auto earlier = std::find_if(downloads_.begin(), downloads_.end(), [item](const auto& entry) {
    return entry.first != item && entry.second.id == item->id();
  });
  if (earlier == downloads_.end())
    return false;
  QWebEngineDownloadItem* previous = earlier->first;
  item->setDownloadDirectory(previous->downloadDirectory());
  item->setDownloadFileName(previous->downloadFileName());
  downloads_[item] = earlier->second;
  // The earlier request's object hears no more of the engine.
  disconnect(previous, nullptr, this, nullptr);
  downloads_.erase(previous);
  // Kept rather than deleted now; letGo deletes it once the download with this id finishes.
  superseded_.emplace(item->id(), previous);
  track(item);
  item->accept();
  return true;
}

void DownloadManager::track(QWebEngineDownloadItem* item) {
  // The engine signals a pause, resume or cancel inside the call that asked for it, which the
  // program makes while handling an update: the change is reported once that call is done.
  const auto reportLater = [this, item] {
    // Queued with the item as context, so the report is dropped if the item is gone first.
    QMetaObject::invokeMethod(item, [this, item] { report(item); }, Qt::QueuedConnection);
  };
  connect(item, &QWebEngineDownloadItem::downloadProgress, this, reportLater);
  connect(item, &QWebEngineDownloadItem::isPausedChanged, this, reportLater);
  connect(item, &QWebEngineDownloadItem::stateChanged, this, reportLater);
  // Removes the entry if the item is destroyed before a finished report has done so.
  connect(item, &QObject::destroyed, this, [this, item] { downloads_.erase(item); });
}

void DownloadManager::report(QWebEngineDownloadItem* item) {
  auto found = downloads_.find(item);
  // Queued reports that arrive after the entry was erased, because the download finished or was
  // superseded, are ignored.
  if (found == downloads_.end())
    return;
  Download& download = found->second;
  const QWebEngineDownloadItem::DownloadState engineState = item->state();
  const bool finished = engineState == QWebEngineDownloadItem::DownloadCompleted ||
                        engineState == QWebEngineDownloadItem::DownloadCancelled ||
                        engineState == QWebEngineDownloadItem::DownloadInterrupted;
  // The end time is stamped once, by the first finished report.
  if (finished && download.endTime.val == 0)
    download.endTime = toBaseTime(QDateTime::currentDateTimeUtc());

  DownloadItemImpl::State state;
  state.id = item->id();
  state.inProgress = engineState == QWebEngineDownloadItem::DownloadInProgress;
  state.complete = engineState == QWebEngineDownloadItem::DownloadCompleted;
  state.canceled = engineState == QWebEngineDownloadItem::DownloadCancelled;
  state.failure = failureOf(item);
  state.totalBytes = item->totalBytes();
  state.receivedBytes = item->receivedBytes();
  state.startTime = download.startTime;
  state.endTime = download.endTime;
  state.fullPath = fullPathOf(item);
  state.url = toCefString(item->url().toString());
  state.suggestedFileName = toCefString(item->suggestedFileName());
  state.paused = item->isPaused();

  CefRefPtr<CefBrowser> browser = download.browser;
  // Erased before the delegate is called, so reports caused by anything the delegate does find no
  // entry.
  if (finished)
    downloads_.erase(found);
  delegate_->OnDownloadUpdated(browser, new DownloadItemImpl(state),
                               new DownloadItemCallbackImpl(item));
  // Reported, and out of the table: the cancel that removes the partial file goes unreported.
  if (state.failure != DOWNLOAD_FAILURE_NONE)
    item->cancel();
  if (finished)
    letGo(item);
}

void DownloadManager::letGo(QWebEngineDownloadItem* item) {
  // Deletes every earlier item this download replaced, then the item itself, through deleteLater,
  // because report runs in a call queued on the item.
  const auto [first, last] = superseded_.equal_range(item->id());
  for (auto earlier = first; earlier != last; ++earlier)
    if (earlier->second)
      earlier->second->deleteLater();
  superseded_.erase(first, last);
  item->deleteLater();
}

}  // namespace vesk
