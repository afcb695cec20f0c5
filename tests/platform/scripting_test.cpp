// The page side run in this process: an extension's native functions reach the handler with
// the page's values, its results and the values it makes reach the page, process messages go
// both ways, and the page's callbacks run when the browser side answers.
#include <gtest/gtest.h>

#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/cef_list_value.h"
#include "platform/cef_app.h"
#include "platform/cef_main_args.h"
#include "platform/cef_process.h"
#include "platform/cef_process_message.h"
#include "platform/cef_v8_context.h"
#include "platform/cef_v8_extension.h"
#include "platform/cef_v8_handler.h"
#include "platform/qtwebengine/pages/engine_page.h"
#include "platform/qtwebengine/pages/page_client.h"
#include "platform/qtwebengine/scripting/process_message_router.h"
#include "platform/qtwebengine/scripting/script_bridge.h"
#include "tests/fakes/fake_browser.h"
#include "tests/fakes/fake_built_in_pages.h"

// The program's process entry registers the internal schemes with their real flags.
extern "C" void panoraTestBeforeApplication() {
  // A return of -1 is the CEF signal that this is the browser process and start-up continues, with
  // no sub-process work run here.
  EXPECT_EQ(CefExecuteProcess(CefMainArgs(), nullptr, nullptr), -1);
}

namespace {

// Each probe function declares a native function whose name selects a branch in
// ProbeHandler::Execute; the `if (!probe)` guard keeps an existing probe object instead of
// replacing it.
const char kExtension[] = R"JS(
var probe;
if (!probe) probe = {};
(function () {
  probe.call = function (text, whole, fraction, flag, callback) {
    native function nativeCall();
    return nativeCall(text, whole, fraction, flag, callback);
  };
  probe.info = function () {
    native function makeInfo();
    return makeInfo();
  };
  probe.fail = function () {
    native function failing();
    return failing();
  };
})();
)JS";

// A main frame whose messages travel through the layer's router, as the engine's frames do.
class RoutedFrame : public fakes::FakeFrame {
 public:
  using FakeFrame::FakeFrame;
  // Passing this frame as the sender lets the test's receivers see which frame sent each message,
  // as toBrowserFrames records.
  void SendProcessMessage(cef_process_id_t target,
                          CefRefPtr<CefProcessMessage> message) override {
    vesk::ProcessMessageRouter::send(this, target, message);
  }
};

// Console output of the pages (the engine's note on synchronous requests, the test pages' own
// errors) is the delegate's business, not a warning of the test: the default client drops it.
vesk::PageClient quietClient;

// One nativeCall as the handler saw it: a flag per argument for whether it had the expected type,
// then the values read back from it.
struct Kinds {
  bool string, integer, fraction, boolean, function;
  std::string text;
  int whole;
  double fractionValue;
  bool flag;
};

