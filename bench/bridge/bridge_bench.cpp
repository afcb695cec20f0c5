// Native calls from a built-in page, on the real engine: the round trip of a call whose native
// function returns at once, and of one whose answer comes back as a reply message, as the
// settings and downloads pages make them. The page comes from an archive made here and calls
// through a registered extension, exactly as a built-in page does.
//
//   bridge_bench [CALLS]   (default 1000 of each kind; needs an X display)
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/application_arguments.h"
#include "platform/browser_delegate.h"
#include "platform/cef_app.h"
#include "platform/cef_browser.h"
#include "platform/cef_browser_settings.h"
#include "platform/cef_frame.h"
#include "platform/cef_list_value.h"
#include "platform/cef_main_args.h"
#include "platform/cef_process.h"
#include "platform/cef_process_message.h"
#include "platform/cef_settings.h"
#include "platform/cef_v8_context.h"
#include "platform/cef_v8_extension.h"
#include "platform/cef_v8_handler.h"
#include "platform/quv_browser_host.h"
#include "platform/quv_util.h"
#include "platform/ref_counted_object.h"
#include "platform/vesk.h"

namespace {

// Used when no CALLS argument is given.
constexpr int kDefaultCalls = 1000;
// Calls before the measured ones: the first call of a document sets up its reply channel.
constexpr int kWarmUpCalls = 50;
// 300 s; when it passes, the event loop ends with 2 and main reports that no results came.
constexpr int kTimeoutMs = 300000;
// Both zip and InsertResourceFileMap receive this, so the served archive can be opened only if the
// two agree.
const char kArchivePassword[] = "bridge-bench";

// Each `native function` declared here is dispatched by name to BenchHandler::Execute, the handler
// passed with this code to CefRegisterExtension.
const char kExtension[] = R"JS(
var bench;
if (!bench) bench = {};
(function () {
  bench.echo = function (value) {
    native function echo();
    return echo(value);
  };
  bench.ask = function (value, callback) {
    native function ask();
    return ask(value, callback);
  };
  bench.done = function (results) {
    native function done();
    return done(results);
  };
})();
)JS";

// @CALLS@ and @WARMUP@ are filled in when the archive is made.
const char kPage[] = R"HTML(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>bridge bench</title></head><body><script>
(async function () {
  var calls = @CALLS@, warmUp = @WARMUP@, wrong = 0;
  var sync = [], replied = [];
  function ask(value) {
    return new Promise(function (resolve) { bench.ask(value, resolve); });
  }
  for (var i = 0; i < warmUp; i++) {
    bench.echo(i);
    await ask(i);
  }
  for (var i = 0; i < calls; i++) {
    var start = performance.now();
    var value = bench.echo(i);
    sync.push(performance.now() - start);
    if (value !== i) wrong++;
  }
  for (var i = 0; i < calls; i++) {
    var start = performance.now();
    var value = await ask(i);
    replied.push(performance.now() - start);
    if (value !== i) wrong++;
  }
  bench.done(JSON.stringify({ sync: sync, reply: replied, wrong: wrong }));
})();
</script></body></html>
)HTML";

// Filled by the page's `done` call; main prints results only when `received` is set and the loop
// ended with 0.
struct Results {
  bool received = false;
  QJsonObject data;
};

// A function-local static, created on first use and shared by the handler and main.
Results& results() {
  static Results value;
  return value;
}

// The page side: `echo` returns its argument, `ask` sends it to the browser side and keeps the
// callback until the reply of the same name comes back, `done` hands over the timings.
class BenchHandler : public vesk::RefCountedObject<CefV8Handler> {
 public:
  // Returns false for any other name or argument shape, leaving the call unhandled by this
  // handler.
  bool Execute(const CefString& name, CefRefPtr<CefV8Value>, const CefV8ValueList& arguments,
               CefRefPtr<CefV8Value>& retval, CefString&) override {
    const std::string function = name.ToString();
    if (function == "echo" && arguments.size() == 1) {
      // The argument is read as an int and returned as one; the page counts any mismatch with the
      // loop index in `wrong`.
      retval = CefV8Value::CreateInt(arguments[0]->GetIntValue());
      return true;
    }
    if (function == "ask" && arguments.size() == 2 && arguments[1]->IsFunction()) {
      CefRefPtr<CefV8Context> context = CefV8Context::GetCurrentContext();
      // Every call gets its own name (ask_0, ask_1, ...), so each reply finds its own callback
      // even if replies arrive out of order.
      const std::string messageName = "ask_" + std::to_string(nextCall_++);
      pending_[messageName] = {context, arguments[1]};
      CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create(messageName);
      message->GetArgumentList()->SetInt(0, arguments[0]->GetIntValue());
      context->GetBrowser()->GetMainFrame()->SendProcessMessage(PID_BROWSER, message);
      // Returns at once; the answer reaches the page later, when settle runs the stored callback.
      retval = CefV8Value::CreateBool(true);
      return true;
    }
    if (function == "done" && arguments.size() == 1 && arguments[0]->IsString()) {
      // Text that is not a JSON object leaves an empty object, so printRow later finds no timings
      // and prints nothing.
      results().data =
          QJsonDocument::fromJson(QByteArray::fromStdString(arguments[0]->GetStringValue().ToString()))
              .object();
      results().received = true;
      // Quitting is queued with a zero delay instead of done at once, so the loop ends only after
      // Execute has returned to the engine.
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
      retval = CefV8Value::CreateBool(true);
      return true;
    }
    return false;
  }

