#ifndef TESTS_HOST_REAL_DOWNLOAD_FIXTURE_H_
#define TESTS_HOST_REAL_DOWNLOAD_FIXTURE_H_

#include <QString>
#include <QWidget>

#include <memory>

#include "applications/client/client/context/browser_context_impl.h"
#include "tests/host/case_directory_test.h"
#include "tests/host/service_view.h"
#include "tests/support/local_http_server.h"
#include "tests/support/served_files.h"

namespace test {

// Real downloads on the real engine through the browser context, each test in a fresh working
// directory (where downloaded.dat lives) with a shown window for the pages. A test routes its
// files on `server`, then calls this SetUp.
class RealDownloadFixture : public CaseDirectoryTest {
 protected:
  void SetUp() override;
  // Ends the context while the test's directory is still the working directory.
  void TearDown() override;

  // A browser context whose windows save every download in `folder` under the name they are
  // offered; `view` is its window. The previous context, if any, ends first.
  void startContext();
  // Opens `path` of the server in a new page of the context's window.
  void openPage(const QString& path);
  // Waits until the record file in the working directory holds `count` records.
  bool waitForRecords(size_t count, int timeoutMs = 90000);

  LocalHttpServer server;
  QWidget window;
  // Where the window saves downloads: "saved" in the test's directory.
  QString folder;
  std::unique_ptr<BrowserContextImpl> context;
  ServiceView* view = nullptr;
};

}  // namespace test

#endif  // TESTS_HOST_REAL_DOWNLOAD_FIXTURE_H_
