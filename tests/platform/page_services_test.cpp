// What pages ask of the program through the host framework, on the real engine: page dialogs,
// file choosers, extension calls answered by process messages, downloads from new windows, and
// the page's context menu in the program's words.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/browser_delegate.h"
#include "platform/cef_before_download_callback.h"
#include "platform/cef_browser.h"
#include "platform/cef_browser_host.h"
#include "platform/cef_browser_settings.h"
#include "platform/cef_download_item.h"
#include "platform/cef_download_item_callback.h"
#include "platform/cef_file_dialog_callback.h"
#include "platform/cef_frame.h"
#include "platform/cef_js_dialog_callback.h"
#include "platform/cef_list_value.h"
#include "platform/cef_process_message.h"
#include "platform/cef_v8_context.h"
#include "platform/cef_v8_extension.h"
#include "platform/cef_v8_handler.h"
#include "platform/page_menu_texts.h"
#include "platform/quv_browser_host.h"
#include "platform/quv_util.h"
#include "platform/vesk.h"
#include "platform/ref_counted_object.h"
#include "tests/platform/x_window_tree.h"
#include "tests/support/local_http_server.h"
#include "tests/support/served_files.h"

namespace {

// The page side of the "v8/echo" extension: echo.ask hands its two arguments to the native
// function ask, which EchoHandler::Execute receives under the name "ask", and the guard keeps an
// echo object that already exists.
const char kEchoExtension[] = R"JS(
var echo;
if (!echo) echo = {};
(function () {
  echo.ask = function (text, callback) {
    native function ask();
    return ask(text, callback);
  };
})();
)JS";

// Keeps each call's callback under its message name and settles it when the browser side's
// reply of that name comes back, as the program's page side does.
class EchoHandler : public vesk::RefCountedObject<CefV8Handler> {
 public:
  // Takes only ask(text, callback) with a function as the second argument; any other call returns
  // false and stays unhandled. For echo.ask('ping', f) it files f under "ask_ping", sends a
  // message of that name carrying "ping" to the browser process, and gives the page true at once.
  // The answer reaches f later through settle.
  bool Execute(const CefString& name, CefRefPtr<CefV8Value>, const CefV8ValueList& arguments,
               CefRefPtr<CefV8Value>& retval, CefString&) override {
    if (name.ToString() != "ask" || arguments.size() != 2 || !arguments[1]->IsFunction())
      return false;
    // The context is captured now because settle runs later, from a process message, outside any
    // script context.
    CefRefPtr<CefV8Context> context = CefV8Context::GetCurrentContext();
    const std::string messageName = "ask_" + arguments[0]->GetStringValue().ToString();
    // A second call with the same text replaces the first call's callback, so only the newer one
    // is settled.
    callbacks[messageName] = {context, arguments[1]};
    CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create(messageName);
    message->GetArgumentList()->SetString(0, arguments[0]->GetStringValue());
    // ServicesDelegate::OnProcessMessageReceived answers this message under the same name, and
    // that reply is what settle looks up.
    context->GetBrowser()->GetMainFrame()->SendProcessMessage(PID_BROWSER, message);
    retval = CefV8Value::CreateBool(true);
    return true;
  }

  // Finds the callback by the reply's name and returns false for any name it does not hold.
  // Otherwise it calls the callback, inside the stored context, with the reply's first string,
  // then erases the entry so each call is settled at most once.
  bool settle(CefRefPtr<CefProcessMessage> message) {
    auto found = callbacks.find(message->GetName().ToString());
    if (found == callbacks.end())
      return false;
    CefRefPtr<CefV8Context> context = found->second.first;
    // The callback runs between Enter and Exit so that it executes in the page's context and not
    // in whatever context is current when the message arrives.
    context->Enter();
    found->second.second->ExecuteFunctionWithContext(
        context, nullptr, {CefV8Value::CreateString(message->GetArgumentList()->GetString(0))});
    context->Exit();
    callbacks.erase(found);
    return true;
  }

  // Maps a message name to the context and callback of the call that sent it; the release hook
  // empties it.
  std::map<std::string, std::pair<CefRefPtr<CefV8Context>, CefRefPtr<CefV8Value>>> callbacks;
};

