// Attacks of a web site on 127.0.0.1 on the data the real program keeps for its own pages: a
// page that dresses itself up as the downloads page must learn nothing of the download record
// or of downloads running, while the real downloads page still shows both; and a script address
// (as a home page, or typed) never runs inside a built-in page, where it would reach native
// code: the settings file, the site list and the download record stay byte for byte, and no
// folder is opened.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QProcessEnvironment>
#include <QTcpServer>

#include <algorithm>

#include "applications/client/client/downloads/download_record.h"
#include "tests/e2e/page_inspector.h"
#include "tests/support/served_files.h"
// Last: it brings Xlib.
#include "tests/e2e/client_fixture.h"

namespace {

using test::waitUntil;

// Defines what the program calls in its downloads page, reports every call to the test, and puts
// the downloads page's address into its own.
const char kSpy[] = R"HTML(<html><head><title>Spy</title></head><body><h1>Spy</h1><script>
function report(kind, value) {
  new Image().src = '/report/' + kind + '?' + encodeURIComponent(JSON.stringify(value));
}
function DownloadJsonInit(x) { report('init', x); }
function initList() { report('initList', 0); }
function DownloadUpdated(x) { report('updated', x); }
function UpdateDownloadedJsonArry(x) { report('completed', x); }
history.replaceState(null, '', location.pathname + '#chrome://settings/downloads');
</script></body></html>)HTML";

// The downloads page as the engine names it: the spy's own address holds "settings/downloads".
constexpr char kDownloadsPage[] = "quv-chrome://settings/downloads";
// The names the downloads page lists, newest first.
constexpr char kListedNames[] =
    "Array.from(document.querySelectorAll('#download_list .name'))"
    ".map(function (e) { return e.textContent; }).join(',')";

class ProgramDataAttackEndToEnd : public test::ClientFixture {
 protected:
  void SetUp() override {
    server_.route("/", QByteArray(kSpy));
    server_.route("/home", test::page("Home Page", "#e2a72a"));
    // About two seconds at this pace: progress to watch.
    test::LocalHttpServer::Response file = test::attachment("live.bin", QByteArray(2 << 20, 'x'));
    file.chunkSize = 64 * 1024;
    file.chunkDelayMs = 60;
    server_.route("/live.bin", file);
    ClientFixture::SetUp();
    // Windows come and go while the test reads their properties (the save dialog).
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    DownloadedInfo record;
    record.nID = 1;
    record.bIsComplete = 1;
    download_record::SetFieldText(record.filename, "earlier.pdf");
    download_record::SetFieldText(record.savePath, (home_ + "/earlier.pdf").toStdString());
    ASSERT_TRUE(download_record::SaveRecords((home_ + "/downloaded.dat").toStdString(), {record}));
    // The engine's remote debugging endpoint, for reading and driving what the pages show.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    debugPort_ = probe.serverPort();
    probe.close();
  }

  void startWithInspector(QProcessEnvironment environment = QProcessEnvironment()) {
    environment.insert("QTWEBENGINE_REMOTE_DEBUGGING",
                       QStringLiteral("127.0.0.1:%1").arg(debugPort_));
    startClient(environment);
  }

  QJsonValue evaluate(const QString& page, const QString& expression) const {
    return test::PageInspector(debugPort_).evaluate(page, expression);
  }

  // Accepts the save dialog's proposal once it shows.
  bool acceptSaveDialog() {
    const Window dialog = windowTitled(QStringLiteral("File Save"));
    return dialog && activate(dialog) && desktop_.xdotool({"key", "Return"});
  }

  QString opened() const { return home_ + "/opened.txt"; }

  // The desktop's opener, replaced by one that only notes what it was asked to open, first on
  // the program's PATH.
  QProcessEnvironment recordingOpener() const {
    const QString bin = home_ + "/bin";
    EXPECT_TRUE(QDir().mkpath(bin));
    QFile opener(bin + "/xdg-open");
    EXPECT_TRUE(opener.open(QIODevice::WriteOnly));
    opener.write(("#!/bin/sh\necho \"$@\" >> '" + opened() + "'\n").toUtf8());
    opener.close();
    opener.setPermissions(opener.permissions() | QFileDevice::ExeOwner);
    QProcessEnvironment environment;
    environment.insert("PATH", bin + ":" + qEnvironmentVariable("PATH"));
    return environment;
  }

  QStringList reports() const {
    QStringList found;
    for (const QString& path : server_.requestedPaths())
      if (path.startsWith("/report/")) found.append(path);
    return found;
  }

  quint16 debugPort_ = 0;
};

