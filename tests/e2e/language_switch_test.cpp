// The language setting as an attack on the engine's command line: with blanks and a switch in
// it, nothing of it reaches the engine's processes as a switch.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "tests/e2e/client_fixture.h"

namespace {

using test::ChildProcess;
using test::descendantsOf;
using test::page;

class LanguageSwitch : public test::ClientFixture {
 protected:
  void SetUp() override {
    server_.route("/", page("Portal Start", "#2a7ae2"));
    ClientFixture::SetUp();
  }
};


TEST_F(LanguageSwitch, ALanguageWithSwitchesInItNeverReachesTheEngine) {
  // Were the switch obeyed, every renderer would start through this script.
  const QString marker = home_ + "/prefix-ran";
  const QString script = home_ + "/prefix.sh";
  QFile prefix(script);
  ASSERT_TRUE(prefix.open(QIODevice::WriteOnly));
  prefix.write("#!/bin/sh\ntouch '" + marker.toUtf8() + "'\nexec \"$@\"\n");
  prefix.close();
  ASSERT_TRUE(prefix.setPermissions(prefix.permissions() | QFileDevice::ExeOwner));
  writeUserSettings("en-US --renderer-cmd-prefix=" + script);

  startClient();
  const Window window = waitForOnlyWindow();
  ASSERT_NE(window, 0u) << "no window appeared";
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Portal Start")));
  EXPECT_TRUE(clientOutput().contains("is not a language tag; using zh-CN instead."))
      << clientOutput().toStdString();

  // The engine's processes got the default language as one switch, and nothing else of it.
  const std::vector<ChildProcess> helpers = descendantsOf(client_.processId());
  ASSERT_FALSE(helpers.empty());
  int languageSwitches = 0;
  for (const ChildProcess& helper : helpers) {
    EXPECT_FALSE(helper.commandLine.contains("renderer-cmd-prefix"));
    for (const QByteArray& argument : helper.commandLine.split('\0')) {
      if (!argument.startsWith("--lang=")) continue;
      EXPECT_EQ(argument, "--lang=zh-CN");
      ++languageSwitches;
    }
  }
  EXPECT_GT(languageSwitches, 0);
  EXPECT_FALSE(QFileInfo::exists(marker)) << "a renderer started through the language's switch";
}

}  // namespace