  // Called for every process message the render side receives; an unknown name returns false,
  // reporting the message as not handled here.
  bool settle(CefRefPtr<CefProcessMessage> message) {
    const auto found = pending_.find(message->GetName().ToString());
    if (found == pending_.end()) return false;
    CefRefPtr<CefV8Context> context = found->second.first;
    // The callback runs inside the context it was stored with, entered and then exited around the
    // call.
    context->Enter();
    found->second.second->ExecuteFunctionWithContext(
        context, nullptr, {CefV8Value::CreateInt(message->GetArgumentList()->GetInt(0))});
    context->Exit();
    // Erased after the call, so a second reply of the same name finds nothing and is not handled.
    pending_.erase(found);
    return true;
  }

  // Installed as the release hook in main; drops every context and callback still waiting for a
  // reply.
  void release() { pending_.clear(); }

 private:
  // Never reset, so message names stay unique for the handler's whole life.
  int nextCall_ = 0;
  // Message name to the context and callback of the ask call that sent it.
  std::map<std::string, std::pair<CefRefPtr<CefV8Context>, CefRefPtr<CefV8Value>>> pending_;
};

// Empty until registerExtension sets it; the lambdas reach the handler through it.
CefRefPtr<BenchHandler>& handler() {
  static CefRefPtr<BenchHandler> instance;
  return instance;
}

// Installed in main as the inject hook, it creates the handler, binds the extension code to it and
// routes render-side messages to settle.
void registerExtension() {
  handler() = new BenchHandler();
  CefRegisterExtension("v8/bench", kExtension, handler().get());
  vesk::QuvUtil::SetRenderProcessMessageReceived(
      [](CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, cef_process_id_t,
         CefRefPtr<CefProcessMessage> message) { return handler()->settle(message); });
}

// The browser side answers every `ask` with its argument, under the request's name.
class BenchDelegate : public vesk::BrowserDelegate {
 public:
  // Answers every message, whatever its name, with the same name and first integer, sent back
  // through the frame it came from.
  void OnProcessMessageReceived(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame,
                                cef_process_id_t, CefRefPtr<CefProcessMessage> message) override {
    CefRefPtr<CefProcessMessage> reply = CefProcessMessage::Create(message->GetName());
    reply->GetArgumentList()->SetInt(0, message->GetArgumentList()->GetInt(0));
    frame->SendProcessMessage(PID_RENDERER, reply);
  }
  void OnLoadError(CefRefPtr<CefFrame>, cef_errorcode_t, const CefString& errorText,
                   const CefString& failedUrl) override {
    std::fprintf(stderr, "bridge_bench: %s failed to load: %s\n", failedUrl.ToString().c_str(),
                 errorText.ToString().c_str());
    // Ends the loop with 1, so no results are printed and main keeps its exit code of 1.
    QCoreApplication::exit(1);
  }
};

// Writes the page into a password-protected archive in `folder`; the archive's path, or empty.
QString makeArchive(const QString& folder, int calls) {
  // The placeholders are replaced before zip runs, so the archive holds the final page; failure at
  // any step gives the empty path.
  QFile page(QDir(folder).filePath("bridge.html"));
  if (!page.open(QIODevice::WriteOnly)) return QString();
  QByteArray text(kPage);
  text.replace("@CALLS@", QByteArray::number(calls));
  text.replace("@WARMUP@", QByteArray::number(kWarmUpCalls));
  page.write(text);
  page.close();
  QProcess zip;
  zip.setWorkingDirectory(folder);
  zip.start("zip", {"-q", "-P", kArchivePassword, "pages.zip", "bridge.html"});
  if (!zip.waitForFinished(30000) || zip.exitStatus() != QProcess::NormalExit ||
      zip.exitCode() != 0)
    return QString();
  return QDir(folder).filePath("pages.zip");
}

