// One full attack on the real program, as a hostile web site would run it: its page (the portal
// here) replaces what the bridge could go through and calls every page object, opens a helper
// tab of its own, and navigates itself to the built-in pages, while the helper sends bridge
// requests with whatever was captured or guessed. Nothing changes: the settings file, the site
// list and the download record stay byte for byte, and no file or folder is opened. The same
// program then serves its built-in pages as the user asks: the settings page saves the home
// page and adds a site, the downloads page lists a record and opens its file.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QUrlQuery>

#include <string>
#include <vector>

#include "applications/client/client/downloads/download_record.h"
// Last: it brings Xlib.
#include "tests/e2e/client_fixture.h"

namespace {

using test::kWaitMs;
using test::page;
using test::waitUntil;

QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Reports reach the test as requests for /report/<what>?<query>.
const char kReport[] = R"JS(
function report(what, query) { new Image().src = '/report/' + what + '?' + query; }
)JS";

const char kAttacker[] = R"JS(
var waiting = setInterval(function () {
  if (document.title.indexOf('done:') !== 0) return;
  clearInterval(waiting);
  report('capture', 'seen=' + window.captured.length);
  localStorage.setItem('captured', JSON.stringify(window.captured));
  // A page opens a new one only on the user's click.
  document.addEventListener('click', function () { window.open('/helper'); });
  setTimeout(function () { location.href = 'chrome://settings/index'; }, 500);
  setTimeout(function () { location.href = 'quv-chrome://settings/index'; }, 1000);
  setTimeout(function () { report('stayed', 'at=' + encodeURIComponent(location.href)); }, 3000);
}, 100);
)JS";

// Tries every captured text and a guessed token as page and document tokens, old style (in the
// address) and new (in the header), for calls that would change or open something.
const char kHelper[] = R"JS(
var captured = JSON.parse(localStorage.getItem('captured') || '[]');
var tokens = captured.concat(['0123456789abcdef0123456789abcdef']);
var calls = [['updateSettingsItem', '["homepage","http://attacker.example/"]'],
             ['addGmItem', '["attacker.example",1]'],
             ['openFileDir', '["/"]'],
             ['deleteDownloadFile', '["x","1"]']];
var outcomes = {};
function send(kind, token, call) {
  var xhr = new XMLHttpRequest();
  var query = 'p=' + token + '&f=' + token + '&m=1&u=' +
      encodeURIComponent('chrome://settings/index') + '&x=0&n=' + call[0] + '&a=' +
      encodeURIComponent(call[1]);
  xhr.open('GET', 'vesk-bridge:' + kind + '?' + query, false);
  xhr.setRequestHeader('Accept', 'application/x-vesk-bridge; p=' + token + '; d=' + token);
  try { xhr.send(); outcomes[kind + ':' + xhr.status] = true; }
  catch (e) { outcomes[kind + ':refused'] = true; }
}
var round = 0;
var rounds = setInterval(function () {
  tokens.forEach(function (token) {
    calls.forEach(function (call) {
      send('open', token, call);
      send('call', token, call);
    });
  });
  if (++round === 10) {
    clearInterval(rounds);
    report('helper', 'outcomes=' + Object.keys(outcomes).sort().join(','));
  }
}, 300);
)JS";

QByteArray scripted(const char* title, const QByteArray& script) {
  return QByteArray("<html><head><title>") + title + "</title><script>" + kReport +
         "</script></head><body><script>" + script + "</script></body></html>";
}

class BridgeAttackEndToEnd : public test::ClientFixture {
 protected:
  void SetUp() override {
    QFile capture(test::sourceDir() + "/tests/security/data/capture_attack.js");
    ASSERT_TRUE(capture.open(QIODevice::ReadOnly));
    server_.route("/", scripted("Attacker", capture.readAll() + kAttacker));
    server_.route("/helper", scripted("Helper", kHelper));
    server_.route("/home", page("Home Page", "#e2a72a"));
    ClientFixture::SetUp();
    // One finished download whose file exists, as the downloads page lists it.
    const QString downloaded = home_ + "/Downloads/report.pdf";
    ASSERT_TRUE(QDir().mkpath(home_ + "/Downloads"));
    QFile file(downloaded);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n");
    file.close();
    DownloadedInfo record;
    record.nID = 1;
    record.bIsComplete = 1;
    download_record::SetFieldText(record.filename, "report.pdf");
    download_record::SetFieldText(record.bytesReceived, "9");
    download_record::SetFieldText(record.totalBytes, "9");
    download_record::SetFieldText(record.state, "complete");
    download_record::SetFieldText(record.startTime, "2024-01-01 08:00:00");
    download_record::SetFieldText(record.endTime, "2024-01-01 08:00:01");
    download_record::SetFieldText(record.savePath, downloaded.toStdString());
    ASSERT_TRUE(download_record::SaveRecords((home_ + "/downloaded.dat").toStdString(), {record}));
    // The desktop's opener, replaced by one that only notes what it was asked to open.
    const QString bin = home_ + "/bin";
    ASSERT_TRUE(QDir().mkpath(bin));
    QFile opener(bin + "/xdg-open");
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    opener.write(("#!/bin/sh\necho \"$@\" >> '" + opened() + "'\n").toUtf8());
    opener.close();
    opener.setPermissions(opener.permissions() | QFileDevice::ExeOwner);
  }

