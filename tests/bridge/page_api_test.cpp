// The page objects on a real page: their calls reach the browser side as page-call messages with
// the page's arguments, the browser's replies settle the right callbacks, and the two messages
// from outside the system are handled as the page expects.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QWebEnginePage>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "applications/client/client/page_calls/v8_handler_ex.h"
#include "platform/cef_list_value.h"
#include "platform/cef_process_message.h"
#include "platform/cef_v8_extension.h"
#include "tests/bridge/page_side_fixture.h"

namespace {

// Stands for a part of the page side outside the page objects that makes its own calls through
// the handler, as "sendToNativeHost" needs: it sends its call under that function name.
class NativeHostCaller : public vesk::RefCountedObject<CefV8Handler> {
 public:
  // Each call makes a new V8HandlerEx and sends the call under the extension function's name with
  // the page's arguments. The page gets true back at once, and the answer arrives later through
  // its callback.
  bool Execute(const CefString& name, CefRefPtr<CefV8Value>, const CefV8ValueList& arguments,
               CefRefPtr<CefV8Value>& retval, CefString&) override {
    CefRefPtr<V8HandlerEx> handler = new V8HandlerEx();
    handler->SendMsgToBrowserProcess(name, arguments);
    retval = CefV8Value::CreateBool(true);
    return true;
  }
};

// Declares sendToNativeHost as a native function, which the engine routes to the handler the
// extension is registered with.
const char kNativeHostExtension[] = R"JS(
var nativehost = {};
nativehost.ask = function (callback) {
  native function sendToNativeHost();
  return sendToNativeHost(callback);
};
)JS";

using PageApiTest = PageSideTest;

TEST_F(PageApiTest, EveryMethodSendsItsFunctionWithThePagesArguments) {
  // Methods that return promises are checked with instanceof, and the others by their direct true.
  // The title turns "sent" only if every check holds, so one wrong return fails the wait.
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
  // Arguments are described as type:value. A double prints six decimals, the string '1' stays a
  // string, null stays "null", and -2147483648 still fits an int.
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
  // Waiting for the count and then comparing it makes any extra message fail the test.
  ASSERT_EQ(received.size(), expected.size());
  // A 32-letter lowercase identifier, then "_", then the function name.
  const QRegularExpression callName(QStringLiteral("^([a-z]{32})_(\\w+)$"));
  std::set<std::string> identifiers;
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(nameOf(i));
    const QRegularExpressionMatch match = callName.match(QString::fromStdString(nameOf(i)));
    ASSERT_TRUE(match.hasMatch());
    identifiers.insert(match.captured(1).toStdString());
    EXPECT_EQ(match.captured(2).toStdString(), expected[i].function);
    EXPECT_EQ(describeArguments(received[i]), expected[i].entries);
    // Every call in this test leaves from the main frame, unlike the sub-frame call in the next
    // test.
    EXPECT_TRUE(receivedFrames[i]->IsMain());
  }
  // A set as large as the number of calls means every call got its own identifier.
  EXPECT_EQ(identifiers.size(), expected.size());
}

TEST_F(PageApiTest, RepliesSettleExactlyTheirOwnCallbacks) {
  // The sub-frame's call reports back into the main document through parent.record.
  pages->route("/child", R"HTML(<script>settings.getItems().then(function (v) {
      parent.record('frame:' + typeof v + ':' + v); });</script>)HTML");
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
  <iframe src="/child"></iframe>
  </body></html>)HTML");
  ASSERT_TRUE(waitForMessages(5));
  std::string first, second, list, direct, frame;
  CefRefPtr<CefFrame> frameSender;
  // The first getThemeName name goes to `first` and the next to `second`; the conditional picks
  // which of the two strings is assigned.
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
  // A sub-frame's call leaves from the sub-frame itself; its reply, sent to the main frame,
  // returns to the sub-frame's callback.
  EXPECT_FALSE(frameSender->IsMain());
  EXPECT_EQ(frameSender->GetURL().ToString(), "chrome://settings/child");

  // Names that do not carry an identifier at index 32, or pair it with another function, or
  // that nobody waits for, settle nothing.
  answer("getThemeName", [](CefRefPtr<CefListValue> a) { a->SetString(0, "bare"); });
  // Dropping one character puts the "_" at index 31. None of "bare", "short" or "swapped" may
  // reach the title.
  answer(first.substr(1), [](CefRefPtr<CefListValue> a) { a->SetString(0, "short"); });
  answer(first.substr(0, 32) + "_getGmList", [](CefRefPtr<CefListValue> a) {
    a->SetString(0, "swapped");
  });
  answer(std::string(32, 'z') + "_getThemeName");
  answer(second, [](CefRefPtr<CefListValue> a) { a->SetString(0, "dark"); });
  // A promise takes only index 0, so the second value is dropped.
  answer(first, [](CefRefPtr<CefListValue> a) {
    a->SetString(0, "light");
    a->SetString(1, "ignored by the promise");
  });
  // A direct callback gets every value as its own argument: int and double become numbers, null
  // stays null, and the list arrives as null.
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
  // With no values, the sub-frame's promise settles with undefined.
  answer(frame);
  answer(list, [](CefRefPtr<CefListValue> a) { a->SetBool(0, true); });
  // record sorts its entries, so the expected title is in sorted order whatever order the
  // documents' callbacks ran in.
  ASSERT_TRUE(waitForTitle(
      "direct:number:7,number:2.5,boolean:false,object:null,object:null,string:s|"
      "first:string:light|frame:undefined:undefined|list:boolean:true|second:string:dark"))
      << page->title().toStdString();
}