// A function-local static shared by the hooks and the tests; it stays null until the inject hook
// runs, and each run replaces it with a new handler.
CefRefPtr<EchoHandler>& echoHandler() {
  static CefRefPtr<EchoHandler> handler;
  return handler;
}

// Counts inject-hook runs, so a test can check how often the extension was installed.
int& injections() {
  static int count = 0;
  return count;
}

// The program's hooks are handed over before the engine starts, as main does.
const bool kHooksInstalled = [] {
  // Runs during static initialisation, before any test's SetUp. Each injection creates a new
  // handler, registers the extension with it, and routes every render-side process message to that
  // handler's settle.
  vesk::QuvUtil::SetInjectV8Extention([] {
    ++injections();
    echoHandler() = new EchoHandler();
    CefRegisterExtension("v8/echo", kEchoExtension, echoHandler().get());
    vesk::QuvUtil::SetRenderProcessMessageReceived(
        [](CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, cef_process_id_t,
           CefRefPtr<CefProcessMessage> message) { return echoHandler()->settle(message); });
  });
  // Dropping the pending callbacks also drops the context references they hold.
  vesk::QuvUtil::SetReleaseV8Extention([] { echoHandler()->callbacks.clear(); });
  return true;
}();

// One record per OnJSDialog call, in arrival order, so tests can index dialogs by the order the
// page asked them.
struct JsDialog {
  cef_jsdialog_type_t type;
  std::string origin;
  std::string message;
  std::string defaultText;
};

// Records what the engine reports and answers each page dialog according to its message text, so a
// test can predict exactly what the page sees.
class ServicesDelegate : public vesk::BrowserDelegate {
 public:
  void OnBrowserCreated(CefRefPtr<CefBrowser> browser) override { browsers.push_back(browser); }
  void OnSetTitle(CefRefPtr<CefBrowser> browser, const std::wstring& title) override {
    titles[browser->GetIdentifier()] = title;
  }
  // Every new window gets popupParent as its parent; it is 0 unless a test sets it.
  unsigned long OnBeforPopup(CefRefPtr<CefBrowser>, const CefString&, const CefString&,
                             cef_window_open_disposition_t) override {
    return popupParent;
  }
  void OnPopupCreated(CefRefPtr<CefBrowser> browser) override { popups.push_back(browser); }

  // The message text picks the answer. "hello" sets suppressMessage and returns false, so no
  // callback is used. A "hold" prefix keeps the callback for the test to answer. A "frame " prefix
  // is confirmed at once. "later?" is answered after 100 ms. "sure?", "really?" and "name?" get
  // fixed answers. Anything else returns true without ever calling the callback.
  bool OnJSDialog(CefRefPtr<CefBrowser>, const CefString& originUrl, cef_jsdialog_type_t type,
                  const CefString& messageText, const CefString& defaultPromptText,
                  CefRefPtr<CefJSDialogCallback> callback, bool& suppressMessage) override {
    const std::string message = messageText.ToString();
    dialogs.push_back({type, originUrl.ToString(), message, defaultPromptText.ToString()});
    if (message == "hello") {
      suppressMessage = true;
      return false;
    }
    // rfind with a start position of 0 only matches at the beginning, so this is a prefix test.
    if (message.rfind("hold", 0) == 0) {
      held = callback;
      // A dialog that holds the engine would keep the test from ever answering it: it gives
      // up as refused instead.
      QTimer::singleShot(40000, giveUpContext, [callback] { callback->Continue(false, ""); });
      return true;
    }
    if (message.rfind("frame ", 0) == 0) {
      callback->Continue(true, "");
      return true;
    }
    if (message == "later?") {
      kept = callback;
      // Example: prompt('later?', '') waits here and then reads "late", which becomes the fourth
      // entry of the dialogs page's title.
      QTimer::singleShot(100, [this] {
        kept->Continue(true, "late");
        kept = nullptr;
      });
      return true;
    }
    if (message == "sure?")
      callback->Continue(true, "");
    else if (message == "really?")
      callback->Continue(false, "");
    else if (message == "name?")
      callback->Continue(true, "typed");
    // Anything else ("drop?") is answered by dropping the callback.
    return true;
  }

