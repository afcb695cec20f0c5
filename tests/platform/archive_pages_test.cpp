// Built-in pages served from a password-protected archive under "chrome://".
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include <memory>
#include <string>

#include "platform/cef_browser_settings.h"
#include "platform/cef_frame.h"
#include "platform/quv_browser_host.h"
#include "platform/vesk.h"
#include "tests/platform/recording_delegate.h"

namespace {

using Event = test::RecordingDelegate::Event;

// Packs `files` (name, content) with traditional zip encryption; returns the archive's path.
QString packArchive(const QString& name, const QList<QPair<QString, QByteArray>>& files,
                    const QString& password) {
  // Files are written into <name>_content and zip runs there, so entries carry bare names such as
  // index.html.
  const QString folder = QDir::current().filePath(name + "_content");
  QDir().mkpath(folder);
  // -P sets the traditional encryption password; the archive path is absolute, so the working
  // directory does not affect it.
  QStringList arguments{"-q", "-P", password, QDir::current().filePath(name + ".zip")};
  for (const auto& file : files) {
    QFile out(QDir(folder).filePath(file.first));
    // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions
    // returning void.
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file.second);
    arguments << file.first;
  }
  QProcess zip;
  zip.setWorkingDirectory(folder);
  zip.start("zip", arguments);
  // Waits up to 30 seconds; on a timeout the test fails, but the path is still returned.
  EXPECT_TRUE(zip.waitForFinished(30000));
  EXPECT_EQ(zip.exitCode(), 0);
  return QDir::current().filePath(name + ".zip");
}

class ArchivePageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    archive = packArchive("webapp",
                          {{"index.html", "<html><head><title>Settings page</title>"
                                          "<link rel='stylesheet' href='style.css'></head>"
                                          "<body>settings</body></html>"},
                           {"style.css", "body { color: rgb(1, 2, 3); }"}},
                          "korvid");
    // WA_NativeWindow gives the widget its own native window, so winId() is a real handle to
    // create the browser in.
    container.setAttribute(Qt::WA_NativeWindow);
    container.resize(400, 300);
    container.show();
    host.reset(new vesk::QuvBrowserHost(&delegate));
  }

  int open(const std::wstring& address) {
    // The returned browser id is what GetBrowser takes.
    return host->NewPage(container.winId(), address, CefBrowserSettings(), false);
  }

  QString archive;
  QWidget container;
  test::RecordingDelegate delegate;
  std::unique_ptr<vesk::QuvBrowserHost> host;
};

TEST_F(ArchivePageTest, MappedArchiveServesItsPagesUnderChromeAddresses) {
  ASSERT_TRUE(vesk::InsertResourceFileMap(L"settings", archive.toStdWString(), L"korvid"));
  const int id = open(L"chrome://settings/index");
  const int end = delegate.waitFor("loadEnd");
  // A negative index means no matching event arrived.
  ASSERT_GE(end, 0);
  EXPECT_EQ(delegate.at(end).number, 200);
  EXPECT_EQ(delegate.at(end).text, L"chrome://settings/index");
  EXPECT_GE(delegate.find("address", [](const Event& e) {
    return e.text == L"chrome://settings/index";
  }), 0);
  EXPECT_GE(delegate.waitFor("title", [](const Event& e) { return e.text == L"Settings page"; }),
            0);
  // The style sheet came from the archive too, by its relative address.
  host->GetBrowser(id)->GetMainFrame()->ExecuteJavaScript(
      "document.title = getComputedStyle(document.body).color;", "", 0);
  EXPECT_GE(delegate.waitFor("title", [](const Event& e) { return e.text == L"rgb(1, 2, 3)"; }),
            0);
  EXPECT_EQ(delegate.find("loadError"), -1);
  // The program reads entries of the served archive too (the load-error page's template).
  std::string entry;
  // The mapped name matches regardless of case: SETTINGS reads what was mapped as settings.
  EXPECT_TRUE(vesk::ReadResourceFile(L"SETTINGS", "index", entry));
  EXPECT_NE(entry.find("Settings page"), std::string::npos) << entry;
  EXPECT_FALSE(vesk::ReadResourceFile(L"other", "index", entry));
}

struct BadArchive {
  const char* name;
  const wchar_t* password;
  bool notAZip;
};

// Runs the same body for each BadArchive value, with the good archive still packed by SetUp.
class BadArchiveTest : public ArchivePageTest, public ::testing::WithParamInterface<BadArchive> {};

TEST_P(BadArchiveTest, NothingIsServedAndTheLoadFails) {
  QString path = archive;
  // Plain text under a .zip name, so the mapping is handed a readable file that is not an archive.
  if (GetParam().notAZip) {
    path = QDir::current().filePath("plain.zip");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is not an archive");
  }
  // A good mapping first, so that the failure must also take it away.
  ASSERT_TRUE(vesk::InsertResourceFileMap(L"settings", archive.toStdWString(), L"korvid"));
  // The failed mapping must also drop the good one made just above, as the read below shows.
  EXPECT_FALSE(vesk::InsertResourceFileMap(L"settings", path.toStdWString(), GetParam().password));
  std::string entry;
  EXPECT_FALSE(vesk::ReadResourceFile(L"settings", "index", entry));
  open(L"chrome://settings/index");
  const int error = delegate.waitFor("loadError");
  ASSERT_GE(error, 0);
  EXPECT_EQ(delegate.at(error).detail, L"chrome://settings/index");
  EXPECT_EQ(delegate.find("title", [](const Event& e) { return e.text == L"Settings page"; }), -1);
  // The engine titles the page it could not load by its address: the built-in one.
  EXPECT_GE(delegate.waitFor("title", [](const Event& e) {
              return e.text == L"chrome://settings/index";
            }), 0);
  // No title containing "quv-" may appear.
  EXPECT_EQ(delegate.find("title", [](const Event& e) {
              return e.text.find(L"quv-") != std::wstring::npos;
            }), -1);
}

// The name generator gives instances such as
// Inputs/BadArchiveTest.NothingIsServedAndTheLoadFails/WrongPassword.
INSTANTIATE_TEST_SUITE_P(Inputs, BadArchiveTest,
                         ::testing::Values(BadArchive{"WrongPassword", L"wrong", false},
                                           BadArchive{"NotAZip", L"korvid", true}),
                         [](const ::testing::TestParamInfo<BadArchive>& info) {
                           return info.param.name;
                         });

TEST_F(ArchivePageTest, MissingEntryFailsTheLoad) {
  ASSERT_TRUE(vesk::InsertResourceFileMap(L"settings", archive.toStdWString(), L"korvid"));
  std::string entry;
  // The archive is good and only the entry is missing, yet both the read and the page load fail.
  EXPECT_FALSE(vesk::ReadResourceFile(L"settings", "missing", entry));
  open(L"chrome://settings/missing");
  const int error = delegate.waitFor("loadError");
  ASSERT_GE(error, 0);
  EXPECT_EQ(delegate.at(error).detail, L"chrome://settings/missing");
}

}  // namespace
