/*
 * Prepares each real-download test. SetUp starts the local server, shows a real window and creates
 * the "saved" folder. startContext then builds a context whose one view saves into that folder,
 * and openPage loads server paths into that window. waitForRecords polls downloaded.dat. TearDown
 * ends the context first, so it finishes in the test's directory.
 */
#include "tests/host/real_download_fixture.h"

#include <QDir>
#include <QTest>

#include "applications/client/client/downloads/download_record.h"

namespace test {

void RealDownloadFixture::SetUp() {
  CaseDirectoryTest::SetUp();
  ASSERT_TRUE(server.start());
  window.resize(640, 480);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  folder = QDir::current().filePath("saved");
  ASSERT_TRUE(QDir().mkpath(folder));
}

void RealDownloadFixture::TearDown() {
  context.reset();
  CaseDirectoryTest::TearDown();
}

void RealDownloadFixture::startContext() {
  context.reset();
  // The context calls this factory to make its view, and the fixture keeps that view as a plain
  // pointer.
  context = std::make_unique<BrowserContextImpl>([this](BrowserContext*) {
    view = new ServiceView(window.winId(), window.winId());
    view->saveFolder = folder.toStdWString();
    return view;
  });
  context->AddNewView(std::wstring());
}

void RealDownloadFixture::openPage(const QString& path) {
  context->NewPage(window.winId(), server.url(path).toString().toStdWString());
}

// The record file is read again on each poll, so only records actually written to disk count.
bool RealDownloadFixture::waitForRecords(size_t count, int timeoutMs) {
  return QTest::qWaitFor(
      [&] {
        return download_record::ReadRecordFile(download_record::kRecordFile).records.size() ==
               count;
      },
      timeoutMs);
}

}  // namespace test