// Keeps each call's callback under the message name it sends, as the program's handler does.
class ProbeHandler : public vesk::RefCountedObject<CefV8Handler> {
 public:
  // failing sets an exception and returns true, which the page sees as a thrown error; makeInfo
  // builds an object with a read-only name, a writable count and a two-element list; nativeCall
  // needs exactly five arguments, and any other name or count returns false, leaving the call
  // unhandled.
  bool Execute(const CefString& name, CefRefPtr<CefV8Value>, const CefV8ValueList& arguments,
               CefRefPtr<CefV8Value>& retval, CefString& exception) override {
    const std::string function = name.ToString();
    if (function == "failing") {
      exception = "native failure";
      return true;
    }
    if (function == "makeInfo") {
      CefRefPtr<CefV8Value> info = CefV8Value::CreateObject();
      info->SetValue("name", CefV8Value::CreateString("probe"), V8_PROPERTY_ATTRIBUTE_READONLY);
      info->SetValue("count", CefV8Value::CreateInt(3), V8_PROPERTY_ATTRIBUTE_NONE);
      CefRefPtr<CefV8Value> list = CefV8Value::CreateArray(2);
      list->SetValue(0, CefV8Value::CreateUInt(4000000000u));
      list->SetValue(1, CefV8Value::CreateDouble(1.5));
      info->SetValue("list", list, V8_PROPERTY_ATTRIBUTE_NONE);
      retval = info;
      return true;
    }
    if (function != "nativeCall" || arguments.size() != 5)
      return false;
    const CefV8ValueList& a = arguments;
    // IsDouble also holds for integers, so fraction needs !IsInt as well: 2.5 sets it, while 42
    // does not.
    kinds.push_back({a[0]->IsString(), a[1]->IsInt(), a[2]->IsDouble() && !a[2]->IsInt(),
                     a[3]->IsBool(), a[4]->IsFunction(), a[0]->GetStringValue().ToString(),
                     a[1]->GetIntValue(), a[2]->GetDoubleValue(), a[3]->GetBoolValue()});
    CefRefPtr<CefV8Context> context = CefV8Context::GetCurrentContext();
    // Keyed by the text argument, so a second call with the same text replaces the first one's
    // context and callback in pending.
    const std::string messageName = "call_" + a[0]->GetStringValue().ToString();
    pending[messageName] = {context, a[4]};
    CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create(messageName);
    message->GetArgumentList()->SetString(0, a[0]->GetStringValue());
    // Counting browser-side arrivals before and after the send shows whether the router delivered
    // during the send itself.
    const size_t before = delivered ? delivered() : 0;
    context->GetFrame()->SendProcessMessage(PID_BROWSER, message);
    if (delivered && delivered() != before)
      deliveredInsideSend = true;
    // The page gets true back at once; the real answer arrives later through the kept callback.
    retval = CefV8Value::CreateBool(true);
    return true;
  }

  std::vector<Kinds> kinds;
  std::function<size_t()> delivered;
  bool deliveredInsideSend = false;
  // Context and callback for each message name, kept until a reply settles them or TearDown clears
  // them.
  std::map<std::string, std::pair<CefRefPtr<CefV8Context>, CefRefPtr<CefV8Value>>> pending;
};

class ScriptingTest : public ::testing::Test {
 protected:
  // The profile is made first because the bridge, the built-in pages and the page are all built on
  // it; the fake frame is linked to the browser before attachPage hands that browser to the
  // bridge.
  void SetUp() override {
    profile = std::make_unique<QWebEngineProfile>();
    bridge = std::make_unique<vesk::ScriptBridge>(profile.get());
    pages = std::make_unique<fakes::FakeBuiltInPages>(profile.get());
    handler = new ProbeHandler();
    handler->delivered = [this] { return toBrowser.size(); };
    ASSERT_TRUE(CefRegisterExtension("v8/probe", kExtension, handler.get()));
    // Registering the same extension name a second time is refused.
    EXPECT_FALSE(CefRegisterExtension("v8/probe", kExtension, handler.get()));
    page = new vesk::EnginePage(profile.get(), &quietClient, nullptr);
    browser = new fakes::FakeBrowser(3, 30, "");
    CefRefPtr<RoutedFrame> frame = new RoutedFrame("");
    frame->browser = browser.get();
    browser->mainFrame = frame;
    bridge->attachPage(page, browser.get());

    // Browser-side receiver: keeps every message and its sending frame, checks that it came from
    // the renderer side, then runs the test's optional reply hook.
    vesk::ProcessMessageRouter::setReceiver(
        PID_BROWSER, [this](CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame,
                            cef_process_id_t source, CefRefPtr<CefProcessMessage> message) {
          EXPECT_EQ(source, PID_RENDERER);
          toBrowser.push_back(message);
          toBrowserFrames.push_back(frame);
          if (onBrowserMessage)
            onBrowserMessage(frame, message);
        });
    // The page side's hook: a reply settles the callback kept under its name.
    vesk::ProcessMessageRouter::setReceiver(
        PID_RENDERER, [this](CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, cef_process_id_t source,
                             CefRefPtr<CefProcessMessage> message) {
          EXPECT_EQ(source, PID_BROWSER);
          // Unknown names are ignored; a matching callback runs inside its kept context with the
          // reply's first string, and its entry is then erased, so a repeated reply with the same
          // name does nothing.
          auto found = handler->pending.find(message->GetName().ToString());
          if (found == handler->pending.end())
            return;
          CefRefPtr<CefV8Context> context = found->second.first;
          context->Enter();
          found->second.second->ExecuteFunctionWithContext(
              context, nullptr,
              {CefV8Value::CreateString(message->GetArgumentList()->GetString(0))});
          context->Exit();
          handler->pending.erase(found);
        });
  }

