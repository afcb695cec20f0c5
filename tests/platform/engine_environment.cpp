// Starts the engine once per test process, as the program does: the process entry before the
// application object, CefInitialize after it, CefShutdown at the end.
#include <gtest/gtest.h>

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

class EngineEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    CefSettings settings;
    settings.no_sandbox = 1;
    settings.log_severity = LOGSEVERITY_DISABLE;
    settings.user_agent = "PanoraTest/1.0 (X11; Linux x86_64)";
    settings.locale = "de-DE";
    settings.accept_language_list = "de-DE";
    ASSERT_TRUE(CefInitialize(CefMainArgs(), settings, application(), nullptr));
  }
  void TearDown() override {
    CefShutdown();
    application() = nullptr;
  }
};

const bool kRegistered = (::testing::AddGlobalTestEnvironment(new EngineEnvironment), true);

}  // namespace

extern "C" void panoraTestBeforeApplication() {
  static char name[] = "platform_test";
  static char* argv[] = {name, nullptr};
  // A switch whose effect a page can see: the script engine offers gc().
  vesk::QuvUtil::AddToCommandLineSwitch("js-flags=--expose-gc");
  vesk::InitCefApp(application(), 1, argv);
  EXPECT_EQ(CefExecuteProcess(CefMainArgs(1, argv), application(), nullptr), -1);
}
