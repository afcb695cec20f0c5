#ifndef PLATFORM_QTWEBENGINE_DOWNLOADS_DOWNLOAD_MANAGER_H_
#define PLATFORM_QTWEBENGINE_DOWNLOADS_DOWNLOAD_MANAGER_H_

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>

#include "platform/cef_base_time.h"
#include "platform/cef_ref_ptr.h"

class CefBrowser;
class QDateTime;
class QWebEngineDownloadItem;
class QWebEnginePage;
class QWebEngineProfile;

namespace vesk {

class BrowserDelegate;

// Carries the profile's downloads to the delegate: OnBeforeDownload once per download (it
// starts only when the program continues it with a path), then OnDownloadUpdated on every
// change, the last one reporting it complete, cancelled or failed (with the failure's kind).
// The engine restarts a download whose connection broke a few times by itself, each time as a
// new request of the same download: that one goes on to the path already chosen, unasked. A
// failed download is not kept for resuming: the engine drops it and its partial file.
class DownloadManager : public QObject {
  Q_OBJECT

 public:
  // `browserOf` names the page a download came from, or null when it is not one of ours.
  using BrowserOf = std::function<CefRefPtr<CefBrowser>(QWebEnginePage*)>;

  DownloadManager(QWebEngineProfile* profile, BrowserDelegate* delegate, BrowserOf browserOf,
                  QObject* parent = nullptr);
  ~DownloadManager() override;

  // The engine's time value: microseconds since 1601-01-01 00:00:00 UTC.
  static CefBaseTime toBaseTime(const QDateTime& time);

 private:
  struct Download {
    quint32 id = 0;
    CefRefPtr<CefBrowser> browser;
    CefBaseTime startTime;
    CefBaseTime endTime;
  };

  void onRequested(QWebEngineDownloadItem* item);
  // A new request of a download already under way, whose entry it takes over; false for a new
  // download.
  bool continueRestarted(QWebEngineDownloadItem* item);
  void track(QWebEngineDownloadItem* item);
  void report(QWebEngineDownloadItem* item);
  // A finished download's objects, its earlier requests' too, are deleted once it has been
  // reported: left to the profile's own end, they bring the engine down there.
  void letGo(QWebEngineDownloadItem* item);

  BrowserDelegate* delegate_;
  BrowserOf browserOf_;
  std::map<QWebEngineDownloadItem*, Download> downloads_;
  // The objects of requests a restart took over, by download; deleting one while its download
  // runs would end the download.
  std::multimap<quint32, QPointer<QWebEngineDownloadItem>> superseded_;
};

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_DOWNLOADS_DOWNLOAD_MANAGER_H_
