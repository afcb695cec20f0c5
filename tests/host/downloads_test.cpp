// Downloads through the browser context with engine doubles: the save question, progress to the
// downloads pages, records of completed downloads in downloaded.dat, the pages' queued requests,
// and the records replayed into a downloads page of a later run.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <json/reader.h>
#include <json/value.h>

#include "applications/client/client/context/browser_context_impl.h"
#include "applications/client/client/downloads/download_record.h"
#include "platform/cef_list_value.h"
#include "platform/cef_process_message.h"
#include "platform/quv_browser_host.h"
#include "tests/fakes/fake_before_download_callback.h"
#include "tests/fakes/fake_browser.h"
#include "tests/fakes/fake_download_item.h"
#include "tests/fakes/fake_download_item_callback.h"
#include "tests/host/case_directory_test.h"
#include "tests/host/service_view.h"

namespace {

constexpr char kDownloadsPage[] = "chrome://settings/downloads";
// 2024-01-01 00:00:00 UTC in engine time.
constexpr int64_t kNewYear2024 = (1704067200LL + 11644473600LL) * 1000000;

// A framework host that opens no pages: it hands out the test's browsers and logs closed pages.
class PageHost : public vesk::QuvBrowserHost {
 public:
  explicit PageHost(vesk::BrowserDelegate* delegate) : vesk::QuvBrowserHost(delegate) {}

  void DelPage(int id) override { closedPages.push_back(id); }
  scoped_refptr<CefBrowser> GetBrowser(int id) override {
    auto found = browsers.find(id);
    return found == browsers.end() ? nullptr : found->second;
  }

  std::map<int, scoped_refptr<CefBrowser>> browsers;
  std::vector<int> closedPages;
};

// The argument of a downloads-page call, or null when the script is not a call of `function`.
Json::Value callArgument(const fakes::FakeFrame::Script& script, const std::string& function) {
  const std::string opening = "if (typeof(" + function + ") === 'function') {" + function + "(";
  const std::string closing = ");}";
  EXPECT_EQ(script.scriptUrl, kDownloadsPage);
  EXPECT_EQ(script.startLine, 0);
  if (script.code.rfind(opening, 0) != 0 || script.code.size() < opening.size() + closing.size() ||
      script.code.compare(script.code.size() - closing.size(), closing.size(), closing) != 0)
    return Json::Value();
  Json::Value json;
  Json::Reader().parse(
      script.code.substr(opening.size(), script.code.size() - opening.size() - closing.size()),
      json);
  return json;
}

class DownloadsTest : public test::CaseDirectoryTest {
 protected:
  void TearDown() override {
    context.reset();
    test::CaseDirectoryTest::TearDown();
  }

  // A context with one window, holding a page that started downloads and a downloads page.
  void start() {
    context = std::make_unique<BrowserContextImpl>(
        [this](BrowserContext*) {
          view = new test::ServiceView(0x100, 0x101);
          return view;
        },
        [this](vesk::BrowserDelegate* delegate) {
          auto made = std::make_unique<PageHost>(delegate);
          host = made.get();
          return made;
        });
    context->AddNewView(std::wstring());
    for (CefRefPtr<fakes::FakeBrowser> browser : {page, downloads}) {
      host->browsers[browser->id] = browser;
      context->OnBrowserCreated(browser);
    }
  }

  // A downloaded.dat holding one record, of report.pdf.
  static void recordEarlierReport() {
    DownloadedInfo earlier;
    earlier.nID = 1;
    download_record::SetFieldText(earlier.filename, "report.pdf");
    ASSERT_TRUE(download_record::SaveRecords("downloaded.dat", {earlier}));
  }

  void update(CefRefPtr<fakes::FakeDownloadItem> download) {
    context->OnDownloadUpdated(page, download, control);
  }

  void requestFromDownloadsPage(const std::string& function, const std::string& first,
                                const std::string& second) {
    CefRefPtr<CefProcessMessage> message =
        CefProcessMessage::Create("abcdefghijklmnopqrstuvwxyzabcdef_" + function);
    message->GetArgumentList()->SetString(0, first);
    message->GetArgumentList()->SetString(1, second);
    context->OnProcessMessageReceived(downloads, downloads->mainFrame, PID_BROWSER, message);
  }

