// Downloads from a real engine profile reach the delegate: asked for once, started only when
// continued, reported on every change, and controllable through the update's callback.
#include <gtest/gtest.h>

#include <sys/mount.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <functional>
#include <memory>
#include <vector>

#include "platform/browser_delegate.h"
#include "platform/cef_before_download_callback.h"
#include "platform/cef_download_item.h"
#include "platform/cef_download_item_callback.h"
#include "platform/qtwebengine/downloads/download_manager.h"
#include "tests/fakes/fake_browser.h"
#include "tests/support/local_http_server.h"
#include "tests/support/served_files.h"
#include "tests/support/test_environment.h"

namespace {

constexpr int kSize = 5 * 1024 * 1024;

QByteArray payload() {
  QByteArray bytes(kSize, Qt::Uninitialized);
  for (int i = 0; i < kSize; ++i)
    bytes[i] = static_cast<char>((i * 7 + i / 4096) % 251);
  return bytes;
}

struct Update {
  uint32_t id;
  bool complete;
  bool canceled;
  bool paused;
  cef_download_failure_t failure;
  int64_t received;
  int64_t total;
  int64_t startTime;
  int64_t endTime;
  std::string fullPath;
};

class DownloadDelegate : public vesk::BrowserDelegate {
 public:
  void OnBeforeDownload(CefRefPtr<CefBrowser> browser, CefRefPtr<CefDownloadItem> item,
                        const CefString& suggestedName,
                        CefRefPtr<CefBeforeDownloadCallback> callback) override {
    ++beforeCount;
    beforeBrowser = browser;
    suggested = suggestedName.ToString();
    pathBeforeStart = item->GetFullPath().ToString();
    if (onBefore)
      onBefore(callback);
  }

  void OnDownloadUpdated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefDownloadItem> item,
                         CefRefPtr<CefDownloadItemCallback> callback) override {
    updateBrowser = browser;
    // The engine's answer to a request made while handling an update comes after it.
    EXPECT_FALSE(insideUpdate) << "an update arrived inside the handling of another";
    updates.push_back({item->GetId(), item->IsComplete(), item->IsCanceled(), item->IsPaused(),
                       item->GetFailure(), item->GetReceivedBytes(), item->GetTotalBytes(),
                       item->GetStartTime().val, item->GetEndTime().val,
                       item->GetFullPath().ToString()});
    insideUpdate = true;
    if (onUpdate)
      onUpdate(item, callback);
    insideUpdate = false;
  }

  bool finished() const {
    return !updates.empty() && (updates.back().complete || updates.back().canceled ||
                                updates.back().failure != DOWNLOAD_FAILURE_NONE);
  }

  std::function<void(CefRefPtr<CefBeforeDownloadCallback>)> onBefore;
  std::function<void(CefRefPtr<CefDownloadItem>, CefRefPtr<CefDownloadItemCallback>)> onUpdate;
  bool insideUpdate = false;
  int beforeCount = 0;
  CefRefPtr<CefBrowser> beforeBrowser;
  CefRefPtr<CefBrowser> updateBrowser;
  std::string suggested;
  std::string pathBeforeStart = "unset";
  std::vector<Update> updates;
};

class DownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::LocalHttpServer::Response file = test::attachment("report.bin", payload());
    file.chunkSize = 256 * 1024;
    file.chunkDelayMs = 100;
    server.route("/report.bin", file);
    // The same transfer under another name, for a download the test lets run as a yardstick.
    file.headers = test::attachment("yardstick.bin", QByteArray()).headers;
    server.route("/yardstick.bin", file);
    // The server goes away after 1 MB.
    file.headers = test::attachment("dropped.bin", QByteArray()).headers;
    file.dropAfterBytes = 1024 * 1024;
    server.route("/dropped.bin", file);
    ASSERT_TRUE(server.start());
    profile = std::make_unique<QWebEngineProfile>();
    page = new QWebEnginePage(profile.get());
    yardstickPage = new QWebEnginePage(profile.get());
    browser = new fakes::FakeBrowser(7, 70, "");
    manager = std::make_unique<vesk::DownloadManager>(
        profile.get(), &delegate, [this](QWebEnginePage* from) -> CefRefPtr<CefBrowser> {
          return from == page || from == yardstickPage ? browser.get() : nullptr;
        });
    // Tests of one process share the working directory: each gets a folder of its own.
    folder = QDir::current().filePath(
        QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    QDir().mkpath(folder);
    target = QDir(folder).filePath("report.bin");
    yardstickTarget = folder + "-yardstick.bin";
  }

  void TearDown() override {
    if (!mounted.isEmpty())
      ::umount2(mounted.toLocal8Bit().constData(), MNT_DETACH);
    manager.reset();
    delete page;
    delete yardstickPage;
    profile.reset();
  }

  void start() { page->load(server.url("/report.bin")); }

  // Continues the download of report.bin to `path` and the yardstick's to its own file.
  void continueTo(const QString& path) {
    delegate.onBefore = [this, path](CefRefPtr<CefBeforeDownloadCallback> callback) {
      callback->Continue(CefString((isYardstick() ? yardstickTarget : path).toStdString()), false);
    };
  }

  // A small file system of `options` at `path` (as root); false where mounting is not allowed.
  bool mountSmallFolder(const QString& path, const char* options) {
    QDir().mkpath(path);
    if (::mount("tmpfs", path.toLocal8Bit().constData(), "tmpfs", 0, options) != 0)
      return false;
    mounted = path;
    return true;
  }

  bool isYardstick() const { return delegate.suggested == "yardstick.bin"; }

  // Downloads the yardstick, the same transfer as report.bin, from start to end: whatever
  // report.bin would have done by itself since it started, it has done by then.
  bool runYardstick() {
    yardstickPage->load(server.url("/yardstick.bin"));
    return QTest::qWaitFor([&] {
      for (const Update& update : delegate.updates)
        if (update.fullPath == yardstickTarget.toStdString() && update.complete) return true;
      return false;
    }, 60000);
  }

  // The updates of report.bin's download.
  std::vector<Update> reportUpdates() const {
    std::vector<Update> own;
    for (const Update& update : delegate.updates)
      if (update.fullPath != yardstickTarget.toStdString()) own.push_back(update);
    return own;
  }

  test::LocalHttpServer server;
  std::unique_ptr<QWebEngineProfile> profile;
  QWebEnginePage* page = nullptr;
  QWebEnginePage* yardstickPage = nullptr;
  CefRefPtr<fakes::FakeBrowser> browser;
  DownloadDelegate delegate;
  std::unique_ptr<vesk::DownloadManager> manager;
  QString folder;
  QString target;
  QString yardstickTarget;
  QString mounted;
};

