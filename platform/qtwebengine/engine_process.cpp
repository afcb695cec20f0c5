// The engine's process entry points and message loop, on Qt's event loop.
#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QWebEngineUrlScheme>

#include <cstdlib>
#include <string>

#include "platform/cef_main_args.h"
#include "platform/cef_process.h"
#include "platform/cef_settings.h"
#include "platform/framework_state.h"
#include "platform/qtwebengine/address_mapping.h"
#include "platform/qtwebengine/engine_context.h"
#include "platform/qtwebengine/script_bridge.h"

namespace {

QPointer<QEventLoop>& runningLoop() {
  static QPointer<QEventLoop> loop;
  return loop;
}

// Chromium reads its switches from this variable when the first engine object is made.
void passSwitchesToChromium(const CefSettings& settings) {
  std::string flags;
  if (const char* existing = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS")) flags = existing;
  auto add = [&flags](const std::string& flag) {
    if (!flags.empty()) flags += ' ';
    flags += "--" + flag;
  };
  for (const std::string& commandSwitch : vesk::FrameworkState::instance().switches)
    add(commandSwitch);
  std::string locale = settings.locale.ToString();
  if (locale.empty()) locale = vesk::FrameworkState::instance().locale;
  if (!locale.empty()) add("lang=" + locale);
  if (settings.log_severity == LOGSEVERITY_DISABLE) {
    add("disable-logging");
    add("log-level=3");
  }
  setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
}

}  // namespace

int CefExecuteProcess(const CefMainArgs&, CefRefPtr<CefApp>, void*) {
  // Qt WebEngine runs its helper processes from its own executable, so this process is always
  // the browser process. The built-in pages' scheme must be known before the application
  // object exists.
  if (!QCoreApplication::instance()) {
    static bool registered = false;
    if (!registered) {
      QWebEngineUrlScheme scheme(vesk::kInternalScheme);
      scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
      // A local scheme: web content may not navigate to, open, frame or fetch the built-in
      // pages; they themselves may load their own scheme and the bridge.
      scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled |
                      QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
      QWebEngineUrlScheme::registerScheme(scheme);
      vesk::ScriptBridge::registerScheme();
      registered = true;
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  }
  return -1;
}

bool CefInitialize(const CefMainArgs&, const CefSettings& settings, CefRefPtr<CefApp>, void*) {
  if (!QCoreApplication::instance() || vesk::EngineContext::instance()) return false;
  passSwitchesToChromium(settings);
  vesk::EngineContext::start(settings);
  return true;
}

void CefShutdown() { vesk::EngineContext::stop(); }

void CefRunMessageLoop() {
  if (!QCoreApplication::instance() || runningLoop()) return;
  QEventLoop loop;
  runningLoop() = &loop;
  loop.exec();
}

void CefQuitMessageLoop() {
  if (runningLoop()) runningLoop()->quit();
}

bool CefCurrentlyOn(cef_thread_id_t thread_id) {
  const QCoreApplication* app = QCoreApplication::instance();
  return thread_id == TID_UI && app && QThread::currentThread() == app->thread();
}
