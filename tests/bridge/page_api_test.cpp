// The page objects on a real page: their calls reach the browser side as page-call messages with
// the page's arguments, the browser's replies settle the right callbacks, and the two messages
// from outside the system are handled as the page expects.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "applications/client/client/v8_handler_ex.h"
#include "platform/cef_list_value.h"
#include "platform/cef_process_message.h"
#include "platform/cef_v8_extension.h"
#include "platform/quv_util.h"
#include "platform/qtwebengine/process_message_router.h"
#include "platform/qtwebengine/script_bridge.h"
#include "tests/fakes/fake_browser.h"
#include "tests/support/local_http_server.h"
#include "tests/support/test_environment.h"

extern "C" void panoraTestBeforeApplication() { vesk::ScriptBridge::registerScheme(); }

namespace {

vesk::QuvUtil::RenderProcessMessageReceived& installedPageHook() {
  static vesk::QuvUtil::RenderProcessMessageReceived hook;
  return hook;
}

}  // namespace

// The framework keeps the page side's receiver; here the test keeps it, to route to it itself.
void vesk::QuvUtil::SetRenderProcessMessageReceived(RenderProcessMessageReceived hook) {
  installedPageHook() = std::move(hook);
}

namespace {

// The main frame of the page under test: its messages travel through the layer's router, and
// its scripts run in the real page.
class RoutedFrame : public fakes::FakeFrame {
 public:
  RoutedFrame(QWebEnginePage* page) : FakeFrame(""), page_(page) {}
  void SendProcessMessage(cef_process_id_t target,
                          CefRefPtr<CefProcessMessage> message) override {
    vesk::ProcessMessageRouter::send(this, target, message);
  }
  void ExecuteJavaScript(const CefString& code, const CefString&, int) override {
    page_->runJavaScript(QString::fromStdString(code.ToString()));
  }

 private:
  QWebEnginePage* page_;
};

// Stands for a part of the page side outside the page objects that makes its own calls through
// the handler, as "sendToNativeHost" needs: it sends its call under that function name.
class NativeHostCaller : public vesk::RefCountedObject<CefV8Handler> {
 public:
  bool Execute(const CefString& name, CefRefPtr<CefV8Value>, const CefV8ValueList& arguments,
               CefRefPtr<CefV8Value>& retval, CefString&) override {
    CefRefPtr<V8HandlerEx> handler = new V8HandlerEx();
    handler->SendMsgToBrowserProcess(name, arguments);
    retval = CefV8Value::CreateBool(true);
    return true;
  }
};

const char kNativeHostExtension[] = R"JS(
var nativehost = {};
nativehost.ask = function (callback) {
  native function sendToNativeHost();
  return sendToNativeHost(callback);
};
)JS";

// Kind and value of one argument-list entry, written as the tests compare them.
std::string describeEntry(CefRefPtr<CefListValue> list, size_t index) {
  switch (list->GetType(index)) {
    case VTYPE_NULL:
      return "null";
    case VTYPE_BOOL:
      return list->GetBool(index) ? "bool:true" : "bool:false";
    case VTYPE_INT:
      return "int:" + std::to_string(list->GetInt(index));
    case VTYPE_DOUBLE:
      return "double:" + std::to_string(list->GetDouble(index));
    case VTYPE_STRING:
      return "string:" + list->GetString(index).ToString();
    default:
      return "other";
  }
}

std::vector<std::string> describeArguments(CefRefPtr<CefProcessMessage> message) {
  CefRefPtr<CefListValue> list = message->GetArgumentList();
  std::vector<std::string> entries;
  for (size_t i = 0; i < list->GetSize(); ++i)
    entries.push_back(describeEntry(list, i));
  return entries;
}

class PageApiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    profile = std::make_unique<QWebEngineProfile>();
    bridge = std::make_unique<vesk::ScriptBridge>(profile.get());
    JSInjecttion();
    ASSERT_TRUE(installedPageHook());
    // The bridge's native calls are synchronous requests, which the engine notes in the console.
    test::expectQtWarning(QStringLiteral("Synchronous XMLHttpRequest"));
    page = new QWebEnginePage(profile.get());
    browser = new fakes::FakeBrowser(7, 70);
    CefRefPtr<RoutedFrame> frame = new RoutedFrame(page);
    frame->browser = browser.get();
    browser->mainFrame = frame;
    bridge->attachPage(page, browser.get());

    vesk::ProcessMessageRouter::setReceiver(
        PID_BROWSER, [this](CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame, cef_process_id_t,
                            CefRefPtr<CefProcessMessage> message) {
          received.push_back(message);
          receivedFrames.push_back(frame);
          if (onBrowserMessage)
            onBrowserMessage(message);
        });
    vesk::ProcessMessageRouter::setReceiver(
        PID_RENDERER, [](CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                         cef_process_id_t source, CefRefPtr<CefProcessMessage> message) {
          EXPECT_FALSE(installedPageHook()(browser, frame, source, message));
        });
  }

  void TearDown() override {
    vesk::ProcessMessageRouter::setReceiver(PID_BROWSER, nullptr);
    vesk::ProcessMessageRouter::setReceiver(PID_RENDERER, nullptr);
    JSInjectRelease();
    delete page;
    bridge.reset();
    profile.reset();
  }

  void load(const QByteArray& html) {
    server.route("/", html);
    ASSERT_TRUE(server.start());
    page->load(server.url("/"));
  }

  bool waitForTitle(const QString& title) {
    return QTest::qWaitFor([&] { return page->title() == title; }, 30000);
  }

  bool waitForMessages(size_t count) {
    return QTest::qWaitFor([&] { return received.size() >= count; }, 30000);
  }

  // Sends the browser side's answer to the page under `name`.
  void answer(const std::string& name,
              const std::function<void(CefRefPtr<CefListValue>)>& fill = nullptr) {
    CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create(name);
    if (fill)
      fill(message->GetArgumentList());
    browser->GetMainFrame()->SendProcessMessage(PID_RENDERER, message);
  }

  std::string nameOf(size_t index) const { return received.at(index)->GetName().ToString(); }

  test::LocalHttpServer server;
  std::unique_ptr<QWebEngineProfile> profile;
  std::unique_ptr<vesk::ScriptBridge> bridge;
  QWebEnginePage* page = nullptr;
  CefRefPtr<fakes::FakeBrowser> browser;
  std::vector<CefRefPtr<CefProcessMessage>> received;
  std::vector<CefRefPtr<CefFrame>> receivedFrames;
  std::function<void(CefRefPtr<CefProcessMessage>)> onBrowserMessage;
};

TEST_F(PageApiTest, EveryMethodSendsItsFunctionWithThePagesArguments) {
  load(R"HTML(<html><head><title>start</title></head><body><script>
    var direct = [
      gmconfig.getList() instanceof Promise,
      gmconfig.addItem('a.example', 1) instanceof Promise,
      gmconfig.addItem('b.example', 2.5) instanceof Promise,
      gmconfig.addItem('c.example', '1') instanceof Promise,
      gmconfig.updateItem(null, 'd.example', 0) instanceof Promise,
      gmconfig.deleteItem(4) instanceof Promise,
      settings.updateItem('homepage', 'https://home.example/') instanceof Promise,
      settings.getItems() instanceof Promise,
      settings.getThemeName() instanceof Promise,
      magic.checkFileExists('/tmp/file') instanceof Promise,
      magic.changeDownloadState('5', '2') === true,
      magic.openFileDir('/tmp/dir/file') === true,
      magic.openDownloadFile('/tmp/file') === true,
      magic.deleteDownloadFile('/tmp/file', '3') === true,
      magic.alertWnd('hello') === true,
      magic.openFileDir(true) === true,
      gmconfig.updateItem({}, [1], -2147483648) instanceof Promise,
      gmconfig.deleteItem(undefined) instanceof Promise,
    ];
    document.title = direct.every(function (ok) { return ok; }) ? 'sent' : 'wrong';
  </script></body></html>)HTML");
  ASSERT_TRUE(waitForTitle("sent")) << page->title().toStdString();

  struct Expected {
    const char* function;
    std::vector<std::string> entries;
  };
  const std::vector<Expected> expected = {
      {"getGmList", {}},
      {"addGmItem", {"string:a.example", "int:1"}},
      {"addGmItem", {"string:b.example", "double:2.500000"}},
      {"addGmItem", {"string:c.example", "string:1"}},
      {"updateGmItem", {"null", "string:d.example", "int:0"}},
      {"deleteGmItem", {"int:4"}},
      {"updateSettingsItem", {"string:homepage", "string:https://home.example/"}},
      {"getSettingsItems", {}},
      {"getThemeName", {}},
      {"checkFileExists", {"string:/tmp/file"}},
      {"changeDownloadState", {"string:5", "string:2"}},
      {"openFileDir", {"string:/tmp/dir/file"}},
      {"openDownloadFile", {"string:/tmp/file"}},
      {"deleteDownloadFile", {"string:/tmp/file", "string:3"}},
      {"alertWnd", {"string:hello"}},
      {"openFileDir", {"bool:true"}},
      // Objects, arrays and undefined keep their index without a value of their own.
      {"updateGmItem", {"null", "null", "int:-2147483648"}},
      {"deleteGmItem", {}},
  };
  ASSERT_TRUE(waitForMessages(expected.size()));
  ASSERT_EQ(received.size(), expected.size());
  const QRegularExpression callName(QStringLiteral("^([a-z]{32})_(\\w+)$"));
  std::set<std::string> identifiers;
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(nameOf(i));
    const QRegularExpressionMatch match = callName.match(QString::fromStdString(nameOf(i)));
    ASSERT_TRUE(match.hasMatch());
    identifiers.insert(match.captured(1).toStdString());
    EXPECT_EQ(match.captured(2).toStdString(), expected[i].function);
    EXPECT_EQ(describeArguments(received[i]), expected[i].entries);
    EXPECT_TRUE(receivedFrames[i]->IsMain());
  }
  EXPECT_EQ(identifiers.size(), expected.size());
}

