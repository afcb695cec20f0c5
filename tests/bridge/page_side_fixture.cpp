#include "tests/bridge/page_side_fixture.h"

#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include "applications/client/client/page_calls/v8_handler_ex.h"
#include "platform/cef_app.h"
#include "platform/cef_main_args.h"
#include "platform/cef_process.h"
#include "platform/framework/framework_state.h"
#include "platform/qtwebengine/archive_scheme/address_mapping.h"
#include "platform/qtwebengine/pages/engine_page.h"
#include "platform/qtwebengine/pages/page_client.h"
#include "platform/qtwebengine/scripting/process_message_router.h"
#include "platform/qtwebengine/dialogs/dialog_relay.h"
#include "platform/qtwebengine/scripting/script_bridge.h"
#include "tests/support/test_environment.h"

// The program's process entry registers the internal schemes with their real flags.
extern "C" void panoraTestBeforeApplication() {
  EXPECT_EQ(CefExecuteProcess(CefMainArgs(), nullptr, nullptr), -1);
}

namespace {

// The page's questions get the layer's defaults; its console stays quiet.
vesk::PageClient silentClient;

// The main frame of the page under test: its messages travel through the layer's router, and
// its scripts run in the real page.
class RoutedFrame : public fakes::FakeFrame {
 public:
  explicit RoutedFrame(QWebEnginePage* page) : FakeFrame(""), page_(page) {}
  void SendProcessMessage(cef_process_id_t target,
                          CefRefPtr<CefProcessMessage> message) override {
    vesk::ProcessMessageRouter::send(this, target, message);
  }
  void ExecuteJavaScript(const CefString& code, const CefString&, int) override {
    page_->runJavaScript(QString::fromStdString(code.ToString()));
  }
  // The built-in page the test loaded, as the engine names it.
  CefString GetURL() override { return vesk::toSystemAddress(page_->url()).toStdString(); }

 private:
  QWebEnginePage* page_;
};

}  // namespace

namespace {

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

}  // namespace

std::vector<std::string> describeArguments(CefRefPtr<CefProcessMessage> message) {
  CefRefPtr<CefListValue> list = message->GetArgumentList();
  std::vector<std::string> entries;
  for (size_t i = 0; i < list->GetSize(); ++i)
    entries.push_back(describeEntry(list, i));
  return entries;
}

PageSideTest::PageSideTest() = default;
PageSideTest::~PageSideTest() = default;

void PageSideTest::SetUp() {
  profile = std::make_unique<QWebEngineProfile>();
  bridge = std::make_unique<vesk::ScriptBridge>(profile.get());
  relay = std::make_unique<vesk::DialogRelay>(profile.get());
  pages = std::make_unique<fakes::FakeBuiltInPages>(profile.get());
  // What the framework does when its engine starts: the register hook runs, and the receiver it
  // installs gets the page side's messages.
  JSInjecttion();
  ASSERT_TRUE(vesk::FrameworkState::instance().renderProcessMessageReceived);
  // A document's token comes by a synchronous request (test pages make some too), which the
  // engine notes in the console.
  test::expectQtWarning(QStringLiteral("Synchronous XMLHttpRequest"));
  auto* enginePage = new vesk::EnginePage(profile.get(), &silentClient, nullptr);
  page = enginePage;
  browser = new fakes::FakeBrowser(7, 70);
  CefRefPtr<RoutedFrame> frame = new RoutedFrame(page);
  frame->browser = browser.get();
  browser->mainFrame = frame;
  bridge->attachPage(enginePage, browser.get());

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
        EXPECT_FALSE(vesk::FrameworkState::instance().renderProcessMessageReceived(
            browser, frame, source, message));
      });
}

void PageSideTest::TearDown() {
  vesk::ProcessMessageRouter::setReceiver(PID_BROWSER, nullptr);
  vesk::ProcessMessageRouter::setReceiver(PID_RENDERER, nullptr);
  JSInjectRelease();
  delete page;
  pages.reset();
  relay.reset();
  bridge.reset();
  profile.reset();
}

void PageSideTest::load(const QByteArray& html) {
  pages->route("/", html);
  page->load(fakes::FakeBuiltInPages::url("/"));
}

bool PageSideTest::waitForTitle(const QString& title) {
  return QTest::qWaitFor([&] { return page->title() == title; }, 30000);
}

bool PageSideTest::waitForMessages(size_t count) {
  return QTest::qWaitFor([&] { return received.size() >= count; }, 30000);
}

QVariant PageSideTest::evaluate(const QString& script) {
  QVariant result;
  bool done = false;
  page->runJavaScript(script, [&](const QVariant& value) {
    result = value;
    done = true;
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 30000)) << script.toStdString();
  return result;
}

void PageSideTest::answer(const std::string& name,
                          const std::function<void(CefRefPtr<CefListValue>)>& fill) {
  CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create(name);
  if (fill)
    fill(message->GetArgumentList());
  browser->GetMainFrame()->SendProcessMessage(PID_RENDERER, message);
}

std::string PageSideTest::nameOf(size_t index) const {
  return received.at(index)->GetName().ToString();
}
