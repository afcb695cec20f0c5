// What the engine is started with: its switches as separate application arguments, and a clear
// refusal, before anything starts, when it cannot run with the settings it is given.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "platform/application_arguments.h"
#include "platform/cef_app.h"
#include "platform/cef_main_args.h"
#include "platform/cef_process.h"
#include "platform/cef_settings.h"
#include "platform/quv_util.h"
#include "tests/support/test_environment.h"

namespace {

TEST(EngineStart, SwitchesFollowTheProgramsArgumentsOneArgumentEach) {
  vesk::QuvUtil::AddToCommandLineSwitch("enable-media-stream --renderer-cmd-prefix=/bin/x");
  vesk::QuvUtil::SetLocale("fr-FR");
  static char program[] = "client";
  static char own[] = "--own";
  char* argv[] = {program, own, nullptr};

  CefSettings settings;
  settings.no_sandbox = 1;
  settings.log_severity = LOGSEVERITY_DISABLE;
  vesk::ApplicationArguments arguments(CefMainArgs(2, argv), settings);
  const std::vector<std::string> expected = {
      "client", "--own", "--enable-media-stream --renderer-cmd-prefix=/bin/x", "--lang=fr-FR",
      "--no-sandbox", "--disable-logging", "--log-level=3"};
  ASSERT_EQ(arguments.argc(), static_cast<int>(expected.size()));
  for (int i = 0; i < arguments.argc(); ++i) EXPECT_EQ(arguments.argv()[i], expected[i]);
  EXPECT_EQ(arguments.argv()[arguments.argc()], nullptr);

  // The settings' locale comes before the framework's; the sandbox stays on unless switched off.
  settings.locale = "en-US";
  settings.no_sandbox = 0;
  settings.log_severity = LOGSEVERITY_DEFAULT;
  const std::vector<std::string> switches = vesk::EngineSwitches(settings);
  EXPECT_EQ(switches, (std::vector<std::string>{
                          "--enable-media-stream --renderer-cmd-prefix=/bin/x", "--lang=en-US"}));
}

TEST(EngineStart, RefusesWithAReasonWhenItCannotStart) {
  // This test's application object was made without the engine's switches.
  CefSettings settings;
  settings.no_sandbox = 1;
  settings.locale = "en-US";
  test::expectQtWarning("The engine cannot start: the application object was made without the "
                        "engine switch --");
  EXPECT_FALSE(CefInitialize(CefMainArgs(), settings, nullptr, nullptr));

  if (geteuid() != 0) GTEST_SKIP() << "the sandbox refuses only root";
  settings.no_sandbox = 0;
  test::expectQtWarning("The engine cannot start: its sandbox does not run as root");
  EXPECT_FALSE(CefInitialize(CefMainArgs(), settings, nullptr, nullptr));
}

}  // namespace