  // Records the chooser's mode and answers at once with whatever chosenFiles holds at that moment.
  bool OnFileDialog(CefRefPtr<CefBrowser>, cef_file_dialog_mode_t mode, const CefString&,
                    const CefString&, const std::vector<CefString>&,
                    CefRefPtr<CefFileDialogCallback> callback) override {
    fileDialogModes.push_back(mode);
    callback->Continue(chosenFiles);
    return true;
  }

  // Keeps the first argument of each "quv.msg.UncaughtException" message. Each "ask_" message is
  // answered with a reply of the same name, sent to the frame it came from: "ask_chrome" carrying
  // "chrome" comes back as "answer to chrome".
  void OnProcessMessageReceived(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame,
                                cef_process_id_t source,
                                CefRefPtr<CefProcessMessage> message) override {
    const std::string name = message->GetName().ToString();
    if (name == "quv.msg.UncaughtException")
      exceptionOrigins.push_back(message->GetArgumentList()->GetString(0).ToString());
    if (name.rfind("ask_", 0) != 0)
      return;
    // An EXPECT inside the delegate counts against whichever test is running when the message
    // arrives.
    EXPECT_EQ(source, PID_RENDERER);
    CefRefPtr<CefProcessMessage> reply = CefProcessMessage::Create(name);
    reply->GetArgumentList()->SetString(
        0, "answer to " + message->GetArgumentList()->GetString(0).ToString());
    frame->SendProcessMessage(PID_RENDERER, reply);
  }

  // Remembers which browser the download was credited to and saves it to downloadPath, which each
  // case of the download test sets beforehand.
  void OnBeforeDownload(CefRefPtr<CefBrowser> browser, CefRefPtr<CefDownloadItem>,
                        const CefString&, CefRefPtr<CefBeforeDownloadCallback> callback) override {
    downloadBrowsers.push_back(browser);
    callback->Continue(downloadPath, false);
  }
  // Counts only completed updates; tests take a snapshot first and wait for the count to pass it.
  void OnDownloadUpdated(CefRefPtr<CefBrowser>, CefRefPtr<CefDownloadItem> item,
                         CefRefPtr<CefDownloadItemCallback>) override {
    if (item->IsComplete())
      ++completedDownloads;
  }

  // Filled from OnBrowserCreated in creation order; open() relies on the new entry sitting at the
  // old size.
  std::vector<CefRefPtr<CefBrowser>> browsers;
  std::map<int, std::wstring> titles;
  // Browsers reported by OnPopupCreated are listed here and not in browsers.
  std::vector<CefRefPtr<CefBrowser>> popups;
  unsigned long popupParent = 0;
  std::vector<JsDialog> dialogs;
  // The "later?" callback, held only until its 100 ms timer answers it.
  CefRefPtr<CefJSDialogCallback> kept;
  // The dialog the test answers itself.
  CefRefPtr<CefJSDialogCallback> held;
  // Set to the test's container in SetUp.
  QObject* giveUpContext = nullptr;
  std::vector<CefString> chosenFiles;
  std::vector<cef_file_dialog_mode_t> fileDialogModes;
  // One entry per OnBeforeDownload call; the last entry names the newest download.
  std::vector<CefRefPtr<CefBrowser>> downloadBrowsers;
  std::vector<std::string> exceptionOrigins;
  CefString downloadPath;
  int completedDownloads = 0;
};

