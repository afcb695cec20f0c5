/*
 * Fails if any header or source outside the platform layer's Qt WebEngine folder includes a Qt
 * WebEngine header, and lists every such file. It walks the base, platform and applications
 * folders recursively and matches each whole file against one include pattern.
 */
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include "tests/support/test_environment.h"

namespace {

// The engine stays behind the platform layer: in the program's code only the layer's Qt WebEngine
// folder may name Qt WebEngine's headers.
TEST(IncludeRuleTest, QtWebEngineHeadersOnlyInsideThePlatformImplementation) {
  const QString root = test::sourceDir();
  // Multiline mode anchors ^ at every line start, so an include anywhere in a file matches, but a
  // commented-out one does not.
  const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*[<\"]QtWebEngine|"
                                                  "^\\s*#\\s*include\\s*[<\"]QWebEngine"),
                                   QRegularExpression::MultilineOption);
  QStringList offenders;
  int scanned = 0;
  for (const QString& folder : {QStringLiteral("base"), QStringLiteral("platform"),
                                QStringLiteral("applications")}) {
    QDirIterator it(root + "/" + folder, {"*.h", "*.cpp"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      if (path.startsWith(root + "/platform/qtwebengine/")) continue;
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
      ++scanned;
      if (include.match(QString::fromUtf8(file.readAll())).hasMatch()) offenders << path;
    }
  }
  // More than 30 scanned files shows the root was found. A wrong root would scan nothing, and the
  // test would pass empty.
  EXPECT_GT(scanned, 30);
  EXPECT_TRUE(offenders.isEmpty()) << offenders.join(", ").toStdString();
}

}  // namespace
