// A whole run of the browser process with the real engine and a window double: the first window
// opens on the portal, the language of the settings file and the user agent reach the engine, and
// the run ends when the last window has closed, with exit code 0, the window gone and the download
// record written before the engine shuts down.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "applications/client/client/startup/client_main.h"
#include "platform/cef_app.h"
#include "platform/cef_main_args.h"
#include "platform/cef_process.h"
#include "tests/host/recording_view.h"
#include "tests/support/local_http_server.h"
#include "tests/support/test_environment.h"

// The test binary is the engine's helper, as the program is.
extern "C" int panoraTestEngineHelper(int argc, char** argv) {
  return CefExecuteProcess(CefMainArgs(argc, argv), nullptr, nullptr);
}

namespace {

TEST(ClientRun, OpensThePortalSpeaksTheLanguageAndEndsWithZero) {
  ASSERT_TRUE(QDir().mkpath(test::homeDir() + "/.config/client"));
  QFile config(test::homeDir() + "/.config/client/config.ini");
  ASSERT_TRUE(config.open(QIODevice::WriteOnly));
  config.write("[default]\nlanguage=en-US\n");
  config.close();

  // The server needs the application, which the run makes: it starts with the first window.
  test::LocalHttpServer server;
  server.route("/", QByteArray("<html><head><script>document.title = 'lang:' + "
                               "navigator.languages.join(',');</script></head></html>"));
  bool serverStarted = false;

  std::vector<std::string> log;
  std::wstring loaded;
  std::wstring title;
  std::unique_ptr<QWidget> pageArea;
  int windows = 0;
  bool closedByWindow = false;
  auto createView = [&](BrowserContext* context) {
    // A real native window holds the page, as a window's page area does.
    pageArea = std::make_unique<QWidget>();
    pageArea->resize(400, 300);
    pageArea->show();
    const unsigned long handle = 0x5000 + windows++;
    auto* view = new test::RecordingView("W", &log, handle, pageArea->winId());
    view->onCall = [&, view, context, handle](const std::string& operation) {
      if (operation == "LoadUrl") {
        loaded = view->loadedUrls.back();
        serverStarted = server.start();
        context->NewPage(view->containerHandle, server.url("/").toString().toStdWString());
      } else if (operation == "OnSetTitle" && view->titles.back().rfind(L"lang:", 0) == 0) {
        title = view->titles.back();
        // A handle no window has changes nothing: the loop runs on.
        context->CloseView(0xdead);
        // Later, as a window closes itself: never inside its own call.
        QTimer::singleShot(10, qApp, [context, handle, &closedByWindow] {
          closedByWindow = true;
          context->CloseView(handle);
        });
      }
    };
    // Ends the run should the page never report.
    QTimer::singleShot(60000, qApp, [context, handle] { context->CloseView(handle); });
    return view;
  };

  static char program[] = "host_client_run_test";
  static char* argv[] = {program, nullptr};
  EXPECT_EQ(RunClient(1, argv, createView), 0);
  ASSERT_TRUE(serverStarted);
  EXPECT_EQ(windows, 1);
  // No deployment.ini lies beside the test: the portal's default start address.
  EXPECT_EQ(loaded, L"https://portal.example.org/");
  EXPECT_EQ(title, L"lang:en-US");
  // The engine settings travel with the page's request.
  ASSERT_FALSE(server.requests().isEmpty());
  const test::LocalHttpServer::Request request = server.requests().first();
  EXPECT_TRUE(request.header("Accept-Language").startsWith("en-US"))
      << request.header("Accept-Language").toStdString();
  EXPECT_EQ(request.header("User-Agent"),
            "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) "
            "Kestova/4.0.4240.221 Chrome/133.0.4240.198 Safari/537.36");
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "W:destroyed");
  EXPECT_TRUE(closedByWindow);
  EXPECT_TRUE(QFile::exists("downloaded.dat"));
}

}  // namespace