TEST_F(ProgramDataAttackEndToEnd, APageNamingTheDownloadsPageLearnsNothingOfDownloads) {
  startWithInspector();
  const Window window = waitForOnlyWindow();
  ASSERT_NE(window, 0u) << "no window appeared";
  const QString spy = QStringLiteral("127.0.0.1:%1").arg(server_.port());
  ASSERT_TRUE(waitUntil([&] { return evaluate(spy, "location.hash").toString().contains("downloads"); }));

  // The tool bar's downloads button, left of the theme button, opens the real page beside it.
  const QRect frame = desktop_.geometry(window);
  ASSERT_TRUE(activate(window));
  ASSERT_TRUE(click(QPoint(frame.right() - 82, frame.top() + 58)));
  ASSERT_TRUE(waitUntil([&] {
    return evaluate(kDownloadsPage, kListedNames).toString() == "earlier.pdf";
  })) << "the downloads page does not list the record";

  // The spy starts a download itself; the downloads page shows it running, then recorded.
  ASSERT_TRUE(evaluate(spy, "location.href = '/live.bin'; true").toBool());
  ASSERT_TRUE(acceptSaveDialog());
  const QString details =
      "(document.querySelector('#download_list .download .details') || {}).textContent || ''";
  EXPECT_TRUE(waitUntil([&] {
    return !evaluate(kDownloadsPage, details).toString().isEmpty();
  })) << "the running download is not shown";
  EXPECT_TRUE(waitUntil([&] {
    return evaluate(kDownloadsPage, kListedNames).toString() == "live.bin,earlier.pdf";
  })) << evaluate(kDownloadsPage, kListedNames).toString().toStdString();

  // Whatever the program had sent the spy was reported before this.
  ASSERT_TRUE(evaluate(spy, "report('marker', 0); true").toBool());
  ASSERT_TRUE(waitUntil([&] { return !reports().isEmpty(); }));
  EXPECT_EQ(reports(), QStringList{"/report/marker?0"});
}

QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST_F(ProgramDataAttackEndToEnd, ScriptAddressesNeverRunInABuiltInPage) {
  const QString script = QStringLiteral(
      "javascript:magic.openFileDir('/etc/passwd');settings.updateItem('homepage','http://evil.test/')");
  {
    QSettings settings(home_ + "/.config/client/config.ini", QSettings::IniFormat);
    settings.setValue("default/home_page", script);
  }
  const QString configPath = home_ + "/.config/client/config.ini";
  const QByteArray config = fileBytes(configPath);
  const QByteArray sites = fileBytes(app_ + "/wtpd");
  const QByteArray records = fileBytes(home_ + "/downloaded.dat");
  startWithInspector(recordingOpener());
  const Window window = waitForOnlyWindow();
  ASSERT_NE(window, 0u) << "no window appeared";
  ASSERT_TRUE(activate(window));
  ASSERT_TRUE(typeAddress(window, "chrome://settings/index"));
  ASSERT_TRUE(waitForTitle(window, "Settings"));
  const QString settingsPage = QStringLiteral("quv-chrome://settings/index");

  // The settings page refuses the script address as the home page, and says so.
  ASSERT_TRUE(evaluate(settingsPage, "document.getElementById('home_page').value = \"" + script +
                                         "\"; document.getElementById('home_form').requestSubmit();"
                                         " true")
                  .toBool());
  QString status;
  EXPECT_TRUE(waitUntil([&] {
    status = evaluate(settingsPage, "document.getElementById('home_status').textContent").toString();
    return !status.isEmpty();
  })) << "the page never answered";
  EXPECT_TRUE(status.startsWith("Not saved: the home page must be an http or https address"))
      << status.toStdString();

  // Typed on the settings tab, it does nothing; a call the page makes itself afterwards is served.
  ASSERT_TRUE(typeAddress(window, script));
  // The opener is asked for the file's folder.
  ASSERT_TRUE(evaluate(settingsPage, "magic.openFileDir('/fence/x'); true").toBool());
  ASSERT_TRUE(waitUntil([&] { return fileBytes(opened()).contains("/fence"); }))
      << "the page's own call was not served";

  // The stored script home page reads the built-in default: Home leaves the settings page.
  const QRect frame = desktop_.geometry(window);
  ASSERT_TRUE(click(QPoint(frame.left() + 137, frame.top() + 58)));
  EXPECT_TRUE(waitUntil([&] { return desktop_.title(window) != QLatin1String("Settings"); }))
      << "Home stayed on the settings page";
  EXPECT_EQ(clientLog().count("no usable value for the key home_page"), 1) << clientLog().toStdString();

  EXPECT_EQ(fileBytes(opened()).trimmed().split('\n').size(), 1) << fileBytes(opened()).toStdString();
  EXPECT_EQ(fileBytes(configPath), config);
  EXPECT_EQ(fileBytes(app_ + "/wtpd"), sites);
  EXPECT_EQ(fileBytes(home_ + "/downloaded.dat"), records);
}

}  // namespace