TEST_F(DownloadTest, ContinuedDownloadWritesExactBytesAndReportsGrowthToCompletion) {
  continueTo(target);
  start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.finished(); }, 60000));

  EXPECT_EQ(delegate.beforeCount, 1);
  EXPECT_EQ(delegate.suggested, "report.bin");
  EXPECT_EQ(delegate.pathBeforeStart, "");
  EXPECT_EQ(delegate.beforeBrowser.get(), browser.get());
  EXPECT_EQ(delegate.updateBrowser.get(), browser.get());

  const Update& last = delegate.updates.back();
  EXPECT_TRUE(last.complete);
  EXPECT_FALSE(last.canceled);
  EXPECT_EQ(last.received, kSize);
  EXPECT_EQ(last.total, kSize);
  EXPECT_EQ(last.fullPath, target.toStdString());
  EXPECT_GE(last.endTime, last.startTime);

  int64_t previous = -1;
  int midway = 0;
  for (const Update& update : delegate.updates) {
    EXPECT_EQ(update.id, last.id);
    EXPECT_GE(update.received, previous);
    EXPECT_GT(update.startTime, 0);
    // Microseconds since 1601: any date after 2020 is above this.
    EXPECT_GT(update.startTime, 13220000000000000LL);
    if (!update.complete) {
      EXPECT_EQ(update.endTime, 0);
    }
    if (update.received > 0 && update.received < kSize)
      ++midway;
    previous = update.received;
  }
  EXPECT_GT(midway, 0) << "no update while the transfer was under way";

  QFile saved(target);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(saved.readAll() == payload());
}

TEST_F(DownloadTest, PausedDownloadDoesNotFinishUntilResumed) {
  continueTo(target);
  CefRefPtr<CefDownloadItemCallback> control;
  delegate.onUpdate = [&](CefRefPtr<CefDownloadItem> item,
                          CefRefPtr<CefDownloadItemCallback> callback) {
    if (!control && item->GetReceivedBytes() > 0 && !item->IsComplete()) {
      control = callback;
      callback->Pause();
    }
  };
  start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return control.get() != nullptr; }, 60000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.updates.back().paused; }, 60000))
      << "the pause was never reported";
  // The same transfer started after the pause runs to its end, the paused one does not.
  ASSERT_TRUE(runYardstick());
  ASSERT_FALSE(reportUpdates().back().complete) << "the paused download went on";
  EXPECT_LT(reportUpdates().back().received, kSize);
  EXPECT_TRUE(reportUpdates().back().paused);

  const size_t beforeResume = reportUpdates().size();
  control->Resume();
  ASSERT_TRUE(QTest::qWaitFor([&] { return reportUpdates().size() > beforeResume; }, 60000));
  EXPECT_FALSE(reportUpdates()[beforeResume].paused);
  ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.finished(); }, 60000));
  EXPECT_TRUE(reportUpdates().back().complete);
  QFile saved(target);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(saved.readAll() == payload());
}

// The program proposes the name itself from what the server suggested; the engine's own
// proposal is already made unique against its download folder.
TEST_F(DownloadTest, SuggestedNameIsTheServersEvenWithThatFileInTheDownloadFolder) {
  profile->setDownloadPath(folder);
  QFile existing(target);
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.close();
  start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.beforeCount == 1; }, 60000));
  EXPECT_EQ(delegate.suggested, "report.bin");
}

