// A real download with the real engine, through the browser context: the file is saved where the
// window said, its record is in downloaded.dat, and the next run knows it (the same file is then
// offered under a new name and gets the next record number).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <string>
#include <vector>

#include "applications/client/client/downloads/download_record.h"
#include "tests/host/real_download_fixture.h"

namespace {

QByteArray payload() { return test::patternedBytes(300 * 1024, 13); }

class RealDownloadTest : public test::RealDownloadFixture {
 protected:
  void SetUp() override {
    server.route("/notes.txt", test::attachment("notes.txt", payload()));
    RealDownloadFixture::SetUp();
  }

  // One run of the program: a context with one window, downloading the served file, until the
  // record file holds `records` records.
  void run(size_t records) {
    startContext();
    openPage("/notes.txt");
    EXPECT_TRUE(waitForRecords(records));
    offered = view->offeredNames;
    context.reset();
  }

  std::vector<std::wstring> offered;
};

TEST_F(RealDownloadTest, SavedFileAndItsRecordOutliveTheRun) {
  run(1);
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

  run(2);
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