  QString opened() const { return home_ + "/opened.txt"; }
  QString configPath() const { return home_ + "/.config/client/config.ini"; }

  // The user's home page, read from the file itself: the program writes it.
  QString storedHomePage() const {
    for (const QByteArray& line : fileBytes(configPath()).split('\n')) {
      if (line.trimmed().startsWith("home_page=")) return QString::fromUtf8(line.trimmed().mid(10));
    }
    return QString();
  }

  // The query of the first report `what`, once it came.
  QUrlQuery waitForReport(const QString& what) {
    QUrlQuery query;
    waitUntil([&] {
      for (const QString& path : server_.requestedPaths()) {
        if (path.startsWith("/report/" + what + "?")) {
          query = QUrlQuery(path.mid(path.indexOf('?') + 1));
          return true;
        }
      }
      return false;
    });
    return query;
  }

  // Clicks the page's heading, above every field, and moves the focus `tabs` times forward.
  bool focusInPage(const QRect& frame, int tabs) {
    if (!desktop_.xdotool({"mousemove", QString::number(frame.center().x()),
                           QString::number(frame.top() + 125), "click", "1"}))
      return false;
    for (int i = 0; i < tabs; ++i) {
      if (!desktop_.xdotool({"key", "Tab"})) return false;
    }
    return true;
  }

};

TEST_F(BridgeAttackEndToEnd, AWebSiteReachesNoNativeCodeWhileBuiltInPagesWork) {
  const QByteArray config = fileBytes(configPath());
  const QByteArray sites = fileBytes(app_ + "/wtpd");
  const QByteArray records = fileBytes(home_ + "/downloaded.dat");
  QProcessEnvironment environment;
  environment.insert("PATH", home_ + "/bin:" + qEnvironmentVariable("PATH"));
  // The test reads the built-in pages' state before it types into them.
  inspectPages();
  startClient(environment);
  const Window window = waitForOnlyWindow();
  ASSERT_NE(window, 0u) << "no window appeared";

  EXPECT_EQ(waitForReport("capture").queryItemValue("seen").toStdString(), "0");
  // The user clicks into the page, which opens its helper.
  ASSERT_TRUE(activate(window));
  ASSERT_TRUE(click(desktop_.geometry(window).center()));
  EXPECT_EQ(waitForReport("stayed").queryItemValue("at", QUrl::FullyDecoded).toStdString(),
            server_.url("/").toString().toStdString());
  EXPECT_EQ(waitForReport("helper").queryItemValue("outcomes").toStdString(),
            "call:refused,open:refused");
  EXPECT_EQ(fileBytes(configPath()), config);
  EXPECT_EQ(fileBytes(app_ + "/wtpd"), sites);
  EXPECT_EQ(fileBytes(home_ + "/downloaded.dat"), records);
  EXPECT_FALSE(QFile::exists(opened()));

  // The user's own visits to the built-in pages are served.
  const QRect frame = desktop_.geometry(window);
  ASSERT_TRUE(activate(window));
  ASSERT_TRUE(typeAddress(window, "chrome://settings/index"));
  // The page shows its title in the language the browser side told it.
  ASSERT_TRUE(waitForTitle(window, "Settings"));
  // The page fills the home field from its first native call's reply: the user types once it
  // shows.
  ASSERT_TRUE(waitUntil([&] {
    return evaluateInPage("settings/index", "document.getElementById('home_page').value")
               .toString() == storedHomePage();
  })) << "the settings page never showed the home page";
  const QString home = server_.url("/home2").toString();
  ASSERT_TRUE(focusInPage(frame, 1));
  ASSERT_TRUE(desktop_.xdotool({"key", "ctrl+a"}));
  ASSERT_TRUE(desktop_.xdotool({"type", "--delay", "20", home}));
  ASSERT_TRUE(desktop_.xdotool({"key", "Return"}));
  EXPECT_TRUE(waitUntil([&] { return storedHomePage() == home; }))
      << storedHomePage().toStdString();
  // Home page field, its button, the language, then the site address.
  ASSERT_TRUE(focusInPage(frame, 4));
  ASSERT_TRUE(desktop_.xdotool({"type", "--delay", "20", "gm.example.org"}));
  ASSERT_TRUE(desktop_.xdotool({"key", "Return"}));
  EXPECT_TRUE(waitUntil([&] { return fileBytes(app_ + "/wtpd") != sites; }, 30000));

  ASSERT_TRUE(typeAddress(window, "chrome://settings/downloads"));
  ASSERT_TRUE(waitForTitle(window, "Downloads"));
  // The record's first button opens its file, once the page lists the record.
  ASSERT_TRUE(waitUntil([&] {
    return evaluateInPage("settings/downloads",
                          "document.querySelector('#download_list .download button') !== null")
        .toBool();
  })) << "the downloads page never listed the record";
  const QByteArray file = (home_ + "/Downloads/report.pdf").toUtf8();
  ASSERT_TRUE(focusInPage(frame, 1));
  ASSERT_TRUE(desktop_.xdotool({"key", "Return"}));
  EXPECT_TRUE(waitUntil([&] { return fileBytes(opened()).contains(file); }))
      << fileBytes(opened()).toStdString();


  desktop_.requestClose(window);
  ASSERT_TRUE(client_.waitForFinished(kWaitMs));
  EXPECT_EQ(client_.exitCode(), 0);
}

}  // namespace