TEST_F(DownloadTest, CancelledDownloadEndsCancelledWithoutTheFile) {
  continueTo(target);
  delegate.onUpdate = [](CefRefPtr<CefDownloadItem> item,
                         CefRefPtr<CefDownloadItemCallback> callback) {
    if (item->GetReceivedBytes() > 0 && !item->IsComplete())
      callback->Cancel();
  };
  start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.finished(); }, 60000));
  const Update& last = delegate.updates.back();
  EXPECT_TRUE(last.canceled);
  EXPECT_FALSE(last.complete);
  EXPECT_GT(last.endTime, 0);
  // The engine removes the partial file after reporting the cancellation.
  EXPECT_TRUE(QTest::qWaitFor([&] { return QDir(folder).isEmpty(); }, 10000));
}

TEST_F(DownloadTest, DownloadNotContinuedWritesNothing) {
  delegate.onBefore = [](CefRefPtr<CefBeforeDownloadCallback>) {};
  start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.beforeCount == 1; }, 60000));
  // A transfer started later runs to its end meanwhile; the one not continued never starts.
  continueTo(target);
  ASSERT_TRUE(runYardstick());
  EXPECT_TRUE(reportUpdates().empty());
  EXPECT_TRUE(QDir(folder).isEmpty());
}

TEST_F(DownloadTest, CallbackKeptAndContinuedLaterStillStartsTheDownload) {
  CefRefPtr<CefBeforeDownloadCallback> kept;
  delegate.onBefore = [&](CefRefPtr<CefBeforeDownloadCallback> callback) {
    kept = callback;
    QTimer::singleShot(200, [&] {
      kept->Continue(CefString(target.toStdString()), false);
      kept = nullptr;
    });
  };
  start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.finished(); }, 60000));
  EXPECT_TRUE(delegate.updates.back().complete);
  EXPECT_EQ(QFileInfo(target).size(), kSize);
}

// A connection that breaks is retried by the engine as new requests of the same download; the
// program is asked once, and the download ends failed on the network without a partial file.
TEST_F(DownloadTest, DroppedConnectionIsAskedForOnceAndFailsOnTheNetwork) {
  continueTo(target);
  page->load(server.url("/dropped.bin"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.finished(); }, 90000));
  EXPECT_EQ(delegate.beforeCount, 1);
  EXPECT_EQ(delegate.updates.back().failure, DOWNLOAD_FAILURE_NETWORK);
  EXPECT_FALSE(delegate.updates.back().canceled);
  EXPECT_EQ(delegate.updates.back().fullPath, target.toStdString());
  EXPECT_TRUE(QTest::qWaitFor([&] { return QDir(folder).isEmpty(); }, 10000))
      << QDir(folder).entryList(QDir::Files | QDir::Hidden).join(',').toStdString();
}

// Every broken connection leaves the engine with one object per restart; a profile that ends
// after a few such downloads must end cleanly (it did not, now and then, as the program quits).
TEST_F(DownloadTest, ProfileEndsCleanlyAfterDroppedDownloads) {
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    delegate.updates.clear();
    continueTo(target + QString::number(round));
    page->load(server.url("/dropped.bin"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.finished(); }, 90000));
    EXPECT_EQ(delegate.updates.back().failure, DOWNLOAD_FAILURE_NETWORK);
  }
  manager.reset();
  delete page;
  page = nullptr;
  delete yardstickPage;
  yardstickPage = nullptr;
  profile.reset();
}

// A download folder that fills up or cannot be written ends the download failed with that
// reason.
TEST_F(DownloadTest, FullOrReadOnlyFolderFailsWithItsReason) {
  const struct {
    const char* options;
    cef_download_failure_t failure;
  } cases[] = {
      {"size=1m", DOWNLOAD_FAILURE_DISK_FULL},
      {"ro,size=1m", DOWNLOAD_FAILURE_NO_PERMISSION},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    const QString small = QDir(folder).filePath("small");
    if (!mountSmallFolder(small, c.options))
      GTEST_SKIP() << "mounting a file system is not allowed here";
    delegate.updates.clear();
    continueTo(QDir(small).filePath("report.bin"));
    start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.finished(); }, 60000));
    EXPECT_EQ(delegate.updates.back().failure, c.failure);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QDir(small).isEmpty(); }, 10000))
        << QDir(small).entryList(QDir::Files | QDir::Hidden).join(',').toStdString();
    ASSERT_EQ(::umount2(small.toLocal8Bit().constData(), MNT_DETACH), 0);
    mounted.clear();
  }
}

TEST_F(DownloadTest, UnwritableTargetReportsCancelled) {
  test::expectQtWarning("Creating download path failed");
  QFile blocker(QDir(folder).filePath("blocker"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // A regular file where the folder should be: no user, not even root, can write there.
  continueTo(QDir(folder).filePath("blocker/sub/report.bin"));
  start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.finished(); }, 60000));
  EXPECT_TRUE(delegate.updates.back().canceled);
  EXPECT_FALSE(delegate.updates.back().complete);
}

}  // namespace
