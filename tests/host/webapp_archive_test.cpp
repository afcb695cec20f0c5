// The built-in pages' archive made by the build: every page of the source folder, under its path
// there, encrypted with the archive password of the deployment settings beside the program.
#include <gtest/gtest.h>

#include <minizip/unzip.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <map>
#include <string>

#include "base/deployment_settings.h"
#include "tests/support/test_environment.h"

namespace {

using Files = std::map<std::string, QByteArray>;

Files sourcePages() {
  const QDir folder(test::sourceDir() + "/applications/client/webapp");
  Files pages;
  QDirIterator it(folder.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString name = folder.relativeFilePath(path);
    if (name == "CMakeLists.txt")
      continue;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
      pages[name.toStdString()] = file.readAll();
  }
  return pages;
}

// The archive's entries read with `password`; an entry that does not open or read is missing.
Files readArchive(const std::string& path, const std::string& password) {
  Files entries;
  unzFile zip = unzOpen64(path.c_str());
  if (!zip)
    return entries;
  for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
    char name[1024];
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
      continue;
    if (unzOpenCurrentFilePassword(zip, password.c_str()) != UNZ_OK)
      continue;
    QByteArray content;
    char buffer[4096];
    int read = 0;
    while ((read = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
      content.append(buffer, read);
    // A wrong password shows at the end, as a failed check of the content.
    if (unzCloseCurrentFile(zip) == UNZ_OK && read == 0)
      entries[name] = content;
  }
  unzClose(zip);
  return entries;
}

TEST(WebappArchive, HoldsEveryPageEncryptedWithTheDeploymentPassword) {
  const std::string archive = (test::outDir() + "/webapp.zip").toStdString();
  const Files pages = sourcePages();
  if (pages.empty()) {
    EXPECT_FALSE(QFile::exists(QString::fromStdString(archive)));
    return;
  }
  const base::files::DeploymentSettings deployment(
      (test::outDir() + "/deployment.ini").toStdString());
  ASSERT_FALSE(deployment.archivePassword().empty());
  EXPECT_EQ(readArchive(archive, deployment.archivePassword()), pages);
  EXPECT_TRUE(readArchive(archive, deployment.archivePassword() + "x").empty());
  EXPECT_TRUE(readArchive(archive, "").empty());
}

}  // namespace
