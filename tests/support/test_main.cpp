// Shared main of every test: a fresh temporary HOME and working directory per test process, so
// tests never touch the user's files and `ctest -j` is safe.
#include <gtest/gtest.h>

#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "tests/support/test_environment.h"

#ifdef PANORA_TEST_GUI
#include <QApplication>
#endif

// A test binary may define this to prepare what must exist before the application object
// (for example the engine's URL schemes).
extern "C" __attribute__((weak)) void panoraTestBeforeApplication();

int main(int argc, char** argv) {
  char home_template[] = "/tmp/panora-test-XXXXXX";
  const char* home = mkdtemp(home_template);
  if (!home || chdir(home) != 0) {
    std::perror("test home");
    return 2;
  }
  setenv("HOME", home, 1);
  setenv("XDG_CONFIG_HOME", (std::string(home) + "/.config").c_str(), 1);
  setenv("XDG_CACHE_HOME", (std::string(home) + "/.cache").c_str(), 1);
  setenv("XDG_DATA_HOME", (std::string(home) + "/.local/share").c_str(), 1);
  setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);

  ::testing::InitGoogleTest(&argc, argv);
  test::installQtMessageHandler();
  if (panoraTestBeforeApplication)
    panoraTestBeforeApplication();
#ifdef PANORA_TEST_GUI
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  const int result = RUN_ALL_TESTS();
#else
  const int result = RUN_ALL_TESTS();
#endif
  if (!getenv("PANORA_KEEP_TEST_HOME"))
    QDir(QString::fromLocal8Bit(home)).removeRecursively();
  return result;
}
