// Reading password-protected zip archives: entries, the cipher, and the page-address rule.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <string>

#include "platform/archive/cef_stream_reader.h"
#include "platform/archive/cef_zip_reader.h"
#include "platform/archive/resource_archive.h"

namespace {

class ArchiveReadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Compressible text is deflated, a short text is stored: both paths of the reader.
    write("page.html", std::string(20000, 'x') + "<title>end</title>");
    write("index", "<html>index without extension</html>");
    write("about.html", "about");
    write("a", "a");
    // The sub folder gives zip -r an entry with a folder in its name, sub/style.css.
    QDir().mkpath("content/sub");
    write("sub/style.css", "body{}");
    QProcess zip;
    zip.setWorkingDirectory("content");
    zip.start("zip", {"-q", "-r", "-P", "korvid", "../site.zip", "."});
    ASSERT_TRUE(zip.waitForFinished(30000));
    ASSERT_EQ(zip.exitCode(), 0);
  }

  void write(const QString& name, const std::string& content) {
    QDir().mkpath("content");
    QFile file("content/" + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content.data(), static_cast<qint64>(content.size()));
  }

  // Reads the current entry in 1000-byte chunks until ReadFile returns 0 at the end or a negative
  // value on failure; *last keeps that final result, and -100 marks that OpenFile refused.
  static std::string readEntry(CefZipReader& zip, const CefString& password, int* last) {
    std::string content;
    if (!zip.OpenFile(password)) {
      *last = -100;
      return content;
    }
    char buffer[1000];
    while ((*last = zip.ReadFile(buffer, sizeof(buffer))) > 0) content.append(buffer, *last);
    zip.CloseFile();
    return content;
  }
};

TEST_F(ArchiveReadingTest, ZipReaderDecryptsStoredAndDeflatedEntries) {
  CefRefPtr<CefZipReader> zip = CefZipReader::Create(CefStreamReader::CreateForFile("site.zip"));
  ASSERT_TRUE(zip);
  ASSERT_TRUE(zip->MoveToFile("page.html", true));
  int last = 0;
  EXPECT_EQ(readEntry(*zip, "korvid", &last), std::string(20000, 'x') + "<title>end</title>");
  // A last result of 0 means the read ended normally rather than failing.
  EXPECT_EQ(last, 0);
  ASSERT_TRUE(zip->MoveToFile("a", true));
  EXPECT_EQ(readEntry(*zip, "korvid", &last), "a");
  EXPECT_EQ(last, 0);
  // A wrong password never yields content that passes as the entry.
  for (const char* wrong : {"", "korvie", "KORVID"}) {
    ASSERT_TRUE(zip->MoveToFile("page.html", true));
    readEntry(*zip, wrong, &last);
    EXPECT_LT(last, 0) << wrong;
  }
}

TEST_F(ArchiveReadingTest, BadInputGivesNoReader) {
  // A missing file gives no stream, and a non-zip stream or a null one gives no zip reader.
  EXPECT_FALSE(CefStreamReader::CreateForFile("missing.zip"));
  EXPECT_FALSE(CefZipReader::Create(CefStreamReader::CreateForFile("content/about.html")));
  EXPECT_FALSE(CefZipReader::Create(nullptr));
}

TEST_F(ArchiveReadingTest, PageAddressesMapToEntries) {
  std::unique_ptr<vesk::ResourceArchive> archive = vesk::ResourceArchive::Load("site.zip", "korvid");
  ASSERT_TRUE(archive);
  // Going by the cases, an empty path gives index, and a path matches its exact entry or that name
  // plus .html; no other extension or folder default is tried.
  const struct {
    const char* path;
    const char* content;
  } cases[] = {
      {"", "<html>index without extension</html>"},
      {"index", "<html>index without extension</html>"},
      {"about", "about"},
      {"about.html", "about"},
      {"sub/style.css", "body{}"},
      {"sub/style", nullptr},
      {"missing", nullptr},
      {"about.htm", nullptr},
  };
  for (const auto& c : cases) {
    const std::string* entry = archive->Find(c.path);
    if (!c.content) {
      EXPECT_EQ(entry, nullptr) << c.path;
      continue;
    }
    ASSERT_NE(entry, nullptr) << c.path;
    EXPECT_EQ(*entry, c.content) << c.path;
  }
  // Load fails outright on a wrong or empty password or a missing file, instead of giving an
  // archive that finds nothing.
  EXPECT_FALSE(vesk::ResourceArchive::Load("site.zip", "wrong"));
  EXPECT_FALSE(vesk::ResourceArchive::Load("site.zip", ""));
  EXPECT_FALSE(vesk::ResourceArchive::Load("missing.zip", "korvid"));
}

}  // namespace