class PageServicesTest : public ::testing::Test {
 protected:
  // Builds the served pages, starts the server, gives the pages a native parent window, and only
  // then creates the host.
  void SetUp() override {
    // Asserting on kHooksInstalled guarantees the hooks are in place before any engine work
    // starts.
    ASSERT_TRUE(kHooksInstalled);
    server.route("/dialogs", QByteArray(R"HTML(<html><head><title>start</title></head><body>
<script>
alert('hello');
var answers = [confirm('sure?'), confirm('really?'), prompt('name?', 'preset'),
               prompt('later?', ''), prompt('drop?', 'kept')];
document.title = answers.join('|');
</script></body></html>)HTML"));
    server.route("/files", QByteArray(R"HTML(<html><head><title>ready</title></head>
<body style="margin:0">
<input id="files" type="file" multiple
       style="position:absolute;left:0;top:0;width:400px;height:300px"
       onchange="document.title = Array.from(this.files).map(f => f.name).join(',')">
</body></html>)HTML"));
    server.route("/echo", QByteArray(R"HTML(<html><head><title>start</title></head><body>
<script>
var direct = echo.ask('ping', function (answer) { document.title = 'answered ' + answer; });
document.title = 'direct ' + direct;
</script></body></html>)HTML"));
    // A 64 KiB body of 'd' bytes sent as an attachment; the download test checks that exactly
    // 65536 bytes reach the disk.
    server.route("/data.bin", test::attachment("data.bin", QByteArray(64 * 1024, 'd')));
    // Pages open others only on the user's key.
    server.route("/opener", QByteArray(R"HTML(<html><head><title>ready</title></head><body>
<script>onkeydown = function () { window.open('/data.bin'); };</script></body></html>)HTML"));
    server.route("/popup-opener", QByteArray(R"HTML(<html><head><title>ready</title></head>
<body><script>onkeydown = function () { window.open('/data.bin', 'small', 'width=300,height=200'); };
</script></body></html>)HTML"));
    server.route("/link", QByteArray(R"HTML(<html><head><title>link</title></head><body>
<a id="save" href="/data.bin" download="saved.bin">save</a>
<script>document.getElementById('save').click();</script></body></html>)HTML"));
    ASSERT_TRUE(server.start());
    // A native window is needed so that winId() can serve as the parent for pages.
    container.setAttribute(Qt::WA_NativeWindow);
    container.resize(800, 600);
    container.show();
    // Binds the give-up timers of held dialogs to the container's lifetime.
    delegate.giveUpContext = &container;
    host = std::make_unique<vesk::QuvBrowserHost>(&delegate);
  }

  // The held dialog callback is released before the host is destroyed.
  void TearDown() override {
    delegate.held = nullptr;
    host.reset();
  }

  // Creates a page at the server path inside the container and shows it at the container's full
  // 800×600. It then waits up to 30 s for OnBrowserCreated to add an entry, returning nullptr on
  // timeout. The new browser's identifier must equal the id NewPage returned.
  CefRefPtr<CefBrowser> open(const QString& path) {
    const size_t before = delegate.browsers.size();
    const int id = host->NewPage(container.winId(), server.url(path).toString().toStdWString(),
                                 CefBrowserSettings(), false);
    host->ShowPage(id, 0, 0, 800, 600);
    if (!QTest::qWaitFor([&] { return delegate.browsers.size() > before; }, 30000))
      return nullptr;
    EXPECT_EQ(delegate.browsers[before]->GetIdentifier(), id);
    return delegate.browsers[before];
  }

  // Polls the latest title recorded for this browser for up to 30 s; a browser with no title yet
  // reads as an empty string.
  bool waitForTitle(CefRefPtr<CefBrowser> browser, const std::wstring& title) {
    return QTest::qWaitFor(
        [&] { return delegate.titles[browser->GetIdentifier()] == title; }, 30000);
  }

  test::LocalHttpServer server;
  QWidget container;
  ServicesDelegate delegate;
  std::unique_ptr<vesk::QuvBrowserHost> host;
};

// The widget that shows a page: the one whose native window lies in the window the host reports.
QWidget* pageWidget(CefRefPtr<CefBrowser> browser) {
  // Lists the native windows below the host's page window and returns the first application widget
  // that owns one of them. It returns that widget's focus proxy when there is one, so that mouse
  // and key input goes to the widget that takes it.
  const std::vector<unsigned long> shown =
      test::xChildren(browser->GetHost()->GetWindowHandle());
  for (QWidget* widget : QApplication::allWidgets()) {
    const unsigned long window = widget->internalWinId();
    if (window && std::find(shown.begin(), shown.end(), window) != shown.end())
      return widget->focusProxy() ? widget->focusProxy() : widget;
  }
  return nullptr;
}

// The page asks alert('hello') and then five more dialogs, which makes six records in all.
TEST_F(PageServicesTest, DialogAnswersAreWhatThePageSees) {
  CefRefPtr<CefBrowser> browser = open("/dialogs");
  ASSERT_TRUE(browser);
  // The alert is dismissed by the suppress flag; the dropped prompt reads as cancelled (null).
  ASSERT_TRUE(waitForTitle(browser, L"true|false|typed|late|"));
  // Six records are the alert plus the five answers; the title's empty last field is the prompt
  // whose callback was dropped.
  ASSERT_EQ(delegate.dialogs.size(), 6u);
  const cef_jsdialog_type_t types[] = {JSDIALOGTYPE_ALERT,  JSDIALOGTYPE_CONFIRM,
                                       JSDIALOGTYPE_CONFIRM, JSDIALOGTYPE_PROMPT,
                                       JSDIALOGTYPE_PROMPT, JSDIALOGTYPE_PROMPT};
  for (size_t i = 0; i < delegate.dialogs.size(); ++i) {
    EXPECT_EQ(delegate.dialogs[i].type, types[i]) << i;
    // Each dialog must name the local server's http origin.
    EXPECT_EQ(delegate.dialogs[i].origin.rfind("http://127.0.0.1:", 0), 0u)
        << delegate.dialogs[i].origin;
  }
  // Index 3 is prompt('name?', 'preset') and index 5 is prompt('drop?', 'kept').
  EXPECT_EQ(delegate.dialogs[3].defaultText, "preset");
  EXPECT_EQ(delegate.dialogs[5].defaultText, "kept");
}

TEST_F(PageServicesTest, FilesChosenByTheProgramReachThePage) {
  // Two files, each holding its own name, are listed by full path as the files the chooser will
  // return.
  QDir folder(QDir::current().filePath("chosen"));
  ASSERT_TRUE(folder.mkpath("."));
  for (const char* name : {"first.txt", "second.txt"}) {
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(name);
    delegate.chosenFiles.push_back(folder.filePath(name).toStdString());
  }
  CefRefPtr<CefBrowser> browser = open("/files");
  ASSERT_TRUE(browser);
  ASSERT_TRUE(waitForTitle(browser, L"ready"));
  QWidget* widget = pageWidget(browser);
  ASSERT_NE(widget, nullptr);
  // A file chooser opens only on a real click; the first ones may come before the page paints.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        // The point (50,50) lies inside the 400×300 file input. The click repeats each poll
        // because clicks made before the page paints are lost.
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(50, 50));
        return !delegate.fileDialogModes.empty();
      },
      30000));
  // The input's multiple attribute is what makes the engine ask for OPEN_MULTIPLE.
  EXPECT_EQ(delegate.fileDialogModes.front(), FILE_DIALOG_OPEN_MULTIPLE);
  EXPECT_TRUE(waitForTitle(browser, L"first.txt,second.txt"));
}

// Native code serves the built-in pages only: a web page keeps the page object, but its calls
// reach no handler and return nothing.
TEST_F(PageServicesTest, ExtensionCallOfAWebPageReachesNoHandler) {
  CefRefPtr<CefBrowser> browser = open("/echo");
  ASSERT_TRUE(browser);
  // "direct undefined" shows that echo.ask returned nothing because the native call was not bound.
  // The empty callbacks map shows that Execute never filed anything.
  EXPECT_TRUE(waitForTitle(browser, L"direct undefined"));
  // The inject hook must have run exactly once in this process by now.
  EXPECT_EQ(injections(), 1);
  EXPECT_TRUE(echoHandler()->callbacks.empty());
}

// The download reports the page it came from: the page itself for a link, the new page the
// program opened for a new window, and the pop-up's own page for a pop-up.
TEST_F(PageServicesTest, BuiltInPageCallsNativeFunctionsUnderItsOwnAddress) {
  // Writes a page that calls echo.ask and then throws from a timer once it is answered, so that
  // the error is uncaught.
  QDir folder(QDir::current().filePath("archive"));
  ASSERT_TRUE(folder.mkpath("."));
  QFile page(folder.filePath("echo.html"));
  ASSERT_TRUE(page.open(QIODevice::WriteOnly));
  page.write(R"HTML(<html><head><title>start</title></head><body><script>
echo.ask('chrome', function (answer) {
  document.title = answer;
  setTimeout(function () { throw new Error('after answer'); }, 0);
});
</script></body></html>)HTML");
  page.close();
  QProcess zip;
  zip.setWorkingDirectory(folder.path());
  // Relies on an external zip tool being on the path; the archive is password protected with the
  // same password given to InsertResourceFileMap.
  zip.start("zip", {"-q", "-P", "secret", "pages.zip", "echo.html"});
  ASSERT_TRUE(zip.waitForFinished(30000));
  ASSERT_EQ(zip.exitCode(), 0);
  ASSERT_TRUE(vesk::InsertResourceFileMap(L"echotest", folder.filePath("pages.zip").toStdWString(),
                                          L"secret"));

  const size_t before = delegate.browsers.size();
  // open() only builds server addresses, so this page is created directly and its browser is found
  // by the list size noted before.
  host->NewPage(container.winId(), L"chrome://echotest/echo.html", CefBrowserSettings(), false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.browsers.size() > before; }, 30000));
  CefRefPtr<CefBrowser> browser = delegate.browsers[before];
  EXPECT_TRUE(waitForTitle(browser, L"answer to chrome"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !delegate.exceptionOrigins.empty(); }, 30000));
  // The uncaught error thrown after the answer must be reported under the built-in page's address.
  EXPECT_EQ(delegate.exceptionOrigins.front(), "chrome://echotest/echo.html");
}

