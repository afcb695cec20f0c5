// The window library's entry points: the application they make, and the engine's loop that
// AppExec runs until the program quits it. The application is made here, once per process.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTimer>

#include "applications/client/panora/panora.h"
#include "platform/cef_process.h"

namespace {

// Runs AppExec with the loop quit from inside after `quitAfterMs`; true when it returned 0 and
// the quitting timer had run.
bool runUntilQuit(int quitAfterMs) {
  bool quitting = false;
  QTimer::singleShot(quitAfterMs, qApp, [&quitting] {
    quitting = true;
    CefQuitMessageLoop();
  });
  const int result = AppExec();
  return quitting && result == 0;
}

TEST(EntryPoints, AppInitMakesTheApplicationAndAppExecEndsWithZero) {
  static char program[] = "host_entry_points_test";
  static char* argv[] = {program, nullptr};
  AppInit(1, argv);
  ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
  EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_EnableHighDpiScaling));
  EXPECT_TRUE(QCoreApplication::libraryPaths().contains(QDir::current().canonicalPath()));
  EXPECT_EQ(QCoreApplication::arguments(), QStringList{program});

  StartMessageLoop();
  EXPECT_TRUE(runUntilQuit(60));
  // The pump stops and starts again; the loop runs and ends as before.
  StopMessageLoop();
  StartMessageLoop();
  EXPECT_TRUE(runUntilQuit(120));
  StopMessageLoop();
}

}  // namespace
