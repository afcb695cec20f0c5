// The downloads page and the download record of the real program on its own desktop: the page
// lists the records of earlier runs however it is opened, a paused download stays paused on a
// page opened again, downloaded.dat survives the program being killed, and a second start with
// the same profile takes nothing from the running program.
#include <QJsonValue>
#include <QProcess>

#include <sys/mount.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "applications/client/client/downloads/download_record.h"
#include "tests/e2e/client_fixture.h"
#include "tests/support/served_files.h"

namespace {

using test::waitUntil;

constexpr char kDownloadsPage[] = "settings/downloads";
// The names the page lists, newest first.
constexpr char kListedNames[] =
    "Array.from(document.querySelectorAll('#download_list .name'))"
    ".map(function (e) { return e.textContent; }).join(',')";

// A served file in chunks of 64 KiB, `chunkDelayMs` apart.
test::LocalHttpServer::Response attachment(const char* name, const QByteArray& body,
                                           int chunkDelayMs) {
  test::LocalHttpServer::Response file = test::attachment(name, body);
  file.chunkSize = 64 * 1024;
  file.chunkDelayMs = chunkDelayMs;
  return file;
}

class DownloadsEndToEnd : public test::ClientFixture {
 protected:
  void SetUp() override {
    server_.route("/", test::page("Portal Start", "#2a7ae2"));
    server_.route("/home", test::page("Home Page", "#e2a72a"));
    server_.route("/small.bin",
                  attachment("small.bin", test::patternedBytes(100 * 1024, 3), 0));
    server_.route("/other.bin",
                  attachment("other.bin", test::patternedBytes(60 * 1024, 7), 0));
    // About a minute at this pace: still running whenever the test looks.
    server_.route("/large.bin",
                  attachment("large.bin", test::patternedBytes(32 * 1024 * 1024, 5), 120));
    // The server goes away after 1 MB of 4 MB.
    test::LocalHttpServer::Response dropped =
        attachment("dropped.bin", test::patternedBytes(4 * 1024 * 1024, 7), 20);
    dropped.dropAfterBytes = 1024 * 1024;
    server_.route("/dropped.bin", dropped);
    // The tests of this process share one HOME: each starts from an empty one.
    for (const QFileInfo& entry : QDir(test::homeDir()).entryInfoList(
             QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
      if (entry.isDir())
        QDir(entry.absoluteFilePath()).removeRecursively();
      else
        QFile::remove(entry.absoluteFilePath());
    }
    ClientFixture::SetUp();
    // Windows come and go while the test reads their properties (the save dialogs).
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    ASSERT_TRUE(QDir().mkpath(home_ + "/Downloads"));
    inspectPages();
  }

  void recordEarlierRuns() {
    std::vector<DownloadedInfo> records;
    for (const char* name : {"alpha.txt", "beta.pdf", "gamma.zip"}) {
      DownloadedInfo record;
      record.nID = static_cast<int32_t>(records.size() + 1);
      download_record::SetFieldText(record.filename, name);
      download_record::SetFieldText(record.savePath, (home_ + "/Downloads/").toStdString() + name);
      record.bIsComplete = 1;
      records.push_back(record);
    }
    ASSERT_TRUE(download_record::SaveRecords((home_ + "/downloaded.dat").toStdString(), records));
  }

  void startOn(const QString& startAddress) {
    setStartAddress(startAddress);
    startClient();
    ASSERT_TRUE(waitUntil([&] {
      const std::vector<Window> windows = clientWindows();
      if (!windows.empty()) window_ = windows[0];
      return window_ != 0;
    })) << "no window appeared";
    frame_ = desktop_.geometry(window_);
  }

  QJsonValue evaluate(const QString& expression) const {
    return evaluateInPage(kDownloadsPage, expression);
  }

  // Waits until the downloads page lists `names`; its last list otherwise.
  std::string waitForList(const std::string& names) {
    std::string listed;
    waitUntil([&] {
      listed = evaluate(kListedNames).toString().toStdString();
      return listed == names;
    }, 60000);
    return listed;
  }

  bool typeAddress(const QString& address) {
    return activate(window_) &&
           desktop_.xdotool({"mousemove", QString::number(frame_.center().x()),
                             QString::number(frame_.top() + 58), "click", "1"}) &&
           desktop_.xdotool({"key", "ctrl+a"}) &&
           desktop_.xdotool({"type", "--delay", "20", address}) &&
           desktop_.xdotool({"key", "Return"});
  }

  // Types the settings index page's address and waits until its document is whole, so a script
  // run in it finds its body. The page's engine address changes before its document does: the
  // document's own address tells which one answered.
  bool openIndexPage() {
    return typeAddress(QStringLiteral("chrome://settings/index")) && waitUntil([&] {
      return evaluateInPage("settings/index",
                            "location.href.indexOf('settings/index') >= 0 &&"
                            " document.readyState === 'complete'")
          .toBool();
    });
  }

  // Starts a download by address and accepts the save dialog's proposal.
  bool download(const QString& path) {
    if (!typeAddress(server_.url(path).toString())) return false;
    const Window dialog = windowTitled(QStringLiteral("File Save"));
    if (!dialog) return false;
    const auto open = [&] {
      const std::vector<Window> windows = clientWindows();
      return std::find(windows.begin(), windows.end(), dialog) != windows.end();
    };
    return activate(dialog) &&
           desktop_.xdotool({"key", "Return"}) && waitUntil([&] { return !open(); });
  }

  // The program's save dialog, if one is open now.
  bool saveDialogOpen() const {
    for (Window window : clientWindows()) {
      if (desktop_.title(window) == QStringLiteral("File Save")) return true;
    }
    return false;
  }

  // Waits until the downloads page shows the download that stopped, or a save dialog opens; the
  // download's line on the page.
  QString waitForStoppedDownload() {
    const QString details =
        QStringLiteral("(document.querySelector('#download_list .download .details') || {})"
                       ".textContent || ''");
    QString shown;
    waitUntil([&] {
      shown = evaluate(details).toString();
      return shown.contains("Failed") || saveDialogOpen();
    }, 60000);
    return shown;
  }

  // The entries of ~/Downloads, hidden ones too.
  QString downloadsFolder() const {
    return QDir(home_ + "/Downloads").entryList(QDir::Files | QDir::Hidden).join(',');
  }

  Window window_ = 0;
  QRect frame_;
};

constexpr char kEarlierRuns[] = "gamma.zip,beta.pdf,alpha.txt";

TEST_F(DownloadsEndToEnd, PageListsEarlierRecordsHoweverItIsOpened) {
  recordEarlierRuns();
  startOn(QStringLiteral("chrome://settings/downloads"));
  EXPECT_EQ(waitForList(kEarlierRuns), kEarlierRuns) << "opened as the start address";

  // A link of another built-in page.
  ASSERT_TRUE(openIndexPage());
  ASSERT_TRUE(evaluateInPage("settings/index",
                             "var link = document.createElement('a'); link.href = 'downloads';"
                             "document.body.appendChild(link); link.click(); true")
                  .toBool());
  EXPECT_EQ(waitForList(kEarlierRuns), kEarlierRuns) << "opened by a link";

  ASSERT_TRUE(openIndexPage());
  ASSERT_TRUE(typeAddress(QStringLiteral("chrome://settings/downloads")));
  EXPECT_EQ(waitForList(kEarlierRuns), kEarlierRuns) << "opened by its typed address";

  // The tool bar's downloads button, left of the theme button.
  ASSERT_TRUE(openIndexPage());
  ASSERT_TRUE(desktop_.xdotool({"mousemove", QString::number(frame_.right() - 82),
                                QString::number(frame_.top() + 58), "click", "1"}));
  EXPECT_EQ(waitForList(kEarlierRuns), kEarlierRuns) << "opened by the tool bar button";
}

TEST_F(DownloadsEndToEnd, PausedDownloadShowsPausedOnThePageOpenedAgain) {
  startOn(server_.url("/").toString());
  ASSERT_TRUE(download(QStringLiteral("/large.bin")));
  ASSERT_TRUE(typeAddress(QStringLiteral("chrome://settings/downloads")));
  const QString runningDetails =
      QStringLiteral("(document.querySelector('#download_list .download .details') || {})"
                     ".textContent || ''");
  ASSERT_TRUE(waitUntil([&] { return !evaluate(runningDetails).toString().isEmpty(); }))
      << "the running download is not shown";
  // The page's own pause button.
  ASSERT_TRUE(evaluate("document.querySelector('#download_list .download button').click(); true")
                  .toBool());
  ASSERT_TRUE(waitUntil([&] { return evaluate(runningDetails).toString().contains("Paused"); }))
      << evaluate(runningDetails).toString().toStdString();

  // The page opened again shows the download, still paused.
  ASSERT_TRUE(openIndexPage());
  ASSERT_TRUE(typeAddress(QStringLiteral("chrome://settings/downloads")));
  QString shown;
  EXPECT_TRUE(waitUntil([&] {
    shown = evaluate(runningDetails).toString();
    return shown.contains("Paused");
  }, 60000)) << "after reload: '" << shown.toStdString() << "'";
}

// Killed in the middle of a large download, right as a small one has been recorded, the program
// leaves a whole record file holding everything completed before; the next run lists it all.
TEST_F(DownloadsEndToEnd, AKillKeepsTheRecordAndTheNextStartRemovesTheCutOffPartialFile) {
  recordEarlierRuns();
  const QString recordFile = home_ + "/downloaded.dat";
  startOn(server_.url("/").toString());
  ASSERT_TRUE(download(QStringLiteral("/large.bin")));
  ASSERT_TRUE(download(QStringLiteral("/small.bin")));
  ASSERT_TRUE(waitUntil([&] {
    return download_record::ReadRecordFile(recordFile.toStdString()).records.size() == 4;
  })) << "the small download was never recorded";
  const QString partial = home_ + "/Downloads/large.bin.download";
  ASSERT_TRUE(QFileInfo::exists(partial)) << "the large download wrote no partial file";
  ::kill(static_cast<pid_t>(client_.processId()), SIGKILL);
  ASSERT_TRUE(client_.waitForFinished(30000));
  EXPECT_EQ(client_.exitStatus(), QProcess::CrashExit);
  EXPECT_TRUE(QFileInfo::exists(partial));

  EXPECT_EQ(QFileInfo(recordFile).size() % 2184, 0);
  const std::vector<DownloadedInfo> records =
      download_record::ReadRecordFile(recordFile.toStdString()).records;
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(download_record::FieldText(records[3].filename), "small.bin");
  QFile small(home_ + "/Downloads/small.bin");
  ASSERT_TRUE(small.open(QIODevice::ReadOnly));
  EXPECT_TRUE(small.readAll() == test::patternedBytes(100 * 1024, 3));

  window_ = 0;
  startOn(QStringLiteral("chrome://settings/downloads"));
  EXPECT_EQ(waitForList("small.bin,gamma.zip,beta.pdf,alpha.txt"),
            "small.bin,gamma.zip,beta.pdf,alpha.txt");
  EXPECT_EQ(QFileInfo(recordFile).size(), 4 * 2184);
  // The download the kill cut off left nothing behind that the page does not show.
  EXPECT_EQ(QDir(home_ + "/Downloads").entryList(QDir::Files | QDir::Hidden).join(',').toStdString(),
            "small.bin");
  EXPECT_EQ(clientOutput().count("Removed the partial files of 1 downloads"), 1)
      << clientOutput().toStdString();
}

// A second start with the same HOME and working directory while a download runs ends after the
// running program has opened the window it asked for; the running download keeps its files, and
// downloads through either window land in the one record, numbered apart.
TEST_F(DownloadsEndToEnd, ASecondStartOpensAWindowInTheRunningProgramAndTakesNothingFromIt) {
  startOn(server_.url("/").toString());
  const Window first = window_;
  ASSERT_TRUE(download(QStringLiteral("/large.bin")));
  const QString partial = home_ + "/Downloads/large.bin.download";
  const QString inFlight = home_ + "/downloading.list";
  ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(partial) && QFileInfo::exists(inFlight); }))
      << "the large download wrote no partial file or list";

  QProcess second;
  startCopy(second, QStringLiteral("second.log"));
  waitUntil([&] { return second.waitForFinished(10) || !QFileInfo::exists(partial); }, 60000);
  EXPECT_TRUE(QFileInfo::exists(partial)) << "the second start removed the running partial file";
  EXPECT_TRUE(QFileInfo::exists(inFlight)) << "the second start removed the running list";
  const auto secondLog = [&] {
    QFile log(home_ + "/second.log");
    return log.open(QIODevice::ReadOnly) ? log.readAll().toStdString() : std::string();
  };
  ASSERT_EQ(second.state(), QProcess::NotRunning) << secondLog();
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0) << secondLog();
  EXPECT_NE(secondLog().find("already running"), std::string::npos) << secondLog();

  window_ = otherWindow(first);
  ASSERT_NE(window_, 0u) << "the running program opened no window for the second start";
  frame_ = desktop_.geometry(window_);
  ASSERT_TRUE(download(QStringLiteral("/small.bin")));
  window_ = first;
  frame_ = desktop_.geometry(window_);
  ASSERT_TRUE(download(QStringLiteral("/other.bin")));
  const std::string recordFile = (home_ + "/downloaded.dat").toStdString();
  std::vector<DownloadedInfo> records;
  EXPECT_TRUE(waitUntil([&] {
    records = download_record::ReadRecordFile(recordFile).records;
    return records.size() == 2;
  })) << records.size() << " records";
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(download_record::FieldText(records[0].filename), "small.bin");
  EXPECT_EQ(download_record::FieldText(records[1].filename), "other.bin");
  EXPECT_NE(records[0].nID, records[1].nID);
  EXPECT_TRUE(QFileInfo::exists(partial));
}

}  // namespace