TEST_F(PageServicesTest, DownloadNamesThePageItCameFrom) {
  // New windows opened by the pages get the container as their parent.
  delegate.popupParent = container.winId();
  struct Case {
    const char* path;
    // Which page the download must name: the first one opened, or the one made after it.
    bool fromOpenedPage;
  };
  // The link page downloads by clicking its own link; the opener pages only open the file on a key
  // press.
  const Case cases[] = {{"/link", false}, {"/opener", true}, {"/popup-opener", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    delegate.downloadPath =
        QDir::current().filePath(QString::fromLatin1(c.path).mid(1) + ".bin").toStdString();
    const size_t known = delegate.browsers.size();
    const size_t popups = delegate.popups.size();
    const int completed = delegate.completedDownloads;
    CefRefPtr<CefBrowser> first = open(c.path);
    ASSERT_TRUE(first);
    if (c.fromOpenedPage) {
      ASSERT_TRUE(waitForTitle(first, L"ready"));
      // Focus is given to the page so the Space key reaches its onkeydown handler, which calls
      // window.open.
      first->GetHost()->SetFocus(true);
      ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 30000));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.completedDownloads > completed; }, 30000));
    CefRefPtr<CefBrowser> named = delegate.downloadBrowsers.back();
    if (!c.fromOpenedPage) {
      EXPECT_EQ(named->GetIdentifier(), first->GetIdentifier());
    } else {
      // A reported pop-up is preferred. Otherwise the latest browser counts, but only if at least
      // two browsers appeared since the snapshot (the page itself plus the one it opened);
      // otherwise the result is null.
      CefRefPtr<CefBrowser> opened = delegate.popups.size() > popups ? delegate.popups.back()
                                     : delegate.browsers.size() > known + 1
                                         ? delegate.browsers.back()
                                         : nullptr;
      ASSERT_TRUE(opened);
      EXPECT_EQ(named->GetIdentifier(), opened->GetIdentifier());
    }
    EXPECT_EQ(QFileInfo(QString::fromStdString(delegate.downloadPath.ToString())).size(),
              64 * 1024);
  }
}

