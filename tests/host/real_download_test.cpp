// A real download with the real engine, through the browser context: the file is saved where the
// window said, its record is in downloaded.dat, and the next run knows it (the same file is then
// offered under a new name and gets the next record number).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "applications/client/client/browser_context_impl.h"
#include "applications/client/client/download_record.h"
#include "tests/host/service_view.h"
#include "tests/support/local_http_server.h"
#include "tests/support/test_environment.h"

namespace {

QByteArray payload() {
  QByteArray bytes(300 * 1024, Qt::Uninitialized);
  for (int i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<char>((i * 13 + i / 1000) % 256);
  return bytes;
}

class RealDownloadTest : public testing::Test {
 protected:
  void SetUp() override {
    test::LocalHttpServer::Response file;
    file.contentType = "application/octet-stream";
    file.body = payload();
    file.headers.append(qMakePair(QByteArray("Content-Disposition"),
                                  QByteArray("attachment; filename=\"notes.txt\"")));
    server.route("/notes.txt", file);
    ASSERT_TRUE(server.start());
    window.resize(640, 480);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    folder = QDir::current().filePath("saved");
    ASSERT_TRUE(QDir().mkpath(folder));
  }

  // One run of the program: a context with one window that saves to `saveAs`, downloading the
  // served file, until the record file holds `records` records.
  void run(const QString& saveAs, size_t records) {
    test::ServiceView* view = nullptr;
    auto context = std::make_unique<BrowserContextImpl>([&](BrowserContext*) {
      view = new test::ServiceView(window.winId(), window.winId());
      view->savePath = QDir(folder).filePath(saveAs).toStdWString();
      return view;
    });
    context->AddNewView(std::wstring());
    context->NewPage(window.winId(), server.url("/notes.txt").toString().toStdWString());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return download_record::ReadRecordFile("downloaded.dat").records.size() == records; }, 60000));
    offered = view->offeredNames;
    context.reset();
  }

  test::LocalHttpServer server;
  QWidget window;
  QString folder;
  std::vector<std::wstring> offered;
};

TEST_F(RealDownloadTest, SavedFileAndItsRecordOutliveTheRun) {
  run("notes.txt", 1);
  EXPECT_EQ(offered, std::vector<std::wstring>{L"notes.txt"});
  QFile saved(QDir(folder).filePath("notes.txt"));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(saved.readAll() == payload());

  std::vector<DownloadedInfo> records = download_record::ReadRecordFile("downloaded.dat").records;
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].nID, 1);
  EXPECT_EQ(download_record::FieldText(records[0].filename), "notes.txt");
  EXPECT_EQ(download_record::FieldText(records[0].savePath),
            QDir(folder).filePath("notes.txt").toStdString());
  EXPECT_EQ(download_record::FieldText(records[0].bytesReceived),
            std::to_string(payload().size()));
  EXPECT_EQ(records[0].bIsComplete, 1);

  run("notes(1).txt", 2);
  EXPECT_EQ(offered, std::vector<std::wstring>{L"notes(1).txt"});
  records = download_record::ReadRecordFile("downloaded.dat").records;
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].nID, 2);
  EXPECT_EQ(download_record::FieldText(records[1].filename), "notes(1).txt");
  QFile second(QDir(folder).filePath("notes(1).txt"));
  ASSERT_TRUE(second.open(QIODevice::ReadOnly));
  EXPECT_TRUE(second.readAll() == payload());
}

}  // namespace