namespace {

// A connection the server drops mid-file: the user was asked once, the page tells the failure and
// why, nothing is recorded, one line is logged and no partial file stays.
TEST_F(DownloadsEndToEnd, DroppedConnectionAsksOnceAndShowsTheFailure) {
  startOn(server_.url("/").toString());
  ASSERT_TRUE(download(QStringLiteral("/dropped.bin")));
  ASSERT_TRUE(typeAddress(QStringLiteral("chrome://settings/downloads")));
  const QString shown = waitForStoppedDownload();
  EXPECT_FALSE(saveDialogOpen()) << "asked again where to save";
  EXPECT_TRUE(shown.contains("Failed: network error")) << shown.toStdString();
  desktop_.screenshot(window_, home_ + "/dropped.png");
  EXPECT_FALSE(evaluate("!!document.querySelector('#download_list .download button')").toBool())
      << "a failed download still offers pause and cancel";
  EXPECT_TRUE(download_record::ReadRecordFile((home_ + "/downloaded.dat").toStdString())
                  .records.empty());
  EXPECT_EQ(clientOutput().count("dropped.bin failed"), 1) << clientOutput().toStdString();
  EXPECT_TRUE(waitUntil([&] { return downloadsFolder().isEmpty(); }, 10000))
      << downloadsFolder().toStdString();
}

}  // namespace