TEST_F(PageApiTest, RepliesSettleExactlyTheirOwnCallbacks) {
  load(R"HTML(<html><head><title>start</title></head><body>
  <script>
    var settled = [];
    // Callbacks of different documents run in no fixed order.
    function record(text) {
      settled.push(text);
      document.title = settled.slice().sort().join('|');
    }
    function describe(values) {
      return Array.prototype.map.call(values, function (v) { return typeof v + ':' + v; })
          .join(',');
    }
    settings.getThemeName().then(function (v) { record('first:' + typeof v + ':' + v); });
    settings.getThemeName().then(function (v) { record('second:' + typeof v + ':' + v); });
    gmconfig.getList().then(function (v) { record('list:' + typeof v + ':' + v); });
    magic.changeDownloadState(function () { record('direct:' + describe(arguments)); });
  </script>
  <iframe srcdoc="<script>settings.getItems().then(function (v) {
      parent.record('frame:' + typeof v + ':' + v); });</script>"></iframe>
  </body></html>)HTML");
  ASSERT_TRUE(waitForMessages(5));
  std::string first, second, list, direct, frame;
  CefRefPtr<CefFrame> frameSender;
  for (size_t i = 0; i < received.size(); ++i) {
    const std::string name = nameOf(i);
    if (name.find("_getThemeName") != std::string::npos)
      (first.empty() ? first : second) = name;
    else if (name.find("_getGmList") != std::string::npos)
      list = name;
    else if (name.find("_changeDownloadState") != std::string::npos)
      direct = name;
    else if (name.find("_getSettingsItems") != std::string::npos)
      frame = name, frameSender = receivedFrames[i];
  }
  ASSERT_FALSE(first.empty() || second.empty() || list.empty() || direct.empty() || frame.empty());
  // A sub-frame's call leaves from the page's main frame; its reply returns to the sub-frame.
  EXPECT_EQ(frameSender.get(), browser->GetMainFrame().get());

  // Names that do not carry an identifier at index 32, or pair it with another function, or
  // that nobody waits for, settle nothing.
  answer("getThemeName", [](CefRefPtr<CefListValue> a) { a->SetString(0, "bare"); });
  answer(first.substr(1), [](CefRefPtr<CefListValue> a) { a->SetString(0, "short"); });
  answer(first.substr(0, 32) + "_getGmList", [](CefRefPtr<CefListValue> a) {
    a->SetString(0, "swapped");
  });
  answer(std::string(32, 'z') + "_getThemeName");
  answer(second, [](CefRefPtr<CefListValue> a) { a->SetString(0, "dark"); });
  answer(first, [](CefRefPtr<CefListValue> a) {
    a->SetString(0, "light");
    a->SetString(1, "ignored by the promise");
  });
  answer(direct, [](CefRefPtr<CefListValue> a) {
    a->SetInt(0, 7);
    a->SetDouble(1, 2.5);
    a->SetBool(2, false);
    a->SetNull(3);
    a->SetList(4, CefListValue::Create());
    a->SetString(5, "s");
  });
  // A second reply under an answered name finds no callback. The list's reply comes last: its
  // callback runs after anything the document was sent before it.
  answer(direct, [](CefRefPtr<CefListValue> a) { a->SetString(0, "again"); });
  answer(frame);
  answer(list, [](CefRefPtr<CefListValue> a) { a->SetBool(0, true); });
  ASSERT_TRUE(waitForTitle(
      "direct:number:7,number:2.5,boolean:false,object:null,object:null,string:s|"
      "first:string:light|frame:undefined:undefined|list:boolean:true|second:string:dark"))
      << page->title().toStdString();
}

