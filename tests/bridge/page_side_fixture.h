#ifndef TESTS_BRIDGE_PAGE_SIDE_FIXTURE_H_
#define TESTS_BRIDGE_PAGE_SIDE_FIXTURE_H_

#include <gtest/gtest.h>

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/cef_frame.h"
#include "platform/cef_list_value.h"
#include "platform/cef_process_message.h"
#include "tests/fakes/fake_browser.h"
#include "tests/fakes/fake_built_in_pages.h"

class QWebEnginePage;
class QWebEngineProfile;

namespace vesk {
class DialogRelay;
class ScriptBridge;
}

// Each argument of `message` as "kind:value" ("null" for an empty index).
std::vector<std::string> describeArguments(CefRefPtr<CefProcessMessage> message);

// A real page of the layer with the program's page side registered by its hook, as a renderer
// has it: the page's calls arrive at `received` (the browser side), and `answer` sends the
// browser side's messages back to the page side's receiver.
class PageSideTest : public ::testing::Test {
 protected:
  PageSideTest();
  ~PageSideTest() override;
  void SetUp() override;
  void TearDown() override;

  // Serves `html` at "/" of the built-in pages and loads it.
  void load(const QByteArray& html);
  bool waitForTitle(const QString& title);
  bool waitForMessages(size_t count);
  // Runs `script` in the page and gives its result.
  QVariant evaluate(const QString& script);
  // Sends the browser side's message `name` to the page side.
  void answer(const std::string& name,
              const std::function<void(CefRefPtr<CefListValue>)>& fill = nullptr);
  std::string nameOf(size_t index) const;

  std::unique_ptr<QWebEngineProfile> profile;
  std::unique_ptr<vesk::ScriptBridge> bridge;
  std::unique_ptr<vesk::DialogRelay> relay;
  std::unique_ptr<fakes::FakeBuiltInPages> pages;
  QWebEnginePage* page = nullptr;
  CefRefPtr<fakes::FakeBrowser> browser;
  std::vector<CefRefPtr<CefProcessMessage>> received;
  std::vector<CefRefPtr<CefFrame>> receivedFrames;
  // Called for each message that reaches the browser side, after it is recorded.
  std::function<void(CefRefPtr<CefProcessMessage>)> onBrowserMessage;
};

#endif  // TESTS_BRIDGE_PAGE_SIDE_FIXTURE_H_
