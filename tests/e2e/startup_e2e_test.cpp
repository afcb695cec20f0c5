// Starting the real program as a user would: from a plain shell as root, with files missing or
// damaged beside it. It opens its window, says once what is missing, and the rest works; a copy
// killed outright never blocks the next start.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRandomGenerator>

#include <signal.h>

#include "tests/e2e/client_fixture.h"

namespace {

using test::ChildProcess;
using test::descendantsOf;
using test::kWaitMs;
using test::page;
using test::shareOf;
using test::waitUntil;

class ClientStart : public test::ClientFixture {
 protected:
  void SetUp() override {
    server_.route("/", page("Portal Start", "#2a7ae2"));
    server_.route("/typed", page("Typed Page", "#3cb371"));
    ClientFixture::SetUp();
  }

  // The window is there, and a page typed into its address field once it is active loads.
  void expectWindowAndTypedPage() {
    const Window window = waitForOnlyWindow();
    ASSERT_NE(window, 0u) << "no window appeared";
    ASSERT_TRUE(activate(window));
    ASSERT_TRUE(typeAddress(window, QStringLiteral("127.0.0.1:%1/typed").arg(server_.port())));
    EXPECT_TRUE(waitForTitle(window, QStringLiteral("Typed Page")))
        << "the typed page did not load";
  }
};

TEST_F(ClientStart, AsRootWithoutEngineVariablesItIsItsOwnEngineHelper) {
  startClient();
  const Window window = waitForOnlyWindow();
  ASSERT_NE(window, 0u) << "no window appeared";
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Portal Start")));

  const QString program = QFileInfo(app_ + "/client").canonicalFilePath();
  std::vector<ChildProcess> helpers = descendantsOf(client_.processId());
  ASSERT_FALSE(helpers.empty());
  // The engine forks its renderers from a helper (its zygote), so they run the program too.
  qint64 renderer = 0;
  for (const ChildProcess& helper : helpers) {
    const std::string commandLine = QByteArray(helper.commandLine).replace('\0', ' ').toStdString();
    EXPECT_EQ(helper.executable, program) << commandLine;
    EXPECT_TRUE(helper.commandLine.contains("--type=")) << commandLine;
    if (helper.parent != client_.processId()) renderer = helper.pid;
  }
  ASSERT_NE(renderer, 0) << "no renderer among the helpers";

  // A renderer that dies takes only its page: the next address loads in a new renderer.
  ASSERT_EQ(kill(static_cast<pid_t>(renderer), SIGKILL), 0);
  // The user types once the window has shown the page's death.
  ASSERT_TRUE(waitUntil([&] { return desktop_.title(window) != QLatin1String("Portal Start"); }))
      << "the dead page is still shown as alive";
  expectWindowAndTypedPage();

  // Closing the last window ends the program and every helper with it.
  helpers = descendantsOf(client_.processId());
  desktop_.requestClose(window);
  ASSERT_TRUE(client_.waitForFinished(kWaitMs));
  EXPECT_EQ(client_.exitCode(), 0);
  EXPECT_TRUE(waitUntil([&] {
    for (const ChildProcess& helper : helpers) {
      if (QFileInfo::exists(QStringLiteral("/proc/%1").arg(helper.pid))) return false;
    }
    return true;
  }, 30000)) << "helpers outlived the program";
}

TEST_F(ClientStart, WithoutDeploymentSettingsItSaysSoAndRuns) {
  ASSERT_TRUE(QFile::remove(app_ + "/deployment.ini"));
  startClient();
  ASSERT_TRUE(waitForOutput("deployment.ini is missing: "));
  expectWindowAndTypedPage();
  EXPECT_EQ(clientOutput().count("deployment.ini is missing"), 1);
}

TEST_F(ClientStart, WithoutTheBuiltInPagesArchiveItSaysSoAndRuns) {
  ASSERT_TRUE(QFile::remove(app_ + "/webapp.zip"));
  startClient();
  ASSERT_TRUE(waitForOutput("webapp.zip is missing: the settings and downloads pages"));
  expectWindowAndTypedPage();
  EXPECT_EQ(clientOutput().count("webapp.zip is missing"), 1);
}

TEST_F(ClientStart, WithADamagedSiteListTheSettingsPageShowsTheStoreError) {
  ASSERT_TRUE(QFile::remove(app_ + "/wtpd"));
  QFile damaged(app_ + "/wtpd");
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  QByteArray noise(8192, '\0');
  for (char& byte : noise) byte = static_cast<char>(QRandomGenerator::global()->generate());
  damaged.write(noise);
  damaged.close();

  startClient();
  const Window window = waitForOnlyWindow();
  ASSERT_NE(window, 0u) << "no window appeared";
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Portal Start")));
  ASSERT_TRUE(typeAddress(window, QStringLiteral("chrome://settings/index")));
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Settings")));
  // The list's failure is logged once, and the page shows it in its error colour.
  ASSERT_TRUE(waitForOutput("wtpd: file is not a database: the GM site list cannot be shown"));
  EXPECT_TRUE(waitUntil([&] {
    return shareOf(desktop_.screenshot(window, home_ + "/settings.png"), qRgb(0xd9, 0x30, 0x25)) >
           0;
  }, 30000)) << "no error shown on the settings page";
  expectWindowAndTypedPage();
  EXPECT_EQ(clientOutput().count("the GM site list cannot be shown"), 1);
}

TEST_F(ClientStart, WithTheConfigHomeElsewhereLanguageAndThemeComeFromThatOneFile) {
  const QString configHome = home_ + "/elsewhere";
  ASSERT_TRUE(QFile::remove(home_ + "/.config/client/config.ini"));
  ASSERT_TRUE(QDir().mkpath(configHome + "/client"));
  QFile config(configHome + "/client/config.ini");
  ASSERT_TRUE(config.open(QIODevice::WriteOnly));
  config.write("[default]\ntheme=dark\nlanguage=en-US\nhome_page=" +
               server_.url("/typed").toString().toUtf8() + "\nzoom_level=0\n");
  config.close();
  QProcessEnvironment environment;
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
  startClient(environment);
  const Window window = waitForOnlyWindow();
  ASSERT_NE(window, 0u) << "no window appeared";
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Portal Start")));

  // The engine's language, read at start.
  int languageSwitches = 0;
  for (const ChildProcess& helper : descendantsOf(client_.processId())) {
    for (const QByteArray& argument : helper.commandLine.split('\0')) {
      if (!argument.startsWith("--lang=")) continue;
      EXPECT_EQ(argument.toStdString(), "--lang=en-US");
      ++languageSwitches;
    }
  }
  EXPECT_GT(languageSwitches, 0);
  // The window's theme: the dark tool bar.
  const QRect frame = desktop_.geometry(window);
  EXPECT_TRUE(waitUntil([&] {
    const QImage shot = desktop_.screenshot(window, home_ + "/dark.png");
    return shareOf(shot.copy(0, 40, frame.width(), 36), qRgb(0x3b, 0x3b, 0x3b)) > 0.3;
  }, 30000)) << "no dark tool bar; see " << home_.toStdString() << "/dark.png";
  EXPECT_FALSE(QFileInfo::exists(home_ + "/.config/client/config.ini"))
      << "a second config.ini appeared";
}

// A copy killed outright leaves nothing that stops the next start: that one runs as the only copy,
// and a start after it hands its request over to it.
TEST_F(ClientStart, AKilledCopyNeverBlocksTheNextStart) {
  startClient();
  ASSERT_NE(waitForOnlyWindow(), 0u) << "no window appeared";
  ::kill(static_cast<pid_t>(client_.processId()), SIGKILL);
  ASSERT_TRUE(client_.waitForFinished(30000));

  startClient();
  expectWindowAndTypedPage();
  QProcess later;
  startCopy(later, QStringLiteral("later.log"));
  EXPECT_TRUE(later.waitForFinished(kWaitMs));
  EXPECT_EQ(later.exitCode(), 0);
  const std::vector<Window> windows = clientWindows();
  ASSERT_FALSE(windows.empty());
  EXPECT_NE(otherWindow(windows[0]), 0u) << "the later start's window did not open";
  if (later.state() != QProcess::NotRunning) {
    later.kill();
    later.waitForFinished(10000);
  }
}

}  // namespace
