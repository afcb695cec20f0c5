// The download record when it cannot be saved, with the real engine through the browser context:
// the failure is logged with the path and the reason, the records stay in memory and are saved
// at the next change once the directory can be written; temporary files of interrupted saves go
// at start.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "applications/client/client/downloads/download_record.h"
#include "tests/host/real_download_fixture.h"

namespace {

QByteArray payload(char seed) { return test::patternedBytes(200 * 1024, seed); }

// Root may write anywhere that is not immutable, so for root the directory is made immutable.
bool setWritable(const QString& dir, bool writable) {
  if (geteuid() != 0)
    return QFile::setPermissions(dir, writable ? QFile::ReadOwner | QFile::WriteOwner |
                                                     QFile::ExeOwner
                                               : QFile::ReadOwner | QFile::ExeOwner);
  return QProcess::execute(QStringLiteral("chattr"), {writable ? "-i" : "+i", dir}) == 0;
}

bool canCreateIn(const QString& dir) {
  QFile probe(QDir(dir).filePath("probe"));
  const bool created = probe.open(QIODevice::WriteOnly);
  if (created)
    probe.remove();
  return created;
}

// Keeps what the program writes to standard error while it lives.
class ErrorLog {
 public:
  ErrorLog() : previous_(std::cerr.rdbuf(text_.rdbuf())) {}
  ~ErrorLog() { std::cerr.rdbuf(previous_); }
  std::string text() const { return text_.str(); }

 private:
  std::ostringstream text_;
  std::streambuf* previous_;
};

class RecordSavingTest : public test::RealDownloadFixture {
 protected:
  void SetUp() override {
    server.route("/first.bin", test::attachment("first.bin", payload(1)));
    server.route("/second.bin", test::attachment("second.bin", payload(2)));
    RealDownloadFixture::SetUp();
    home = QDir::currentPath();
    work = QDir(home).filePath("work");
    ASSERT_TRUE(QDir().mkpath(work));
    ASSERT_EQ(::chdir(work.toLocal8Bit().constData()), 0);
  }

  void TearDown() override {
    setWritable(work, true);
    context.reset();
    ASSERT_EQ(::chdir(home.toLocal8Bit().constData()), 0);
    RealDownloadFixture::TearDown();
  }

  // Downloads `name` until its file is saved whole.
  bool download(const char* name) {
    openPage(QString("/") + name);
    const QString path = QDir(folder).filePath(name);
    return QTest::qWaitFor([&] { return QFileInfo(path).size() == payload(0).size(); }, 60000);
  }

  QString home;
  QString work;
};

TEST_F(RecordSavingTest, AFailedSaveIsLoggedAndTheRecordsAreSavedOnceTheDirectoryIsWritable) {
  ASSERT_TRUE(setWritable(work, false));
  if (canCreateIn(work))
    GTEST_SKIP() << "no way to make a directory unwritable for this user here";

  ErrorLog log;
  startContext();
  ASSERT_TRUE(download("first.bin"));
  const std::string record = QDir(work).filePath("downloaded.dat").toStdString();
  ASSERT_TRUE(QTest::qWaitFor([&] { return log.text().find(record) != std::string::npos; },
                              30000))
      << "the failed save is not logged with its path: " << log.text();
  EXPECT_NE(log.text().find(std::strerror(geteuid() == 0 ? EPERM : EACCES)), std::string::npos)
      << log.text();
  EXPECT_FALSE(QFile::exists(QString::fromStdString(record)));

  // The next change saves every record kept so far.
  ASSERT_TRUE(setWritable(work, true));
  ASSERT_TRUE(download("second.bin"));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return download_record::ReadRecordFile(record).records.size() == 2; }, 30000));
  const std::vector<DownloadedInfo> records = download_record::ReadRecordFile(record).records;
  EXPECT_EQ(download_record::FieldText(records[0].filename), "first.bin");
  EXPECT_EQ(download_record::FieldText(records[1].filename), "second.bin");
  context.reset();
  EXPECT_EQ(QDir(work).entryList(QDir::Files), QStringList{"downloaded.dat"});
}

TEST_F(RecordSavingTest, TemporariesOfInterruptedSavesAreRemovedAtStart) {
  const QStringList leftovers = {"downloaded.dat.Ab3xZ9", "downloaded.dat.000000"};
  const QStringList others = {"downloaded.dat.bak", "downloaded.dat.Ab3xZ9x", "notes.txt.Ab3xZ9",
                              "downloaded.dat.Ab-xZ9"};
  for (const QString& name : leftovers + others) {
    QFile file(QDir(work).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("partial");
  }
  startContext();
  context.reset();
  for (const QString& name : leftovers)
    EXPECT_FALSE(QFile::exists(QDir(work).filePath(name))) << name.toStdString();
  for (const QString& name : others)
    EXPECT_TRUE(QFile::exists(QDir(work).filePath(name))) << name.toStdString();
}

}  // namespace
