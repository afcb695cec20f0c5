#include "platform/qtwebengine/engine/helper_process.h"

#include <QCoreApplication>
#include <QFile>

#include <cstring>
#include <string>
#include <vector>

// The helper's entry, exported by the engine library (libQt5WebEngineCore); Qt's own helper
// program does no more than call it.
namespace QtWebEngineCore {
int processMain(int argc, const char** argv);
}

namespace vesk {

bool IsHelperProcess(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i] && std::strncmp(argv[i], "--type=", 7) == 0) return true;
  }
  return false;
}

int RunHelperProcess(int argc, char** argv) {
  // The engine rewrites its argv for the process title, so the application object gets a copy.
  std::vector<std::string> copies(argv, argv + argc);
  std::vector<char*> pointers;
  for (std::string& copy : copies) pointers.push_back(&copy[0]);
  pointers.push_back(nullptr);
  int applicationArgc = argc;
  QCoreApplication application(applicationArgc, pointers.data());
  return QtWebEngineCore::processMain(argc, const_cast<const char**>(argv));
}

void UseOwnExecutableAsHelper() {
  qputenv("QTWEBENGINEPROCESS_PATH", QFile::encodeName(QCoreApplication::applicationFilePath()));
}

}  // namespace vesk