namespace {

// A download into a folder that cannot be written is told as failed, not left running.
TEST_F(DownloadsEndToEnd, DownloadIntoAReadOnlyFolderIsToldAsFailed) {
  const QByteArray folder = (home_ + "/Downloads").toLocal8Bit();
  if (::mount("tmpfs", folder.constData(), "tmpfs", MS_RDONLY, "size=1m") != 0)
    GTEST_SKIP() << "mounting a file system is not allowed here";
  startOn(server_.url("/").toString());
  const bool started = download(QStringLiteral("/small.bin"));
  const bool opened = started && typeAddress(QStringLiteral("chrome://settings/downloads"));
  const QString shown = opened ? waitForStoppedDownload() : QString();
  desktop_.screenshot(window_, home_ + "/read-only.png");
  ::umount2(folder.constData(), MNT_DETACH);
  ASSERT_TRUE(opened);
  EXPECT_TRUE(shown.contains("Failed: no permission to write")) << shown.toStdString();
  EXPECT_EQ(clientOutput().count("small.bin failed"), 1) << clientOutput().toStdString();
}

}  // namespace

namespace {

// The engine fetches while the save question is open; a kill then leaves its hidden file, which
// the next start removes.
TEST_F(DownloadsEndToEnd, TheNextStartRemovesWhatAKillDuringTheSaveQuestionLeft) {
  startOn(server_.url("/").toString());
  ASSERT_TRUE(typeAddress(server_.url("/large.bin").toString()));
  ASSERT_NE(windowTitled(QStringLiteral("File Save")), 0u);
  ASSERT_TRUE(waitUntil([&] { return downloadsFolder().startsWith(".org.chromium.Chromium."); }))
      << downloadsFolder().toStdString();
  ::kill(static_cast<pid_t>(client_.processId()), SIGKILL);
  ASSERT_TRUE(client_.waitForFinished(30000));
  ASSERT_TRUE(downloadsFolder().startsWith(".org.chromium.Chromium."));

  window_ = 0;
  startOn(QStringLiteral("chrome://settings/downloads"));
  EXPECT_EQ(downloadsFolder().toStdString(), "");
  EXPECT_EQ(clientOutput().count("Removed the partial files of 1 downloads an earlier run ended "
                                 "while asking"),
            1)
      << clientOutput().toStdString();
}

}  // namespace

