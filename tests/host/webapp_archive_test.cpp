// The built-in pages' archive made by the build: every page of the source folder, under its path
// there, encrypted with the archive password of the deployment settings beside the program.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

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

// The archive's entries read with `password` by the unzip tool (the system's minizip cannot
// decrypt); an entry that does not decrypt is missing.
Files readArchive(const QString& path, const QString& password) {
  Files entries;
  QProcess list;
  list.start("unzip", {"-Z1", path});
  if (!list.waitForFinished() || list.exitCode() != 0)
    return entries;
  for (const QByteArray& name : list.readAllStandardOutput().split('\n')) {
    if (name.isEmpty() || name.endsWith('/'))
      continue;
    QProcess extract;
    extract.start("unzip", {"-P", password, "-p", path, QString::fromUtf8(name)});
    if (extract.waitForFinished() && extract.exitStatus() == QProcess::NormalExit &&
        extract.exitCode() == 0)
      entries[name.toStdString()] = extract.readAllStandardOutput();
  }
  return entries;
}

TEST(WebappArchive, HoldsEveryPageEncryptedWithTheDeploymentPassword) {
  const QString archive = test::outDir() + "/webapp.zip";
  const Files pages = sourcePages();
  if (pages.empty()) {
    EXPECT_FALSE(QFile::exists(archive));
    return;
  }
  const base::files::DeploymentSettings deployment(
      (test::outDir() + "/deployment.ini").toStdString());
  const QString password = QString::fromStdString(deployment.archivePassword());
  ASSERT_FALSE(password.isEmpty());
  EXPECT_EQ(readArchive(archive, password), pages);
  EXPECT_TRUE(readArchive(archive, password + "x").empty());
}

}  // namespace
