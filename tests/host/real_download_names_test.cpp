// Names of real downloads through the browser context on the real engine: downloads of one name
// started together end as separate files with separate records, and the name offered starts
// from the server's suggestion, whatever files the download folder holds.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "applications/client/client/browser_context_impl.h"
#include "applications/client/client/download_record.h"
#include "tests/host/case_directory_test.h"
#include "tests/host/service_view.h"
#include "tests/support/local_http_server.h"

namespace {

QByteArray payload(char seed) {
  QByteArray bytes(200 * 1024, Qt::Uninitialized);
  for (int i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * seed + i / 977) % 256);
  return bytes;
}

test::LocalHttpServer::Response report(const QByteArray& body) {
  test::LocalHttpServer::Response file;
  file.contentType = "application/pdf";
  file.body = body;
  // Slow enough that the three transfers overlap.
  file.chunkSize = 16 * 1024;
  file.chunkDelayMs = 100;
  file.headers.append(qMakePair(QByteArray("Content-Disposition"),
                                QByteArray("attachment; filename=\"report.pdf\"")));
  return file;
}

class RealDownloadNamesTest : public test::CaseDirectoryTest {
 protected:
  void SetUp() override {
    test::CaseDirectoryTest::SetUp();
    for (char seed : {'a', 'b', 'c'})
      server.route(QStringLiteral("/%1").arg(seed), report(payload(seed)));
    ASSERT_TRUE(server.start());
    window.resize(640, 480);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    folder = QDir::current().filePath("saved");
    ASSERT_TRUE(QDir().mkpath(folder));
  }

  void startContext() {
    context = std::make_unique<BrowserContextImpl>([&](BrowserContext*) {
      view = new test::ServiceView(window.winId(), window.winId());
      view->saveFolder = folder.toStdWString();
      return view;
    });
    context->AddNewView(std::wstring());
  }

  void download(char seed) {
    context->NewPage(window.winId(),
                     server.url(QStringLiteral("/%1").arg(seed)).toString().toStdWString());
  }

  test::LocalHttpServer server;
  QWidget window;
  QString folder;
  std::unique_ptr<BrowserContextImpl> context;
  test::ServiceView* view = nullptr;
};

TEST_F(RealDownloadNamesTest, DownloadsOfOneNameStartedTogetherKeepTheirOwnFiles) {
  DownloadedInfo earlier;
  earlier.nID = 1;
  download_record::SetFieldText(earlier.filename, "report.pdf");
  ASSERT_TRUE(download_record::SaveRecords(download_record::kRecordFile, {earlier}));
  startContext();
  for (char seed : {'a', 'b', 'c'}) download(seed);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return download_record::ReadRecordFile(download_record::kRecordFile).records.size() == 4; },
      90000));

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
  context.reset();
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
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return download_record::ReadRecordFile(download_record::kRecordFile).records.size() == 1; },
      90000));
  EXPECT_EQ(view->offeredNames, std::vector<std::wstring>{L"report.pdf"});
  context.reset();
}

}  // namespace