  std::vector<fakes::FakeFrame::Script> takeScripts() {
    std::vector<fakes::FakeFrame::Script> scripts;
    scripts.swap(downloads->mainFrame->scripts);
    return scripts;
  }

  CefRefPtr<fakes::FakeDownloadItem> item(uint32_t id, const std::string& fullPath) {
    CefRefPtr<fakes::FakeDownloadItem> made(new fakes::FakeDownloadItem(id));
    made->fullPath = fullPath;
    made->startTime = {kNewYear2024};
    made->receivedBytes = 10;
    made->totalBytes = 20;
    return made;
  }

  std::unique_ptr<BrowserContextImpl> context;
  test::ServiceView* view = nullptr;
  PageHost* host = nullptr;
  CefRefPtr<fakes::FakeBrowser> page{new fakes::FakeBrowser(3, 0x300, "http://127.0.0.1/files")};
  CefRefPtr<fakes::FakeBrowser> downloads{new fakes::FakeBrowser(4, 0x400, kDownloadsPage)};
  CefRefPtr<fakes::FakeDownloadItemCallback> control{new fakes::FakeDownloadItemCallback};
};

TEST_F(DownloadsTest, SavePathComesFromThePagesWindowUnderAClashFreeName) {
  recordEarlierReport();
  start();

  view->savePath = L"/tmp/saved/report(1).pdf";
  CefRefPtr<fakes::FakeBeforeDownloadCallback> answer(new fakes::FakeBeforeDownloadCallback);
  context->OnBeforeDownload(page, item(9, ""), "report.pdf", answer);
  EXPECT_EQ(view->offeredNames, std::vector<std::wstring>{L"report(1).pdf"});
  EXPECT_EQ(answer->paths, std::vector<std::string>{"/tmp/saved/report(1).pdf"});
  EXPECT_EQ(answer->dialogs, std::vector<bool>{false});
  EXPECT_TRUE(host->closedPages.empty());

  // A download starts as "resume" until a page asks otherwise.
  update(item(9, "/tmp/saved/report(1).pdf"));
  const auto scripts = takeScripts();
  ASSERT_EQ(scripts.size(), 1u);
  EXPECT_EQ(callArgument(scripts[0], "DownloadUpdated")["state"], "resume");
}

// Downloads of one name started together must not be saved over each other: a name offered to a
// download still running is not offered again until the download ends or its dialog is refused.
TEST_F(DownloadsTest, NamesOfRunningDownloadsAreNotOfferedAgain) {
  recordEarlierReport();
  start();
  CefRefPtr<fakes::FakeBeforeDownloadCallback> answer(new fakes::FakeBeforeDownloadCallback);
  const auto offer = [&](uint32_t id, const std::wstring& chosen) {
    view->savePath = chosen;
    context->OnBeforeDownload(page, item(id, ""), "report.pdf", answer);
    return view->offeredNames.back();
  };
  EXPECT_EQ(offer(9, L"/tmp/saved/report(1).pdf"), L"report(1).pdf");
  EXPECT_EQ(offer(10, L"/tmp/saved/report(2).pdf"), L"report(2).pdf");
  EXPECT_EQ(offer(11, L""), L"report(3).pdf");
  // The refused dialog's name is free again.
  EXPECT_EQ(offer(12, L"/tmp/saved/other.pdf"), L"report(3).pdf");
  // The name chosen in the dialog is the one held.
  EXPECT_EQ(offer(13, L"/tmp/saved/report(3).pdf"), L"report(3).pdf");

  // A completed download's name stays taken by its record; a cancelled one's is free.
  CefRefPtr<fakes::FakeDownloadItem> done = item(13, "/tmp/saved/report(3).pdf");
  done->complete = true;
  update(done);
  CefRefPtr<fakes::FakeDownloadItem> cancelled = item(10, "/tmp/saved/report(2).pdf");
  cancelled->canceled = true;
  update(cancelled);
  EXPECT_EQ(offer(14, L"/tmp/saved/x.pdf"), L"report(4).pdf");
  const std::vector<DownloadedInfo> onDisk = download_record::ReadRecordFile("downloaded.dat").records;
  ASSERT_EQ(onDisk.size(), 2u);
  EXPECT_EQ(download_record::FieldText(onDisk[1].filename), "report(3).pdf");
}

// A started download is listed beside the record until it completes, and quitting while it runs
// or is paused asks the window first: no keeps every window open.
TEST_F(DownloadsTest, StartedDownloadsAreListedAndQuittingWithThemAsks) {
  start();
  CefRefPtr<fakes::FakeBeforeDownloadCallback> answer(new fakes::FakeBeforeDownloadCallback);
  const auto listed = [] {
    std::ifstream list("downloading.list");
    return std::string(std::istreambuf_iterator<char>(list), std::istreambuf_iterator<char>());
  };
  view->savePath = L"/tmp/saved/a.bin";
  context->OnBeforeDownload(page, item(9, ""), "a.bin", answer);
  // Still in its save dialog's hands: quitting asks nothing.
  view->savePath = L"/tmp/saved/b.bin";
  context->OnBeforeDownload(page, item(10, ""), "b.bin", answer);
  EXPECT_EQ(listed(), "/tmp/saved/a.bin\n/tmp/saved/b.bin\n");
  EXPECT_TRUE(context->MayCloseView(view->viewHandle));
  EXPECT_TRUE(view->quitQuestions.empty());

  CefRefPtr<fakes::FakeDownloadItem> running = item(9, "/tmp/saved/a.bin");
  update(running);
  CefRefPtr<fakes::FakeDownloadItem> paused = item(10, "/tmp/saved/b.bin");
  paused->paused = true;
  update(paused);
  context->QuitApplication();
  EXPECT_FALSE(context->MayCloseView(view->viewHandle));
  EXPECT_EQ(view->quitQuestions, (std::vector<int>{2, 2}));
  EXPECT_EQ(view->closeRequests, 0);

  running->complete = true;
  update(running);
  EXPECT_EQ(listed(), "/tmp/saved/b.bin\n");
  view->quitAnswer = true;
  context->QuitApplication();
  EXPECT_EQ(view->quitQuestions, (std::vector<int>{2, 2, 1}));
  EXPECT_EQ(view->closeRequests, 1);
  // The window closing on the quit does not ask again.
  EXPECT_TRUE(context->MayCloseView(view->viewHandle));
  EXPECT_EQ(view->quitQuestions.size(), 3u);
}

// A page's own close takes the program along only as the window's last page: only then, and
// only while downloads run, is the user asked first, and "Don't quit" keeps the page.
TEST_F(DownloadsTest, APageClosingItselfAsksOnlyAsTheLastPageWithDownloadsRunning) {
  start();
  view->savePath = L"/tmp/saved/a.bin";
  CefRefPtr<fakes::FakeBeforeDownloadCallback> answer(new fakes::FakeBeforeDownloadCallback);
  context->OnBeforeDownload(page, item(9, ""), "a.bin", answer);
  update(item(9, "/tmp/saved/a.bin"));
  EXPECT_FALSE(context->OnPageCloseBlocked(page)) << "another page stays in the window";
  EXPECT_TRUE(view->quitQuestions.empty());

  context->OnBrowserClosed(downloads);
  EXPECT_TRUE(context->OnPageCloseBlocked(page));
  EXPECT_EQ(view->quitQuestions, std::vector<int>{1});
  view->quitAnswer = true;
  EXPECT_FALSE(context->OnPageCloseBlocked(page));
  EXPECT_EQ(view->quitQuestions.size(), 2u);

  CefRefPtr<fakes::FakeDownloadItem> done = item(9, "/tmp/saved/a.bin");
  done->canceled = true;
  update(done);
  view->quitAnswer = false;
  EXPECT_FALSE(context->OnPageCloseBlocked(page)) << "nothing runs that quitting would end";
  EXPECT_EQ(view->quitQuestions.size(), 2u);
}

// A downloads page opened while downloads run shows them, a paused one as paused, after the
// records.
TEST_F(DownloadsTest, DownloadsPageOpenedLaterShowsRunningDownloadsInTheirState) {
  start();
  CefRefPtr<fakes::FakeBeforeDownloadCallback> answer(new fakes::FakeBeforeDownloadCallback);
  view->savePath = L"/tmp/saved/a.bin";
  context->OnBeforeDownload(page, item(9, ""), "a.bin", answer);
  view->savePath = L"/tmp/saved/b.bin";
  context->OnBeforeDownload(page, item(10, ""), "b.bin", answer);
  CefRefPtr<fakes::FakeDownloadItem> paused = item(9, "/tmp/saved/a.bin");
  paused->paused = true;
  update(paused);
  update(item(10, "/tmp/saved/b.bin"));
  takeScripts();

  context->OnSetAddress(downloads, L"chrome://settings/downloads");
  const auto scripts = takeScripts();
  ASSERT_EQ(scripts.size(), 3u);
  EXPECT_EQ(scripts[0].code, "if (typeof(initList) === 'function') {initList();}");
  const Json::Value first = callArgument(scripts[1], "DownloadUpdated");
  EXPECT_EQ(first["nID"], 9);
  EXPECT_EQ(first["state"], "pause");
  EXPECT_EQ(callArgument(scripts[2], "DownloadUpdated")["state"], "resume");
}

TEST_F(DownloadsTest, RefusedSaveClosesOnlyABlankStarterPage) {
  start();
  CefRefPtr<fakes::FakeBrowser> blank(new fakes::FakeBrowser(5, 0x500, ""));
  CefRefPtr<fakes::FakeBeforeDownloadCallback> answer(new fakes::FakeBeforeDownloadCallback);

  // The window cancels its dialog.
  context->OnBeforeDownload(page, item(9, ""), "a.txt", answer);
  EXPECT_TRUE(host->closedPages.empty());
  // A blank page without a window: no one to ask.
  context->OnBeforeDownload(blank, item(10, ""), "a.txt", answer);
  EXPECT_EQ(host->closedPages, std::vector<int>{5});
  EXPECT_TRUE(answer->paths.empty());
}

TEST_F(DownloadsTest, ProgressReachesDownloadsPagesOnceThePathIsKnown) {
  start();
  CefRefPtr<fakes::FakeDownloadItem> download = item(9, "");
  download->complete = true;
  update(download);
  EXPECT_TRUE(takeScripts().empty());
  EXPECT_TRUE(page->mainFrame->scripts.empty());

  download->complete = false;
  download->fullPath = "/tmp/saved/file.bin";
  update(download);
  const auto scripts = takeScripts();
  ASSERT_EQ(scripts.size(), 1u);
  const Json::Value json = callArgument(scripts[0], "DownloadUpdated");
  EXPECT_EQ(json["nID"], 9);
  EXPECT_EQ(json["filename"], "file.bin");
  EXPECT_EQ(json["savePath"], "/tmp/saved/file.bin");
  EXPECT_EQ(json["bytesReceived"], "10");
  EXPECT_EQ(json["totalBytes"], "20");
  EXPECT_EQ(json["bIsComplete"], false);
  EXPECT_EQ(json["startTime"], "2024-01-01 08:00:00");
  EXPECT_EQ(json["endTime"], "1601-01-01 08:00:00");
  // Only downloads pages hear of downloads.
  EXPECT_TRUE(page->mainFrame->scripts.empty());
  EXPECT_TRUE(download_record::ReadRecordFile("downloaded.dat").records.empty());
}

TEST_F(DownloadsTest, CompletedDownloadsAreRecordedAtOnceAndReplayedInTheNextRun) {
  start();
  CefRefPtr<fakes::FakeDownloadItem> first = item(9, "plain-name.bin");
  first->complete = true;
  first->receivedBytes = first->totalBytes = 20;
  first->endTime = {kNewYear2024 + 60 * 1000000LL};
  update(first);

  auto scripts = takeScripts();
  ASSERT_EQ(scripts.size(), 2u);
  EXPECT_EQ(callArgument(scripts[0], "DownloadUpdated")["nID"], 9);
  const Json::Value recorded = callArgument(scripts[1], "UpdateDownloadedJsonArry");
  EXPECT_EQ(recorded["nID"], 1);
  EXPECT_EQ(recorded["filename"], "plain-name.bin");
  EXPECT_EQ(recorded["endTime"], "2024-01-01 08:01:00");

  // On disk before the run ends, so a crash cannot lose it.
  std::vector<DownloadedInfo> onDisk = download_record::ReadRecordFile("downloaded.dat").records;
  ASSERT_EQ(onDisk.size(), 1u);
  EXPECT_EQ(onDisk[0].nID, 1);
  EXPECT_EQ(download_record::FieldText(onDisk[0].savePath), "plain-name.bin");
  EXPECT_EQ(onDisk[0].bIsComplete, 1);

  // A removed last record gives its number to the next completion.
  CefRefPtr<fakes::FakeDownloadItem> second = item(10, "/tmp/two.bin");
  second->complete = true;
  update(second);
  requestFromDownloadsPage("deleteDownloadFile", "/tmp/two.bin", "2");
  EXPECT_EQ(download_record::ReadRecordFile("downloaded.dat").records.size(), 1u);
  CefRefPtr<fakes::FakeDownloadItem> third = item(11, "/tmp/three.bin");
  third->complete = true;
  update(third);
  takeScripts();

  context.reset();
  onDisk = download_record::ReadRecordFile("downloaded.dat").records;
  ASSERT_EQ(onDisk.size(), 2u);
  EXPECT_EQ(onDisk[1].nID, 2);
  EXPECT_EQ(download_record::FieldText(onDisk[1].filename), "three.bin");

  start();
  context->OnSetAddress(downloads, L"chrome://settings/downloads");
  scripts = takeScripts();
  ASSERT_EQ(scripts.size(), 3u);
  EXPECT_EQ(callArgument(scripts[0], "DownloadJsonInit")["filename"], "plain-name.bin");
  EXPECT_EQ(callArgument(scripts[1], "DownloadJsonInit")["nID"], 2);
  EXPECT_EQ(callArgument(scripts[1], "DownloadJsonInit")["bIsComplete"], true);
  EXPECT_EQ(scripts[2].code, "if (typeof(initList) === 'function') {initList();}");
}

TEST_F(DownloadsTest, QueuedRequestsApplyAtTheNextUpdate) {
  start();
  requestFromDownloadsPage("changeDownloadState", "9", "0");
  requestFromDownloadsPage("changeDownloadState", "9", "1");
  requestFromDownloadsPage("changeDownloadState", "10", "7");
  update(item(9, "/tmp/a.bin"));
  EXPECT_EQ(control->calls, (std::vector<std::string>{"pause", "resume"}));
  auto scripts = takeScripts();
  ASSERT_EQ(scripts.size(), 1u);
  EXPECT_EQ(callArgument(scripts[0], "DownloadUpdated")["state"], "resume");

  // The unknown action 7 goes with its download's next update and does nothing.
  CefRefPtr<fakes::FakeDownloadItemCallback> other(new fakes::FakeDownloadItemCallback);
  context->OnDownloadUpdated(page, item(10, "/tmp/b.bin"), other);
  EXPECT_TRUE(other->calls.empty());
  context->OnDownloadUpdated(page, item(10, "/tmp/b.bin"), other);
  EXPECT_TRUE(other->calls.empty());

  // A pause keeps the download's control, so a later resume acts without an update.
  control->calls.clear();
  requestFromDownloadsPage("changeDownloadState", "9", "0");
  update(item(9, "/tmp/a.bin"));
  requestFromDownloadsPage("changeDownloadState", "9", "1");
  EXPECT_EQ(control->calls, (std::vector<std::string>{"pause", "resume"}));
}

TEST_F(DownloadsTest, FinishedDownloadClosesItsBlankStarterPage) {
  start();
  CefRefPtr<fakes::FakeBrowser> blank(new fakes::FakeBrowser(5, 0x500, ""));
  CefRefPtr<fakes::FakeDownloadItem> download = item(9, "/tmp/a.bin");
  context->OnDownloadUpdated(blank, download, control);
  EXPECT_TRUE(host->closedPages.empty());
  download->canceled = true;
  context->OnDownloadUpdated(blank, download, control);
  EXPECT_EQ(host->closedPages, std::vector<int>{5});
  // A cancelled download is not recorded.
  EXPECT_TRUE(download_record::ReadRecordFile("downloaded.dat").records.empty());
}

// Closing the blank page of a finished download would end the program when it is the last page:
// it stays while other downloads run.
TEST_F(DownloadsTest, ALastBlankStarterPageStaysWhileOtherDownloadsRun) {
  start();
  CefRefPtr<fakes::FakeBrowser> blank(new fakes::FakeBrowser(5, 0x500, ""));
  host->browsers[blank->id] = blank;
  context->OnBrowserCreated(blank);
  context->OnBrowserClosed(page);
  context->OnBrowserClosed(downloads);
  CefRefPtr<fakes::FakeBeforeDownloadCallback> answer(new fakes::FakeBeforeDownloadCallback);
  std::vector<CefRefPtr<fakes::FakeDownloadItem>> running;
  for (uint32_t id : {9u, 10u}) {
    const std::string path = "/tmp/saved/" + std::to_string(id) + ".bin";
    view->savePath = std::wstring(path.begin(), path.end());
    context->OnBeforeDownload(blank, item(id, ""), "a.bin", answer);
    running.push_back(item(id, path));
    context->OnDownloadUpdated(blank, running.back(), control);
  }

  running[0]->complete = true;
  context->OnDownloadUpdated(blank, running[0], control);
  EXPECT_TRUE(host->closedPages.empty()) << "the program's last page closed with a download running";
  running[1]->canceled = true;
  context->OnDownloadUpdated(blank, running[1], control);
  EXPECT_EQ(host->closedPages, std::vector<int>{5});
}

// Each way a download ends: what the downloads pages are sent, whether it is recorded, and that
// it leaves the unfinished list; a failed one stays on a page opened later, with its kind.
TEST_F(DownloadsTest, EachEndOfADownloadReachesThePageInItsOwnState) {
  const struct {
    const char* name;
    bool complete;
    bool canceled;
    cef_download_failure_t failure;
    const char* state;
    const char* failureName;
  } cases[] = {
      {"complete", true, false, DOWNLOAD_FAILURE_NONE, "resume", nullptr},
      {"cancelled", false, true, DOWNLOAD_FAILURE_NONE, "resume", nullptr},
      {"network", false, false, DOWNLOAD_FAILURE_NETWORK, "failed", "network"},
      {"disk full", false, false, DOWNLOAD_FAILURE_DISK_FULL, "failed", "diskFull"},
      {"no permission", false, false, DOWNLOAD_FAILURE_NO_PERMISSION, "failed", "noPermission"},
      {"server", false, false, DOWNLOAD_FAILURE_SERVER, "failed", "server"},
      {"other", false, false, DOWNLOAD_FAILURE_OTHER, "failed", "other"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    view->savePath = L"/tmp/saved/a.bin";
    CefRefPtr<fakes::FakeBeforeDownloadCallback> answer(new fakes::FakeBeforeDownloadCallback);
    context->OnBeforeDownload(page, item(9, ""), "a.bin", answer);
    update(item(9, "/tmp/saved/a.bin"));
    CefRefPtr<fakes::FakeDownloadItem> ended = item(9, "/tmp/saved/a.bin");
    ended->complete = c.complete;
    ended->canceled = c.canceled;
    ended->failure = c.failure;
    takeScripts();
    testing::internal::CaptureStderr();
    update(ended);
    const std::string log = testing::internal::GetCapturedStderr();

    const auto scripts = takeScripts();
    ASSERT_EQ(scripts.size(), c.complete ? 2u : 1u);
    const Json::Value sent = callArgument(scripts[0], "DownloadUpdated");
    EXPECT_EQ(sent["state"], c.state);
    EXPECT_EQ(sent["bIsComplete"], c.complete);
    EXPECT_EQ(sent.isMember("failure"), c.failureName != nullptr);
    if (c.failureName) {
      EXPECT_EQ(sent["failure"], c.failureName);
    }
    EXPECT_EQ(download_record::ReadRecordFile("downloaded.dat").records.size(),
              c.complete ? 1u : 0u);
    // One line for a failure, none otherwise.
    EXPECT_EQ(log.find("/tmp/saved/a.bin failed") != std::string::npos, c.failureName != nullptr)
        << log;
    // Ended: quitting asks nothing, and only a cancelled download is left for the next start
    // to clean up.
    EXPECT_TRUE(context->MayCloseView(view->viewHandle));
    EXPECT_EQ(std::ifstream("downloading.list").good(), c.canceled);

    context->OnSetAddress(downloads, L"chrome://settings/downloads");
    const auto replayed = takeScripts();
    const size_t shownLater = replayed.size() - (c.complete ? 2 : 1);
    ASSERT_EQ(shownLater, c.failureName ? 1u : 0u);
    if (c.failureName) {
      const Json::Value later = callArgument(replayed.back(), "DownloadUpdated");
      EXPECT_EQ(later["state"], "failed");
      EXPECT_EQ(later["failure"], c.failureName);
    }
    context.reset();
    std::remove("downloaded.dat");
    std::remove("downloading.list");
  }
}

// While the record cannot be replaced (a directory stands in its place), the downloads pages are
// told why, once; a page opened then has the save tried again and is told too, and the first
// save that succeeds takes the note from every open page.
TEST_F(DownloadsTest, PagesAreToldWhileTheRecordCannotBeSaved) {
  start();
  ASSERT_EQ(mkdir("downloaded.dat", 0700), 0);
  const auto listSaved = [](const std::vector<fakes::FakeFrame::Script>& scripts) {
    std::vector<Json::Value> told;
    for (const auto& script : scripts) {
      const Json::Value state = callArgument(script, "DownloadListSaved");
      if (!state.isNull())
        told.push_back(state);
    }
    return told;
  };
  const auto complete = [&](uint32_t id, const std::string& path) {
    CefRefPtr<fakes::FakeDownloadItem> done = item(id, path);
    done->complete = true;
    testing::internal::CaptureStderr();
    update(done);
    return testing::internal::GetCapturedStderr();
  };

  EXPECT_NE(complete(9, "/tmp/saved/a.bin").find("was not saved"), std::string::npos);
  std::vector<Json::Value> told = listSaved(takeScripts());
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0]["saved"], false);
  EXPECT_EQ(told[0]["reason"], "Is a directory");
  // Still failing for the same reason: nothing new to tell.
  complete(10, "/tmp/saved/b.bin");
  EXPECT_TRUE(listSaved(takeScripts()).empty());

