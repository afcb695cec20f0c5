// When a page reports a new address on the real engine: once the new document exists, so that
// the program, answering the address with a call of a function the document defines (as it
// fills the downloads page), reaches that document and not the one going away; and each time a
// document is made, also for the same address loaded again.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include <memory>
#include <string>

#include "platform/cef_browser_settings.h"
#include "platform/quv_browser_host.h"
#include "tests/platform/page_container.h"
#include "tests/platform/recording_delegate.h"
#include "tests/support/local_http_server.h"

namespace {

using Event = test::RecordingDelegate::Event;

std::wstring wide(const QUrl& url) { return url.toString().toStdWString(); }

// Calls the page's `answer` on every address, as the program calls the downloads page.
class AnsweringDelegate : public test::RecordingDelegate {
 public:
  void OnSetAddress(scoped_refptr<CefBrowser> browser, const std::wstring& url) override {
    RecordingDelegate::OnSetAddress(browser, url);
    browser->GetMainFrame()->ExecuteJavaScript(
        "if (typeof answer === 'function') { answer(); }", "", 0);
  }
};

class DocumentAddressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The function arrives in a script that takes a while, well after the document exists.
    test::LocalHttpServer::Response slowScript;
    slowScript.contentType = "text/javascript";
    slowScript.body =
        "var documentNumber = Number(sessionStorage.getItem('n') || 0) + 1;\n"
        "sessionStorage.setItem('n', documentNumber);\n"
        "function answer() { document.title = 'document ' + documentNumber + ' answered'; }\n";
    slowScript.chunkSize = 40;
    slowScript.chunkDelayMs = 300;
    server.route("/answer.js", slowScript);
    server.route("/page", QByteArray("<html><head><script src='/answer.js'></script></head>"
                                     "<body><a id='again' href='/page'>again</a></body></html>"));
    server.route("/other", QByteArray("<title>other</title>"));
    ASSERT_TRUE(server.start());
    ASSERT_NO_FATAL_FAILURE(test::showPageContainer(container));
    host.reset(new vesk::QuvBrowserHost(&delegate));
  }

  void TearDown() override { host.reset(); }

  int waitForTitle(const std::wstring& title, int from) {
    return delegate.waitFor("title", [&](const Event& e) { return e.text == title; }, from);
  }

  int addressesOf(const QUrl& url) const {
    int count = 0;
    for (const Event& event : delegate.events)
      count += event.name == "address" && event.text == wide(url);
    return count;
  }

  test::LocalHttpServer server;
  QWidget container;
  AnsweringDelegate delegate;
  std::unique_ptr<vesk::QuvBrowserHost> host;
};

TEST_F(DocumentAddressTest, EveryNewDocumentHearsOfItsAddress) {
  const QUrl page = server.url("/page");
  // The start address of a new page.
  const int id =
      host->NewPage(container.winId(), wide(page), CefBrowserSettings(), false);
  ASSERT_GE(waitForTitle(L"document 1 answered", 0), 0);

  // The same address typed again makes a new document that is told again.
  int mark = delegate.count();
  host->LoadURL(id, wide(page));
  ASSERT_GE(waitForTitle(L"document 2 answered", mark), 0);

  // Another page typed, then a link of the page itself back to it.
  mark = delegate.count();
  host->LoadURL(id, wide(server.url("/other")));
  ASSERT_GE(delegate.waitFor("address", [&](const Event& e) {
    return e.text == wide(server.url("/other"));
  }, mark), 0);
  host->LoadURL(id, wide(page));
  ASSERT_GE(waitForTitle(L"document 3 answered", mark), 0);
  mark = delegate.count();
  host->GetBrowser(id)->GetMainFrame()->ExecuteJavaScript(
      "document.getElementById('again').click();", "", 0);
  ASSERT_GE(waitForTitle(L"document 4 answered", mark), 0);
  EXPECT_EQ(addressesOf(page), 4);

  // A change of address within the document is reported too.
  mark = delegate.count();
  host->GetBrowser(id)->GetMainFrame()->ExecuteJavaScript("location.hash = 'part';", "", 0);
  QUrl part = page;
  part.setFragment("part");
  EXPECT_GE(delegate.waitFor("address", [&](const Event& e) { return e.text == wide(part); },
                             mark), 0);
  host->DelPage(id);
  ASSERT_GE(delegate.waitFor("closed"), 0);
}

TEST_F(DocumentAddressTest, FailedLoadReportsTheFailedAddress) {
  const int id =
      host->NewPage(container.winId(), wide(server.url("/other")), CefBrowserSettings(), false);
  ASSERT_GE(delegate.waitFor("loadEnd"), 0);
  const int mark = delegate.count();
  // Port 25 is one the engine refuses to load.
  const std::wstring failed = L"http://127.0.0.1:25/";
  host->LoadURL(id, failed);
  ASSERT_GE(delegate.waitFor("loadError", nullptr, mark), 0);
  EXPECT_GE(delegate.waitFor("address", [&](const Event& e) { return e.text == failed; }, mark),
            0);
}

}  // namespace