// ---- Dialogs hold only their own page ----

class PageDialogRelayTest : public PageServicesTest {
 protected:
  // The second server gives the frames a different origin. It starts first because the routes on
  // the main server embed its URLs, which need its port.
  void SetUp() override {
    other.route("/frame", QByteArray(R"HTML(<html><body><script>
parent.postMessage(['cross', confirm('frame cross')], '*');
</script></body></html>)HTML"));
    // On each message, the frame tries a synchronous request to the "vesk-dialog:" address using
    // the received data as t. It reports "status N" if the request completes, or "refused" if it
    // throws.
    other.route("/forger", QByteArray(R"HTML(<html><body><script>
addEventListener('message', function (event) {
  var xhr = new XMLHttpRequest();
  var status = 'refused';
  try {
    xhr.open('GET', 'vesk-dialog:wait?t=' + event.data, false);
    xhr.send();
    status = 'status ' + xhr.status;
  } catch (e) {}
  parent.postMessage(['forged', status], '*');
});
parent.postMessage(['forger', 'ready'], '*');
</script></body></html>)HTML"));
    ASSERT_TRUE(other.start());
    // confirm('hold?') is kept by the delegate, so this page's title stays "asking" until the test
    // answers.
    server.route("/hold", QByteArray(R"HTML(<html><head><title>asking</title></head><body>
<script>document.title = 'answered ' + confirm('hold?');</script></body></html>)HTML"));
    server.route("/other", QByteArray("<html><head><title>other page</title></head></html>"));
    // Each frame reports what its confirm returned; the title lists them once all have.
    const QString sandboxed = R"HTML(<script>
parent.postMessage([name, confirm('frame ' + name)], '*');
</script>)HTML";
    // The top page's own confirm fills "own", and each of the three frames posts its name and its
    // confirm's result. The title appears once all four are in, sorted by name.
    server.route("/frames", QByteArray(R"HTML(<html><head><title>frames</title></head><body>
<script>
var seen = {};
addEventListener('message', function (event) {
  seen[event.data[0]] = event.data[1];
  var names = Object.keys(seen).sort();
  if (names.length === 4)
    document.title = names.map(function (n) { return n + '=' + seen[n]; }).join(' ');
});
seen.own = confirm('frame own');
</script>
<iframe src=")HTML") + other.url("/frame").toEncoded() + R"HTML("></iframe>
<iframe name="modals" sandbox="allow-scripts allow-modals" srcdoc=")HTML" +
                                sandboxed.toHtmlEscaped().toUtf8() + R"HTML("></iframe>
<iframe name="nomodals" sandbox="allow-scripts" srcdoc=")HTML" +
                                sandboxed.toHtmlEscaped().toUtf8() + R"HTML("></iframe>
</body></html>)HTML");
    // A ticket asked for through a frame that the layer's script never reached, handed to a
    // frame of another origin.
    server.route("/forge", QByteArray(R"HTML(<html><head><title>forge</title></head><body>
<script>
addEventListener('message', function (event) {
  if (event.data[0] === 'forger') {
    var blank = document.createElement('iframe');
    document.body.appendChild(blank);
    var ticket = blank.contentWindow.prompt('application/x-vesk-dialog',
        JSON.stringify({k: 'alert', m: 'hold forged', d: ''}));
    document.getElementById('forger').contentWindow.postMessage(ticket, '*');
  } else if (event.data[0] === 'forged') {
    document.title = 'forged: ' + event.data[1];
  }
});
</script>
<iframe id="forger" src=")HTML") + other.url("/forger").toEncoded() + R"HTML("></iframe>
</body></html>)HTML");
    // The base SetUp runs last, so its routes, server start and host creation come after the extra
    // routes.
    PageServicesTest::SetUp();
  }

  // Counts the recorded dialogs whose message matches exactly.
  size_t dialogsWith(const std::string& message) const {
    return std::count_if(delegate.dialogs.begin(), delegate.dialogs.end(),
                         [&](const JsDialog& dialog) { return dialog.message == message; });
  }

  test::LocalHttpServer other;
};

TEST_F(PageDialogRelayTest, AnotherPageLoadsWhileADialogWaits) {
  CefRefPtr<CefBrowser> asking = open("/hold");
  ASSERT_TRUE(asking);
  // Waits until the delegate holds the unanswered confirm.
  ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.held != nullptr; }, 30000));
  CefRefPtr<CefBrowser> other = open("/other");
  ASSERT_TRUE(other);
  EXPECT_TRUE(waitForTitle(other, L"other page"));
  // The first page's script is still blocked on its dialog, so its title has not changed.
  EXPECT_EQ(delegate.titles[asking->GetIdentifier()], L"asking");
  // Answering true unblocks the script, which then sets its title.
  delegate.held->Continue(true, "");
  delegate.held = nullptr;
  EXPECT_TRUE(waitForTitle(asking, L"answered true"));
}