// Nearest-rank percentile of sorted values.
double percentile(const std::vector<double>& sorted, double share) {
  // For n = 1000 and share 0.99 the rank is 990, so sorted[989] is taken; the max with 1 keeps a
  // rank of 0 at index 0. The caller must pass a non-empty vector.
  const size_t rank = static_cast<size_t>(std::ceil(share * sorted.size()));
  return sorted[std::max<size_t>(rank, 1) - 1];
}

void printRow(const char* label, const QJsonArray& timings) {
  std::vector<double> values;
  for (const QJsonValue& value : timings) values.push_back(value.toDouble());
  // An empty or missing timing array prints no row.
  if (values.empty()) return;
  std::sort(values.begin(), values.end());
  std::printf("%-34s n=%zu  p50 %7.3f ms  p99 %7.3f ms  max %7.3f ms\n", label, values.size(),
              percentile(values, 0.50), percentile(values, 0.99), values.back());
}

}  // namespace

// The hooks are set before CefExecuteProcess, which runs a helper process to completion when this
// binary is started as one and returns its exit code, so helpers have them too.
int main(int argc, char** argv) {
  vesk::QuvUtil::SetInjectV8Extention(registerExtension);
  vesk::QuvUtil::SetReleaseV8Extention([] { handler()->release(); });
  CefRefPtr<CefApp> application;
  vesk::InitCefApp(application, argc, argv);
  const CefMainArgs mainArgs(argc, argv);
  const int helperExitCode = CefExecuteProcess(mainArgs, application, nullptr);
  if (helperExitCode >= 0) return helperExitCode;

  CefSettings settings;
  settings.no_sandbox = 1;
  settings.log_severity = LOGSEVERITY_DISABLE;
  // The engine reads its switches from the application object's arguments.
  vesk::ApplicationArguments arguments(mainArgs, settings);
  // QApplication keeps a reference to its argc, so this local must outlive `app`.
  int applicationArgc = arguments.argc();
  QApplication app(applicationArgc, arguments.argv());
  // A non-numeric argument reads as 0 and is raised to 1.
  const int calls = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultCalls;
  QTemporaryDir folder;
  const QString archive = folder.isValid() ? makeArchive(folder.path(), calls) : QString();
  if (archive.isEmpty()) {
    std::fprintf(stderr, "bridge_bench: cannot make the page archive (is zip installed?)\n");
    return 1;
  }

  if (!CefInitialize(mainArgs, settings, application, nullptr)) {
    std::fprintf(stderr, "bridge_bench: the engine did not start\n");
    return 1;
  }
  // Stays 1 unless the page's results arrive and every value came back right.
  int exitCode = 1;
  {
    // The archive is registered under "bench", the host of the page address opened below.
    if (!vesk::InsertResourceFileMap(L"bench", archive.toStdWString(),
                                     QString::fromLatin1(kArchivePassword).toStdWString())) {
      std::fprintf(stderr, "bridge_bench: the archive cannot be served\n");
    } else {
      QWidget window;
      // Makes winId a native window the browser page can be placed in.
      window.setAttribute(Qt::WA_NativeWindow);
      window.resize(800, 600);
      window.show();
      BenchDelegate delegate;
      vesk::QuvBrowserHost host(&delegate);
      const int page = host.NewPage(window.winId(), L"chrome://bench/bridge.html",
                                    CefBrowserSettings(), false);
      host.ShowPage(page, 0, 0, 800, 600);
      QTimer::singleShot(kTimeoutMs, &app, [] { QCoreApplication::exit(2); });
      // Ends with 0 from the page's `done`, 1 from a load error, or 2 from the timeout.
      const int loop = app.exec();
      if (loop == 2) std::fprintf(stderr, "bridge_bench: no results within %d s\n",
                                  kTimeoutMs / 1000);
      if (loop == 0 && results().received) {
        const QJsonObject& data = results().data;
        std::printf("native calls from a built-in page, after %d warm-up calls of each kind\n",
                    kWarmUpCalls);
        printRow("synchronous call (return value)", data.value("sync").toArray());
        printRow("asynchronous call (reply message)", data.value("reply").toArray());
        const int wrong = data.value("wrong").toInt();
        if (wrong) std::printf("wrong values returned: %d\n", wrong);
        exitCode = wrong ? 1 : 0;
      }
      // Closing the page and letting pending events run happens inside this block, so the host,
      // delegate and window are all gone before CefShutdown.
      host.DelPage(page);
      QCoreApplication::processEvents();
    }
  }
  CefShutdown();
  return exitCode;
}