  // Receivers are cleared first so no lambda capturing this fixture outlives it; pending is
  // emptied to release kept contexts and callbacks before the page is deleted; the profile goes
  // last because the others were built on it.
  void TearDown() override {
    vesk::ProcessMessageRouter::setReceiver(PID_BROWSER, nullptr);
    vesk::ProcessMessageRouter::setReceiver(PID_RENDERER, nullptr);
    handler->pending.clear();
    delete page;
    pages.reset();
    bridge.reset();
    profile.reset();
  }

  // Native code serves only the built-in pages: `html` is served as one of them.
  bool load(const QByteArray& html) {
    // Always returns true; whether the page really loaded is checked by the title waits that
    // follow.
    pages->route("/", html);
    page->load(fakes::FakeBuiltInPages::url("/"));
    return true;
  }

  bool waitForTitle(const QString& title) {
    // Polls the page title for up to 30 seconds while Qt keeps processing events.
    return QTest::qWaitFor([&] { return page->title() == title; }, 30000);
  }

  std::unique_ptr<QWebEngineProfile> profile;
  std::unique_ptr<vesk::ScriptBridge> bridge;
  std::unique_ptr<fakes::FakeBuiltInPages> pages;
  CefRefPtr<ProbeHandler> handler;
  vesk::EnginePage* page = nullptr;
  CefRefPtr<fakes::FakeBrowser> browser;
  std::vector<CefRefPtr<CefProcessMessage>> toBrowser;
  std::vector<CefRefPtr<CefFrame>> toBrowserFrames;
  std::function<void(CefRefPtr<CefFrame>, CefRefPtr<CefProcessMessage>)> onBrowserMessage;
};

