// Attacks on the page scripting bridge from web pages served on 127.0.0.1, on the real engine
// with the program's page objects: a web document never gets a token, whatever it replaces or
// reads; tokens taken from a built-in document are refused from any other origin; web content
// cannot load a built-in page or the bridge; only built-in documents, main frame or sub-frame,
// reach the browser side, which gets the sending frame and its address from the bridge's record.
#include <gtest/gtest.h>

#include <QFile>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>

#include <string>
#include <vector>

#include "platform/qtwebengine/pages/engine_page.h"
#include "platform/qtwebengine/pages/page_client.h"
#include "platform/qtwebengine/scripting/script_bridge.h"
#include "tests/bridge/page_side_fixture.h"
#include "tests/support/local_http_server.h"
#include "tests/support/test_environment.h"

namespace {

// The attacker's script of tests/security/data.
QByteArray captureAttack() {
  QFile file(test::sourceDir() + "/tests/security/data/capture_attack.js");
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray withScript(const char* title, const QByteArray& script) {
  return QByteArray("<html><head><title>") + title + "</title></head><body><script>" + script +
         "</script></body></html>";
}

// Page calls among the messages that reached the browser side (not the framework's events).
std::vector<std::string> pageCalls(const std::vector<CefRefPtr<CefProcessMessage>>& received) {
  std::vector<std::string> calls;
  for (const auto& message : received) {
    const std::string name = message->GetName().ToString();
    if (name.rfind("quv.msg.", 0) != 0) calls.push_back(name);
  }
  return calls;
}

// Stands in front of the bridge and keeps the Accept header of every request: the tokens a
// built-in document sends, as if they had leaked.
class HeaderRecorder : public QWebEngineUrlSchemeHandler {
 public:
  HeaderRecorder(QWebEngineProfile* profile, vesk::ScriptBridge* bridge)
      : profile_(profile), bridge_(bridge) {
    profile->removeUrlSchemeHandler(bridge);
    profile->installUrlSchemeHandler(vesk::ScriptBridge::schemeName(), this);
  }
  ~HeaderRecorder() override {
    profile_->removeUrlSchemeHandler(this);
    profile_->installUrlSchemeHandler(vesk::ScriptBridge::schemeName(), bridge_);
  }
  void requestStarted(QWebEngineUrlRequestJob* job) override {
    headers.append(job->requestHeaders().value("Accept"));
    bridge_->requestStarted(job);
  }
  // The last header that carries a document token.
  QByteArray documentHeader() const {
    for (int i = headers.size() - 1; i >= 0; --i) {
      if (!headers[i].endsWith("d=")) return headers[i];
    }
    return QByteArray();
  }

  QList<QByteArray> headers;

 private:
  QWebEngineProfile* profile_;
  vesk::ScriptBridge* bridge_;
};

// A web page's own dialogs, however they come: recorded and refused.
class DialogRecorder : public vesk::PageClient {
 public:
  void askJsDialog(cef_jsdialog_type_t, const QUrl&, const QString& message,
                   const QString& defaultText, CefRefPtr<CefJSDialogCallback>) override {
    messages.append(message + '|' + defaultText);
  }
  vesk::page_dialogs::JsDialogOutcome jsDialog(cef_jsdialog_type_t, const QUrl&,
                                              const QString& message,
                                              const QString& defaultText) override {
    messages.append(message + '|' + defaultText);
    vesk::page_dialogs::JsDialogOutcome refused;
    refused.handled = true;
    return refused;
  }
  QStringList messages;
};

class BridgeAttackTest : public PageSideTest {
 protected:
  void SetUp() override {
    PageSideTest::SetUp();
    // The engine's own refusals, in the console of the attacking pages.
    test::expectQtWarning(QStringLiteral("Not allowed to load local resource"));
    test::expectQtWarning(QStringLiteral("Fetch API cannot load"));
  }

  // Every built-in page served so far was asked for by a built-in page or by the program.
  bool onlyTrustedAskedForBuiltInPages() const {
    for (const auto& request : pages->requests) {
      if (!request.second.isEmpty() &&
          request.second.scheme() != QLatin1String(vesk::kInternalScheme))
        return false;
    }
    return true;
  }

  test::LocalHttpServer web;
};

TEST_F(BridgeAttackTest, ReplacedFunctionsAndTimingsNeverShowAToken) {
  // A web document: none of its calls reach native code, and nothing it can watch shows a
  // token.
  web.route("/", withScript("web", captureAttack()));
  ASSERT_TRUE(web.start());
  page->load(web.url("/"));
  ASSERT_TRUE(waitForTitle("done:0")) << page->title().toStdString();
  EXPECT_TRUE(pageCalls(received).empty());

  // The same script in a built-in document (as if it had got in there): the calls are served,
  // and still nothing shows a token.
  received.clear();
  load(withScript("built-in", captureAttack()));
  ASSERT_TRUE(waitForTitle("built-in"));
  ASSERT_TRUE(waitForTitle("done:0")) << page->title().toStdString();
  EXPECT_EQ(pageCalls(received).size(), 5u);
}

TEST_F(BridgeAttackTest, TokensOfABuiltInDocumentAreRefusedFromAWebPage) {
  HeaderRecorder recorder(profile.get(), bridge.get());
  load(withScript("settings", "gmconfig.getList(); document.title = 'called';"));
  ASSERT_TRUE(waitForTitle("called"));
  ASSERT_TRUE(waitForMessages(1));
  // The document's poll, sent after its first call, carries its token.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.documentHeader().isEmpty(); }, 30000));
  const QByteArray leaked = recorder.documentHeader();
  received.clear();

  // A second page of the attacker's, with the leaked tokens and a guessed one, and a first
  // tab that navigates itself to the built-in pages.
  web.route("/helper", withScript("helper", QByteArray(R"JS(
    var header = '@LEAKED@';
    var outcomes = [];
    function send(kind, accept) {
      var xhr = new XMLHttpRequest();
      xhr.open('GET', 'vesk-bridge:' + kind + '?m=1&u=chrome%3A%2F%2Fsettings%2Findex&x=0&' +
               'n=getGmList&a=%5B%5D', false);
      xhr.setRequestHeader('Accept', accept);
      try { xhr.send(); outcomes.push(kind + ':' + xhr.status); }
      catch (e) { outcomes.push(kind + ':refused'); }
    }
    send('open', header.replace(/d=.*/, 'd='));
    send('call', header);
    send('poll', header);
    send('call', header.replace(/d=[0-9a-f]+/, 'd=00000000000000000000000000000000'));
    // A native call is a prompt of a built-in document; from here it is the page's own dialog.
    outcomes.push('prompt:' + prompt(header, '{"x":0,"n":"getGmList","a":[]}'));
    document.title = outcomes.join('|');
  )JS").replace("@LEAKED@", leaked)));
  web.route("/attacker", withScript("attacker", R"JS(
    setTimeout(function () { location.href = 'chrome://settings/index'; }, 100);
    setTimeout(function () { location.href = 'quv-chrome://settings/'; }, 400);
    setTimeout(function () { document.title = 'stayed'; }, 1500);
  )JS"));
  ASSERT_TRUE(web.start());
  DialogRecorder dialogs;
  vesk::EnginePage helper(profile.get(), &dialogs, nullptr);
  CefRefPtr<fakes::FakeBrowser> helperBrowser = new fakes::FakeBrowser(8, 80);
  bridge->attachPage(&helper, helperBrowser.get());
  QWebEnginePage attacker(profile.get());
  attacker.load(web.url("/attacker"));
  helper.load(web.url("/helper"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return helper.title().startsWith("open:"); }, 30000));
  EXPECT_EQ(helper.title(), "open:refused|call:refused|poll:refused|call:refused|prompt:null");
  EXPECT_EQ(dialogs.messages,
            QStringList{leaked + R"(|{"x":0,"n":"getGmList","a":[]})"});
  EXPECT_TRUE(QTest::qWaitFor([&] { return attacker.title() == "stayed"; }, 30000));
  EXPECT_EQ(attacker.url(), web.url("/attacker"));
  EXPECT_TRUE(pageCalls(received).empty());
  EXPECT_TRUE(onlyTrustedAskedForBuiltInPages());
}

TEST_F(BridgeAttackTest, WebContentCannotLoadABuiltInPageOrTheBridge) {
  web.route("/", withScript("web", R"JS(
    var outcomes = [];
    function done() { if (outcomes.length === 6) document.title = outcomes.sort().join('|'); }
    function request(name, url) {
      var xhr = new XMLHttpRequest();
      xhr.open('GET', url, true);
      xhr.onload = function () { outcomes.push(name + ':' + xhr.status); done(); };
      xhr.onerror = function () { outcomes.push(name + ':refused'); done(); };
      xhr.send();
    }
    function fetched(name, url) {
      fetch(url).then(function (r) { outcomes.push(name + ':' + r.status); done(); },
                      function () { outcomes.push(name + ':refused'); done(); });
    }
    request('xhr-page', 'quv-chrome://settings/');
    request('xhr-bridge', 'vesk-bridge:call?m=1&u=x&x=0&n=getGmList&a=%5B%5D');
    fetched('fetch-page', 'quv-chrome://settings/');
    fetched('fetch-bridge', 'vesk-bridge:poll?m=1&u=x');
    var popup = window.open('quv-chrome://settings/');
    outcomes.push('open:' + (popup ? 'window' : 'none'));
    var frame = document.createElement('iframe');
    frame.src = 'quv-chrome://settings/';
    document.body.appendChild(frame);
    outcomes.push('frame:added');
    done();
  )JS"));
  pages->route("/", withScript("Settings", "gmconfig.getList();"));
  ASSERT_TRUE(web.start());
  page->load(web.url("/"));
  ASSERT_TRUE(waitForTitle("fetch-bridge:refused|fetch-page:refused|frame:added|open:none|"
                           "xhr-bridge:refused|xhr-page:refused"))
      << page->title().toStdString();
  // The frame, had it loaded, would have called native code by now.
  QTest::qWait(1000);
  EXPECT_TRUE(pages->requests.isEmpty());
  EXPECT_TRUE(pageCalls(received).empty());
}

TEST_F(BridgeAttackTest, SubFramesAreAnsweredOnlyForTheirOwnBuiltInDocument) {
  HeaderRecorder recorder(profile.get(), bridge.get());
  web.route("/frame", withScript("web frame", R"JS(
    gmconfig.getList();
    window.__veskNativeCall(1, 'getGmList', []);
    parent.postMessage('web frame called', '*');
  )JS"));
  ASSERT_TRUE(web.start());
  pages->route("/child", withScript("child", "gmconfig.getList();"));
  load(QByteArray("<html><head><title>start</title></head><body>"
                  "<iframe src='") + web.url("/frame").toEncoded() + "'></iframe>"
                  "<iframe src='/child'></iframe><script>"
                  "window.addEventListener('message', function (e) { document.title = e.data; });"
                  "</script></body></html>");
  ASSERT_TRUE(waitForTitle("web frame called"));
  ASSERT_TRUE(waitForMessages(1));
  QTest::qWait(1000);
  // Only the built-in child frame got through, as itself.
  ASSERT_EQ(pageCalls(received).size(), 1u);
  EXPECT_FALSE(receivedFrames[0]->IsMain());
  EXPECT_EQ(receivedFrames[0]->GetURL().ToString(), "chrome://settings/child");

  // A built-in document that names a foreign address gets no token, and a call made with the
  // child's token is answered for the frame the token was issued to, whoever makes it.
  received.clear();
  receivedFrames.clear();
  const QByteArray header = recorder.documentHeader();
  const QString forged = QStringLiteral(R"JS(
    (function () {
      function send(kind, query, accept) {
        var xhr = new XMLHttpRequest();
        xhr.open('GET', 'vesk-bridge:' + kind + '?' + query, false);
        xhr.setRequestHeader('Accept', accept);
        try { xhr.send(); return kind + ':' + xhr.status; } catch (e) { return kind + ':refused'; }
      }
      var foreign = 'm=0&u=' + encodeURIComponent('%1');
      return [send('open', foreign, '%2'.replace(/d=.*/, 'd=')),
              'call:' + (prompt('%2', '{"x":1,"n":"getGmList","a":[]}') === null ?
                         'refused' : 'answered')].join('|');
    })()
  )JS").arg(web.url("/frame").toString(), QString::fromLatin1(header));
  EXPECT_EQ(evaluate(forged).toString(), "open:refused|call:answered");
  ASSERT_TRUE(waitForMessages(1));
  EXPECT_FALSE(receivedFrames[0]->IsMain());
  EXPECT_EQ(receivedFrames[0]->GetURL().ToString(), "chrome://settings/child");
}

TEST_F(BridgeAttackTest, BuiltInPagesStillLinkAndScriptBetweenEachOther) {
  pages->route("/index", withScript("index", R"JS(
    gmconfig.getList();
    setTimeout(function () { location.href = 'downloads'; }, 200);
  )JS"));
  pages->route("/downloads", QByteArray("<html><head><title>downloads</title></head><body>"
                                        "<a id='other' href='/other'>y</a><script>"
                                        "settings.getThemeName();"
                                        "setTimeout(function () {"
                                        "  document.getElementById('other').click(); }, 200);"
                                        "</script></body></html>"));
  pages->route("/other", withScript("other", "settings.getItems();"));
  page->load(fakes::FakeBuiltInPages::url("/index"));
  ASSERT_TRUE(waitForTitle("other")) << page->title().toStdString();
  ASSERT_TRUE(waitForMessages(3));
  const std::vector<std::string> calls = pageCalls(received);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_NE(calls[0].find("getGmList"), std::string::npos);
  EXPECT_NE(calls[1].find("getThemeName"), std::string::npos);
  EXPECT_NE(calls[2].find("getSettingsItems"), std::string::npos);
}

}  // namespace