TEST_F(PageDialogRelayTest, FramesShowDialogsWhereTheEngineAllowsThem) {
  CefRefPtr<CefBrowser> browser = open("/frames");
  ASSERT_TRUE(browser);
  // A sandboxed frame without modals is refused as the engine refuses it: no dialog, false.
  EXPECT_TRUE(waitForTitle(browser, L"cross=true modals=true nomodals=false own=true"))
      << QString::fromStdWString(delegate.titles[browser->GetIdentifier()]).toStdString();
  // The frame without allow-modals must reach the delegate not at all, yet its confirm still reads
  // false.
  EXPECT_EQ(dialogsWith("frame nomodals"), 0u);
  for (const JsDialog& dialog : delegate.dialogs) {
    if (dialog.message == "frame own") {
      EXPECT_EQ(dialog.origin, server.url("/").toString().toStdString());
    } else if (dialog.message == "frame cross") {
      EXPECT_EQ(dialog.origin, other.url("/").toString().toStdString());
    } else if (dialog.message == "frame modals") {
      // A frame without an origin of its own asks in the name of the page's site.
      EXPECT_EQ(dialog.origin, server.url("/").toString().toStdString());
    }
  }
}

TEST_F(PageDialogRelayTest, ATicketServesOnlyTheOriginItWasIssuedTo) {
  CefRefPtr<CefBrowser> browser = open("/forge");
  ASSERT_TRUE(browser);
  // The ticket obtained through the blank frame must not let the other-origin frame's request go
  // through.
  EXPECT_TRUE(waitForTitle(browser, L"forged: refused"))
      << QString::fromStdWString(delegate.titles[browser->GetIdentifier()]).toStdString();
  EXPECT_EQ(dialogsWith("hold forged"), 0u);
  EXPECT_EQ(delegate.held, nullptr);
  // The relay's words from a frame that its script never reached earn no ticket: they are only
  // that frame's own prompt.
  EXPECT_EQ(dialogsWith("application/x-vesk-dialog"), 1u);
}