TEST_F(ScriptingTest, NativeCallsReachTheHandlerAndRepliesSettleEachCallback) {
  // The browser side answers only when both calls are in, and the second one first.
  onBrowserMessage = [this](CefRefPtr<CefFrame> frame, CefRefPtr<CefProcessMessage>) {
    if (toBrowser.size() != 2)
      return;
    // Counting down answers the second call before the first, so settle receives reply-second
    // first and joins the title as reply-second,reply-first.
    for (int i = 1; i >= 0; --i) {
      CefRefPtr<CefProcessMessage> reply =
          CefProcessMessage::Create(toBrowser[i]->GetName());
      reply->GetArgumentList()->SetString(
          0, "reply-" + toBrowser[i]->GetArgumentList()->GetString(0).ToString());
      frame->SendProcessMessage(PID_RENDERER, reply);
    }
  };
  ASSERT_TRUE(load(R"HTML(<html><head><title>start</title></head><body><script>
    var settled = [];
    function settle(value) {
      settled.push(value);
      if (settled.length === 2) document.title = settled.join(',');
    }
    var direct = probe.call('first', 42, 2.5, true, settle);
    probe.call('second', -7, 0.25, false, settle);
    if (direct !== true) document.title = 'direct result ' + direct;
  </script></body></html>)HTML"));

  ASSERT_TRUE(waitForTitle("reply-second,reply-first")) << page->title().toStdString();
  ASSERT_EQ(handler->kinds.size(), 2u);
  const Kinds& first = handler->kinds[0];
  EXPECT_TRUE(first.string && first.integer && first.fraction && first.boolean &&
              first.function);
  EXPECT_EQ(first.text, "first");
  EXPECT_EQ(first.whole, 42);
  EXPECT_DOUBLE_EQ(first.fractionValue, 2.5);
  EXPECT_TRUE(first.flag);
  EXPECT_EQ(handler->kinds[1].whole, -7);
  EXPECT_FALSE(handler->kinds[1].flag);
  // Both replies consumed their pending entries.
  EXPECT_TRUE(handler->pending.empty());
  ASSERT_EQ(toBrowserFrames.size(), 2u);
  EXPECT_TRUE(toBrowserFrames[0]->IsMain());
  // Delivered in sending order, and only once the sender's call had returned.
  EXPECT_EQ(toBrowser[0]->GetName().ToString(), "call_first");
  // False means neither send saw toBrowser grow before it returned.
  EXPECT_FALSE(handler->deliveredInsideSend);
}

TEST_F(ScriptingTest, SubFrameCallsAreServedInTheirOwnDocument) {
  onBrowserMessage = [](CefRefPtr<CefFrame> frame, CefRefPtr<CefProcessMessage> message) {
    CefRefPtr<CefProcessMessage> reply = CefProcessMessage::Create(message->GetName());
    reply->GetArgumentList()->SetString(0, "for " + frame->GetURL().ToString());
    frame->SendProcessMessage(PID_RENDERER, reply);
  };
  pages->route("/child", QByteArray(R"HTML(<html><body><script>
    probe.call('child', 1, 0.5, true, function (answer) { parent.document.title = answer; });
  </script></body></html>)HTML"));
  ASSERT_TRUE(load(R"HTML(<html><head><title>start</title></head><body>
    <iframe src="/child"></iframe></body></html>)HTML"));
  const QString child = QStringLiteral("chrome://settings/child");
  EXPECT_TRUE(waitForTitle("for " + child)) << page->title().toStdString();
  // Only the child frame called, and it arrived as a valid sub-frame of this test's browser.
  ASSERT_EQ(toBrowserFrames.size(), 1u);
  EXPECT_FALSE(toBrowserFrames[0]->IsMain());
  EXPECT_TRUE(toBrowserFrames[0]->IsValid());
  EXPECT_EQ(toBrowserFrames[0]->GetBrowser().get(), browser.get());
}

// A synchronous request straight to the bridge scheme throws, the page-visible entry point called
// with an unknown id returns undefined, and assigning null to it still leaves a function, so no
// call reaches the handler.
TEST_F(ScriptingTest, ForgedOrUnknownCallsReachNoHandler) {
  ASSERT_TRUE(load(R"HTML(<html><head><title>start</title></head><body><script>
    var results = [];
    try {
      var forged = new XMLHttpRequest();
      forged.open('GET', 'vesk-bridge:call?p=forged&f=abc&x=0&n=nativeCall&a=%5B%5D', false);
      forged.send();
      results.push('status ' + forged.status);
    } catch (e) {
      results.push('refused');
    }
    results.push(String(window.__veskNativeCall(42, 'nativeCall', [])));
    window.__veskNativeCall = null;
    results.push(typeof window.__veskNativeCall);
    document.title = results.join('|');
  </script></body></html>)HTML"));
  EXPECT_TRUE(waitForTitle("refused|undefined|function")) << page->title().toStdString();
  EXPECT_TRUE(handler->kinds.empty());
}

// Assigning to the read-only name is ignored while count takes 4; the list brings 4000000000 and
// 1.5 across to the page, and the exception text from failing becomes the thrown error's message.
TEST_F(ScriptingTest, ValuesMadeNativelyReachThePageWithTheirAttributes) {
  ASSERT_TRUE(load(R"HTML(<html><head><title>start</title></head><body><script>
    var info = probe.info();
    info.name = 'changed';
    info.count = 4;
    var thrown = '';
    try { probe.fail(); } catch (e) { thrown = e.message; }
    document.title = [info.name, info.count, info.list.length, info.list[0], info.list[1],
                      thrown].join('|');
  </script></body></html>)HTML"));
  EXPECT_TRUE(waitForTitle("probe|4|2|4000000000|1.5|native failure"))
      << page->title().toStdString();
}

TEST_F(ScriptingTest, UncaughtExceptionAndFocusReachTheBrowserSide) {
  // Focus moves only inside a page that is shown in an active window.
  QWebEngineView view;
  // Shown in a real window so that focus can move inside the page.
  view.setPage(page);
  view.resize(400, 300);
  view.show();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        // Activation is requested again on each poll until the window reports itself active, for
        // up to 10 seconds.
        view.activateWindow();
        return view.isActiveWindow();
      },
      10000));
  ASSERT_TRUE(load(R"HTML(<html><head><title>start</title></head><body>
<input id="field">
<script>
function broken() { missingFunction(); }
setTimeout(broken, 0);
// Until the window is active the page has no focus to give.
setInterval(function () { document.getElementById('field').focus(); }, 100);
</script></body></html>)HTML"));
  CefRefPtr<CefProcessMessage> exception, focus;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        // Rescans every message on each poll; the wait ends only once both kinds have arrived.
        for (const auto& message : toBrowser) {
          if (message->GetName().ToString() == "quv.msg.UncaughtException")
            exception = message;
          if (message->GetName().ToString() == "quv.msg.FocusedNodeChanged")
            focus = message;
        }
        return exception && focus;
      },
      30000));
  // The exception message carries five entries: the document address twice, the line, the stack
  // list and the error text.
  CefRefPtr<CefListValue> arguments = exception->GetArgumentList();
  ASSERT_EQ(arguments->GetSize(), 5u);
  const std::string address = "chrome://settings/";
  EXPECT_EQ(arguments->GetString(0).ToString(), address);
  EXPECT_EQ(arguments->GetString(1).ToString(), address);
  EXPECT_EQ(arguments->GetInt(2), 4);
  ASSERT_EQ(arguments->GetType(3), VTYPE_LIST);
  CefRefPtr<CefListValue> stack = arguments->GetList(3);
  ASSERT_GE(stack->GetSize(), 1u);
  EXPECT_NE(stack->GetString(0).ToString().find("broken"), std::string::npos);
  EXPECT_NE(arguments->GetString(4).ToString().find("missingFunction is not defined"),
            std::string::npos);
}

