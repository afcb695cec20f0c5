// Shared main of every test: a fresh temporary HOME and working directory per test process, so
// tests never touch the user's files and `ctest -j` is safe.
#include <gtest/gtest.h>

#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/support/test_environment.h"

#ifdef PANORA_TEST_GUI
#include <QApplication>
#endif

// A test binary may define this to prepare what must exist before the application object
// (for example the engine's URL schemes).
extern "C" __attribute__((weak)) void panoraTestBeforeApplication();

// A test binary that starts the engine through the layer is the engine's helper too: this runs a
// helper process and answers its exit code, or -1 in the test process itself.
extern "C" __attribute__((weak)) int panoraTestEngineHelper(int argc, char** argv);

// A test binary that starts the engine through the layer gives its application object the
// engine's arguments here.
extern "C" __attribute__((weak)) void panoraTestApplicationArguments(int* argc, char*** argv);

int main(int argc, char** argv) {
  if (panoraTestEngineHelper) {
    const int helperExitCode = panoraTestEngineHelper(argc, argv);
    if (helperExitCode >= 0) return helperExitCode;
  }
  char home_template[] = "/tmp/panora-test-XXXXXX";
  const char* home = mkdtemp(home_template);
  if (!home || chdir(home) != 0) {
    std::perror("test home");
    return 2;
  }
  setenv("HOME", home, 1);
  // Settings files follow HOME unless a test sets its own configuration directory.
  unsetenv("XDG_CONFIG_HOME");
  setenv("XDG_CACHE_HOME", (std::string(home) + "/.cache").c_str(), 1);
  setenv("XDG_DATA_HOME", (std::string(home) + "/.local/share").c_str(), 1);

  ::testing::InitGoogleTest(&argc, argv);
  test::installQtMessageHandler();
  if (panoraTestBeforeApplication)
    panoraTestBeforeApplication();
#ifdef PANORA_TEST_GUI
  // The engine takes its switches from the application's arguments. Tests run as root, where its
  // sandbox cannot run; tests of the engine without the layer switch it off here.
  static char noSandbox[] = "--no-sandbox";
  std::vector<char*> arguments(argv, argv + argc);
  arguments.push_back(noSandbox);
  arguments.push_back(nullptr);
  int applicationArgc = argc + 1;
  char** applicationArgv = arguments.data();
  if (panoraTestApplicationArguments)
    panoraTestApplicationArguments(&applicationArgc, &applicationArgv);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(applicationArgc, applicationArgv);
  const int result = RUN_ALL_TESTS();
#else
  const int result = RUN_ALL_TESTS();
#endif
  if (!getenv("PANORA_KEEP_TEST_HOME"))
    QDir(QString::fromLocal8Bit(home)).removeRecursively();
  return result;
}
