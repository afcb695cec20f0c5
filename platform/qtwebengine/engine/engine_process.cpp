// The engine's process entry points and message loop, on Qt's event loop.
#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QStringList>
#include <QThread>
#include <QWebEngineUrlScheme>

#include <string>

#include <unistd.h>

#include "platform/application_arguments.h"
#include "platform/cef_main_args.h"
#include "platform/cef_process.h"
#include "platform/cef_settings.h"
#include "platform/qtwebengine/archive_scheme/address_mapping.h"
#include "platform/qtwebengine/pages/drawing_backend.h"
#include "platform/qtwebengine/engine/engine_context.h"
#include "platform/qtwebengine/engine/helper_process.h"
#include "platform/qtwebengine/dialogs/dialog_relay.h"
#include "platform/qtwebengine/scripting/script_bridge.h"

namespace {

QPointer<QEventLoop>& runningLoop() {
  static QPointer<QEventLoop> loop;
  return loop;
}

// The settings decide the engine's switches and its sandbox: the application object's arguments
// carry them (see ApplicationArguments), and the engine would ignore those while this variable
// is set, or turn its sandbox off behind the settings' back while that one is.
void clearEngineVariables() {
  qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
}

// Why the engine cannot start with these settings, or empty when it can.
QString startProblem(const CefSettings& settings) {
  if (!settings.no_sandbox && geteuid() == 0)
    return QStringLiteral("its sandbox does not run as root (the \"no sandbox\" setting is off)");
  const QStringList arguments = QCoreApplication::arguments();
  for (const std::string& commandSwitch : vesk::EngineSwitches(settings)) {
    if (!arguments.contains(QString::fromStdString(commandSwitch)))
      return QStringLiteral("the application object was made without the engine switch ") +
             QString::fromStdString(commandSwitch);
  }
  return QString();
}

}  // namespace

int CefExecuteProcess(const CefMainArgs& args, CefRefPtr<CefApp>, void*) {
  if (vesk::IsHelperProcess(args.argc, args.argv))
    return vesk::RunHelperProcess(args.argc, args.argv);
  // The browser process: the built-in pages' scheme must be known before the application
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
      vesk::DialogRelay::registerScheme();
      registered = true;
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  }
  return -1;
}

bool CefInitialize(const CefMainArgs&, const CefSettings& settings, CefRefPtr<CefApp>, void*) {
  if (!QCoreApplication::instance() || vesk::EngineContext::instance()) return false;
  const QString problem = startProblem(settings);
  if (!problem.isEmpty()) {
    qCritical("The engine cannot start: %s.", qPrintable(problem));
    return false;
  }
  clearEngineVariables();
  vesk::chooseDrawingBackend();
  vesk::UseOwnExecutableAsHelper();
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