// The browser side never replies, so the callback stays in pending; replacing the document then
// leaves its kept context invalid.
TEST_F(ScriptingTest, CallbacksOfAGoneDocumentAreRefusedWithoutHarm) {
  onBrowserMessage = [](CefRefPtr<CefFrame>, CefRefPtr<CefProcessMessage>) {};
  ASSERT_TRUE(load(R"HTML(<html><head><title>start</title></head><body><script>
    probe.call('kept', 1, 0.5, true, function () { document.title = 'ran'; });
    document.title = 'called';
  </script></body></html>)HTML"));
  ASSERT_TRUE(waitForTitle("called"));
  ASSERT_EQ(handler->pending.count("call_kept"), 1u);
  // A copy, so the context and function stay referenced here after the document is gone.
  auto kept = handler->pending["call_kept"];
  EXPECT_TRUE(kept.first->IsValid());

  page->setHtml("<html><head><title>other</title></head></html>");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !kept.first->IsValid(); }, 30000));
  // Running the callback in the dead context returns null, and the title stays "other" because the
  // callback never set 'ran'.
  EXPECT_EQ(kept.second->ExecuteFunctionWithContext(kept.first, nullptr, {}).get(), nullptr);
  EXPECT_EQ(kept.first->GetFrame().get(), nullptr);
  EXPECT_EQ(page->title(), QStringLiteral("other"));
}

}  // namespace