TEST_F(PageApiTest, NativeHostAnswersBecomeReadOnlyObjects) {
  CefRefPtr<NativeHostCaller> caller = new NativeHostCaller();
  ASSERT_TRUE(CefRegisterExtension("v8/nativehost", kNativeHostExtension, caller));
  struct Case {
    std::function<void(CefRefPtr<CefListValue>)> fill;
    const char* seen;
  };
  const auto text = [](const char* json) {
    return [json](CefRefPtr<CefListValue> a) { a->SetString(0, json); };
  };
  const std::vector<Case> cases = {
      {text(R"({"s":"x","r":1.5,"i":-3,"b":true,"z":null,"o":{"k":"v","f":false},)"
            R"("a":[{"x":"1"},2,"y",[1]]})"),
       R"({"a":[{"x":"1"},{},{},{}],"i":-3,"o":{"k":"v"},"r":1.5,"s":"x"})"},
      {text("not json"), "{}"},
      {text("[1,2]"), "{}"},
      {text(R"({"big":5000000000,"low":-5000000000,"u":18446744073709551615})"),
       R"({"big":5000000000,"low":-5000000000,"u":18446744073709552000})"},
      {[](CefRefPtr<CefListValue> a) {
         a->SetString(0, "{}");
         a->SetString(1, "{}");
       },
       "none"},
      {[](CefRefPtr<CefListValue> a) { a->SetInt(0, 1); }, "none"},
  };
  onBrowserMessage = [this, &cases](CefRefPtr<CefProcessMessage>) {
    if (received.size() != cases.size())
      return;
    for (size_t i = 0; i < cases.size(); ++i)
      answer(nameOf(i), cases[i].fill);
  };
  load(R"HTML(<html><head><title>start</title></head><body><script>
    var seen = [];
    var pending = 6;
    function ask(index) {
      nativehost.ask(function () {
        var value = arguments.length ? arguments[0] : undefined;
        if (value && 's' in value) value.s = 'changed';
        seen[index] = value === undefined ? 'none' : JSON.stringify(value);
        if (--pending === 0) document.title = seen.join('|');
      });
    }
    for (var i = 0; i < pending; i++) ask(i);
  </script></body></html>)HTML");
  std::string title;
  for (const Case& c : cases)
    title += (title.empty() ? "" : "|") + std::string(c.seen);
  EXPECT_TRUE(waitForTitle(QString::fromStdString(title))) << page->title().toStdString();
  for (size_t i = 0; i < received.size(); ++i)
    EXPECT_EQ(nameOf(i).substr(32), "_sendToNativeHost");
}

TEST_F(PageApiTest, NativeMessagesReachThePageOnlyAsWholeJson) {
  load(R"HTML(<html><head><title>start</title></head><body><script>
    var seen = [];
    window.chrome = window.chrome || {};
    chrome.runtime = chrome.runtime || {};
    chrome.runtime.onNativeMessage = function (value) {
      seen.push(JSON.stringify(value));
      document.title = seen.join('|');
    };
    document.title = 'ready';
  </script></body></html>)HTML");
  ASSERT_TRUE(waitForTitle("ready"));
  const auto text = [](const char* value) {
    return [value](CefRefPtr<CefListValue> a) { a->SetString(0, value); };
  };
  answer("onNativeMessage", text("not json"));
  answer("onNativeMessage", text(R"({"a":1}); document.title = 'injected')"));
  answer("onNativeMessage", text(R"({"a":1} // note)"));
  answer("onNativeMessage", text(""));
  answer("onNativeMessage");
  answer("onNativeMessage", [](CefRefPtr<CefListValue> a) { a->SetInt(0, 5); });
  answer("onNativeMessage", text(R"({"step":1})"));
  answer(std::string(32, 'q') + "_onNativeMessage", text("  [2, \"two\"]\n"));
  answer("onNativeMessage", text(R"("done")"));
  EXPECT_TRUE(waitForTitle(R"({"step":1}|[2,"two"]|"done")")) << page->title().toStdString();
}

TEST_F(PageApiTest, ReleaseDropsWaitingCallbacks) {
  load(R"HTML(<html><head><title>start</title></head><body><script>
    var settled = [];
    function call(label) {
      settings.getThemeName().then(function (v) {
        settled.push(label + ':' + v);
        document.title = settled.join('|');
      });
    }
    call('before');
  </script></body></html>)HTML");
  ASSERT_TRUE(waitForMessages(1));
  const std::string before = nameOf(0);
  JSInjectRelease();
  page->runJavaScript("call('after');");
  ASSERT_TRUE(waitForMessages(2));
  answer(before, [](CefRefPtr<CefListValue> a) { a->SetString(0, "light"); });
  answer(nameOf(1), [](CefRefPtr<CefListValue> a) { a->SetString(0, "dark"); });
  EXPECT_TRUE(waitForTitle("after:dark")) << page->title().toStdString();
}

}  // namespace
