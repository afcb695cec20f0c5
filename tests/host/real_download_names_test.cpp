// Names of real downloads through the browser context on the real engine: downloads of one name
// started together end as separate files with separate records, and the name offered starts
// from the server's suggestion, whatever files the download folder holds.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStandardPaths>

#include <set>
#include <string>
#include <vector>

#include "applications/client/client/downloads/download_record.h"
#include "tests/host/real_download_fixture.h"

namespace {

QByteArray payload(char seed) { return test::patternedBytes(200 * 1024, seed); }

class RealDownloadNamesTest : public test::RealDownloadFixture {
 protected:
  void SetUp() override {
    for (char seed : {'a', 'b', 'c'}) {
      test::LocalHttpServer::Response report =
          test::attachment("report.pdf", payload(seed), "application/pdf");
      // Slow enough that the three transfers overlap.
      report.chunkSize = 16 * 1024;
      report.chunkDelayMs = 100;
      server.route(QStringLiteral("/%1").arg(seed), report);
    }
    RealDownloadFixture::SetUp();
  }

  void download(char seed) { openPage(QStringLiteral("/%1").arg(seed)); }
};

TEST_F(RealDownloadNamesTest, DownloadsOfOneNameStartedTogetherKeepTheirOwnFiles) {
  DownloadedInfo earlier;
  earlier.nID = 1;
  download_record::SetFieldText(earlier.filename, "report.pdf");
  ASSERT_TRUE(download_record::SaveRecords(download_record::kRecordFile, {earlier}));
  startContext();
  for (char seed : {'a', 'b', 'c'}) download(seed);
  ASSERT_TRUE(waitForRecords(4));

  const std::set<std::wstring> offered(view->offeredNames.begin(), view->offeredNames.end());
  EXPECT_EQ(offered, (std::set<std::wstring>{L"report(1).pdf", L"report(2).pdf",
                                             L"report(3).pdf"}));
  const std::vector<DownloadedInfo> records =
      download_record::ReadRecordFile(download_record::kRecordFile).records;
  std::set<int32_t> numbers;
  QSet<QByteArray> contents;
  for (size_t i = 1; i < records.size(); ++i) {
    numbers.insert(records[i].nID);
    QFile saved(QString::fromStdString(download_record::FieldText(records[i].savePath)));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << saved.fileName().toStdString();
    contents.insert(saved.readAll());
  }
  EXPECT_EQ(numbers, (std::set<int32_t>{2, 3, 4}));
  EXPECT_EQ(contents.size(), 3);
  for (char seed : {'a', 'b', 'c'}) EXPECT_TRUE(contents.contains(payload(seed))) << seed;
}

// The engine would offer "report (1).pdf" beside a report.pdf in its download folder; the
// program offers the server's name, which no record holds.
TEST_F(RealDownloadNamesTest, FileOnDiskWithoutARecordLeavesTheSuggestionUnchanged) {
  const QString engineFolder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  ASSERT_TRUE(QDir().mkpath(engineFolder));
  QFile existing(QDir(engineFolder).filePath("report.pdf"));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.write("kept");
  existing.close();
  QFile::copy(existing.fileName(), QDir(folder).filePath("report.pdf"));
  startContext();
  download('a');
  ASSERT_TRUE(waitForRecords(1));
  EXPECT_EQ(view->offeredNames, std::vector<std::wstring>{L"report.pdf"});
}

}  // namespace
