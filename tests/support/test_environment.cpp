/*
 * Reads the test's directories from environment variables and installs a Qt message handler. The
 * handler echoes every message to stderr and fails the running test on any warning or critical
 * message that contains none of the expected fragments. expectQtWarning adds fragments to one list
 * for the whole process.
 */
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>

namespace test {
namespace {

QStringList& expectedWarnings() {
  // A function-local static, built on first use. Fragments added by one test stay accepted for
  // every later test in the process.
  static QStringList warnings{
      // Qt WebEngine and Xvfb chatter that says nothing about the code under test.
      QStringLiteral("Sandboxing disabled by user"),
      QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set"),
      QStringLiteral("Release of profile requested but WebEnginePage still not deleted"),
      QStringLiteral("GL"),
      QStringLiteral("libEGL"),
      QStringLiteral("Glx"),
      QStringLiteral("dbus"),
      QStringLiteral("DBus"),
  };
  return warnings;
}

void handleQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
  std::fprintf(stderr, "%s\n", qPrintable(message));
  // Only warnings and critical messages are checked; debug and info messages are just printed.
  if (type != QtWarningMsg && type != QtCriticalMsg)
    return;
  for (const QString& fragment : expectedWarnings()) {
    // Plain substring match, so "GL" also accepts any message containing those two letters, such
    // as "OpenGL".
    if (message.contains(fragment))
      return;
  }
  ADD_FAILURE() << "unexpected Qt warning: " << message.toStdString();
}

}  // namespace

// Each returns an empty string when its variable is unset.
QString homeDir() { return QString::fromLocal8Bit(qgetenv("HOME")); }
QString sourceDir() { return QString::fromLocal8Bit(qgetenv("PANORA_SOURCE_DIR")); }
QString outDir() { return QString::fromLocal8Bit(qgetenv("PANORA_OUT_DIR")); }

void expectQtWarning(const QString& fragment) { expectedWarnings().append(fragment); }

void installQtMessageHandler() { qInstallMessageHandler(handleQtMessage); }

}  // namespace test