namespace {

// The record cannot be replaced while a directory stands in its place: the open downloads page
// says so with the system's reason, and a later save that succeeds takes the note away.
TEST_F(DownloadsEndToEnd, TheDownloadsPageSaysWhileTheRecordCannotBeSaved) {
  startOn(QStringLiteral("chrome://settings/downloads"));
  ASSERT_TRUE(waitUntil([&] { return evaluate("document.readyState") == "complete"; }));
  const QString recordFile = home_ + "/downloaded.dat";
  ASSERT_TRUE(QDir().mkdir(recordFile));
  const QString note = QStringLiteral(
      "(function () { var note = document.getElementById('download_list_not_saved');"
      " return note && !note.hidden ? note.textContent : ''; })()");

  ASSERT_TRUE(download(QStringLiteral("/small.bin")));
  QString shown;
  EXPECT_TRUE(waitUntil([&] {
    shown = evaluate(note).toString();
    return !shown.isEmpty();
  }, 60000)) << "the page says nothing";
  EXPECT_EQ(shown.toStdString(), "The list of downloads could not be saved: Is a directory");
  desktop_.screenshot(window_, home_ + "/record-not-saved.png");
  EXPECT_EQ(waitForList("small.bin"), "small.bin");

  ASSERT_TRUE(QDir().rmdir(recordFile));
  ASSERT_TRUE(download(QStringLiteral("/other.bin")));
  EXPECT_EQ(waitForList("other.bin,small.bin"), "other.bin,small.bin");
  EXPECT_TRUE(waitUntil([&] { return evaluate(note).toString().isEmpty(); }, 30000))
      << evaluate(note).toString().toStdString();
  EXPECT_EQ(download_record::ReadRecordFile(recordFile.toStdString()).records.size(), 2u);
}

}  // namespace