  testing::internal::CaptureStderr();
  context->OnSetAddress(downloads, L"chrome://settings/downloads");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("was not saved"), std::string::npos)
      << "the save was not tried again";
  auto scripts = takeScripts();
  ASSERT_FALSE(scripts.empty());
  EXPECT_EQ(callArgument(scripts.back(), "DownloadListSaved")["reason"], "Is a directory");

  ASSERT_EQ(rmdir("downloaded.dat"), 0);
  context->OnSetAddress(downloads, L"chrome://settings/downloads");
  told = listSaved(takeScripts());
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0]["saved"], true);
  EXPECT_EQ(download_record::ReadRecordFile("downloaded.dat").records.size(), 2u);
  // Saved from then on: the pages hear nothing more of it.
  complete(11, "/tmp/saved/c.bin");
  context->OnSetAddress(downloads, L"chrome://settings/downloads");
  EXPECT_TRUE(listSaved(takeScripts()).empty());
}

TEST_F(DownloadsTest, DownloadStartOffTheMainThreadStopsTheProcess) {
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  start();
  CefRefPtr<fakes::FakeBeforeDownloadCallback> answer(new fakes::FakeBeforeDownloadCallback);
  EXPECT_DEATH(
      {
        std::thread([&] { context->OnBeforeDownload(page, item(9, ""), "a.txt", answer); }).join();
      },
      "Check failed: CefCurrentlyOn.TID_UI.. ");
}

}  // namespace