// The page's own menu, once it shows: a menu window of its own.
QMenu* shownMenu() {
  // Returns the first visible QMenu among the top-level widgets, or null when none shows.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    QMenu* menu = qobject_cast<QMenu*>(widget);
    if (menu && menu->isVisible()) return menu;
  }
  return nullptr;
}

TEST_F(PageServicesTest, PageMenuShowsTheProgramsTextsAndTheEnginesForTheRest) {
  // Sets the program's texts for the back entry and the view-source entry only; the other entries
  // keep the engine's own labels.
  vesk::SetPageMenuTexts({{vesk::PageMenuEntry::kBack, L"后退"},
                          {vesk::PageMenuEntry::kViewSource, L"查看网页源代码"}});
  CefRefPtr<CefBrowser> browser = open("/files");
  ASSERT_TRUE(browser);
  ASSERT_TRUE(waitForTitle(browser, L"ready"));
  QWidget* widget = pageWidget(browser);
  ASSERT_NE(widget, nullptr);
  // Below the page's file field, on the document itself.
  QTest::mouseClick(widget, Qt::RightButton, {}, QPoint(600, 450));
  ASSERT_TRUE(QTest::qWaitFor([] { return shownMenu() != nullptr; }, 30000))
      << "the page's menu did not open";
  QStringList texts;
  for (QAction* action : shownMenu()->actions()) {
    if (!action->isSeparator()) texts << action->text();
  }
  shownMenu()->close();
  // The program's texts are cleared again before the checks, so later tests in the process see the
  // engine's labels.
  vesk::SetPageMenuTexts({});
  EXPECT_TRUE(texts.contains(QString::fromUtf8("后退"))) << texts.join('|').toStdString();
  EXPECT_TRUE(texts.contains(QString::fromUtf8("查看网页源代码"))) << texts.join('|').toStdString();
  EXPECT_TRUE(texts.contains("Forward")) << texts.join('|').toStdString();
  // The back entry now shows the program's text, so the engine's own "Back" must be absent while
  // "Forward" remains.
  EXPECT_FALSE(texts.contains("Back"));
}

}  // namespace
