#ifndef TESTS_SUPPORT_TEST_ENVIRONMENT_H_
#define TESTS_SUPPORT_TEST_ENVIRONMENT_H_

#include <QString>
#include <QStringList>

namespace test {

// The temporary directory the test main made HOME and the working directory.
QString homeDir();

// The source tree (for fixtures next to the tests) and the deliverables' output directory.
QString sourceDir();
QString outDir();

// Qt warnings fail a test unless it lists them here first (a substring of the message).
void expectQtWarning(const QString& fragment);

// Installs the message handler that turns unexpected Qt warnings into test failures.
void installQtMessageHandler();

}  // namespace test

#endif  // TESTS_SUPPORT_TEST_ENVIRONMENT_H_
