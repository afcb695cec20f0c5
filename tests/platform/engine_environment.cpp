// Starts the engine once per test process, as the program does: the test binary serves as the
// engine's helper, the process entry comes before the application object, which gets the
// engine's arguments, CefInitialize after it, CefShutdown at the end.
#include <gtest/gtest.h>

#include "platform/application_arguments.h"
#include "platform/cef_app.h"
#include "platform/cef_main_args.h"
#include "platform/cef_process.h"
#include "platform/cef_settings.h"
#include "platform/quv_util.h"
#include "platform/vesk.h"

namespace {

CefRefPtr<CefApp>& application() {
  static CefRefPtr<CefApp> app;
  return app;
}

CefSettings engineSettings() {
  CefSettings settings;
  settings.no_sandbox = 1;
  settings.log_severity = LOGSEVERITY_DISABLE;
  settings.user_agent = "PanoraTest/1.0 (X11; Linux x86_64)";
  settings.locale = "de-DE";
  settings.accept_language_list = "de-DE";
  return settings;
}

class EngineEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(CefInitialize(CefMainArgs(), engineSettings(), application(), nullptr));
  }
  void TearDown() override {
    CefShutdown();
    application() = nullptr;
  }
};

const bool kRegistered = (::testing::AddGlobalTestEnvironment(new EngineEnvironment), true);

}  // namespace

extern "C" int panoraTestEngineHelper(int argc, char** argv) {
  return CefExecuteProcess(CefMainArgs(argc, argv), nullptr, nullptr);
}

extern "C" void panoraTestBeforeApplication() {
  static char name[] = "platform_test";
  static char* argv[] = {name, nullptr};
  // A switch whose effect a page can see: the script engine offers gc().
  vesk::QuvUtil::AddToCommandLineSwitch("js-flags=--expose-gc");
  vesk::InitCefApp(application(), 1, argv);
  EXPECT_EQ(CefExecuteProcess(CefMainArgs(1, argv), application(), nullptr), -1);
}

extern "C" void panoraTestApplicationArguments(int* argc, char*** argv) {
  static vesk::ApplicationArguments arguments(CefMainArgs(*argc, *argv), engineSettings());
  *argc = arguments.argc();
  *argv = arguments.argv();
}