TEST_F(PageApiTest, NativeHostAnswersBecomeReadOnlyObjects) {
  CefRefPtr<NativeHostCaller> caller = new NativeHostCaller();
  // Registers the nativehost extension so that pages see nativehost.ask backed by
  // NativeHostCaller.
  ASSERT_TRUE(CefRegisterExtension("v8/nativehost", kNativeHostExtension, caller));
  struct Case {
    std::function<void(CefRefPtr<CefListValue>)> fill;
    const char* seen;
  };
  const auto text = [](const char* json) {
    return [json](CefRefPtr<CefListValue> a) { a->SetString(0, json); };
  };
  // In the first case, booleans and null are dropped, array items that are not objects become
  // empty objects, and keys come out sorted. Non-JSON text or a top-level array gives an empty
  // object. Integers beyond 32 bits stay numbers, the largest rounded to the nearest double. Two
  // values or a non-string leave the callback without a value.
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
  // Waits until all six calls have arrived, then answers the i-th message with the i-th case,
  // relying on the messages arriving in the order of the page's ask loop.
  onBrowserMessage = [this, &cases](CefRefPtr<CefProcessMessage>) {
    if (received.size() != cases.size())
      return;
    for (size_t i = 0; i < cases.size(); ++i)
      answer(nameOf(i), cases[i].fill);
  };
  // Each callback tries to overwrite `s`, and the first case still reading "s":"x" shows the
  // object is read-only. The title is set once, after all six calls settle.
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
  // The identifier fills indexes 0 to 31, so the rest of every name is "_sendToNativeHost".
  for (size_t i = 0; i < received.size(); ++i)
    EXPECT_EQ(nameOf(i).substr(32), "_sendToNativeHost");
}

TEST_F(PageApiTest, NativeMessagesReachThePageOnlyAsWholeJson) {
  // The handler records each value it receives as JSON, so the title lists exactly the messages
  // the page accepted.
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
  // Text that is not JSON, JSON followed by script or by a comment, an empty string, no value and
  // an int are all dropped, so the title never becomes 'injected'.
  answer("onNativeMessage", text("not json"));
  answer("onNativeMessage", text(R"({"a":1}); document.title = 'injected')"));
  answer("onNativeMessage", text(R"({"a":1} // note)"));
  answer("onNativeMessage", text(""));
  answer("onNativeMessage");
  answer("onNativeMessage", [](CefRefPtr<CefListValue> a) { a->SetInt(0, 5); });
  answer("onNativeMessage", text(R"({"step":1})"));
  // A name with an identifier in front still reaches the handler, and surrounding whitespace is
  // accepted. The page gets the parsed value, so it stringifies as [2,"two"].
  answer(std::string(32, 'q') + "_onNativeMessage", text("  [2, \"two\"]\n"));
  answer("onNativeMessage", text(R"("done")"));
  EXPECT_TRUE(waitForTitle(R"({"step":1}|[2,"two"]|"done")")) << page->title().toStdString();
}

TEST_F(PageApiTest, ReleaseDropsWaitingCallbacks) {
  // JSInjectRelease drops only the callbacks waiting at that moment, and a call made afterwards
  // settles normally.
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
  // The dropped call is answered first. Had it settled, the title would read "before:light" and
  // then "before:light|after:dark", never "after:dark" alone.
  answer(before, [](CefRefPtr<CefListValue> a) { a->SetString(0, "light"); });
  answer(nameOf(1), [](CefRefPtr<CefListValue> a) { a->SetString(0, "dark"); });
  EXPECT_TRUE(waitForTitle("after:dark")) << page->title().toStdString();
}

}  // namespace
