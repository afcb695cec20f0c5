/*
 * Sets up Qt inside a program whose own loop is the engine's. A timer, once started, drains Qt's
 * event queue every 50 ms from within that loop. AppInit must run first, because StartMessageLoop
 * and StopMessageLoop use the timer it makes.
 */
#include "applications/client/panora/panora.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <iostream>

#include "applications/client/panora/window/later_starts.h"
#include "platform/cef_process.h"

namespace {

// The application object keeps references to the argument count and vector, so they live here.
int s_argc = 0;
char** s_argv = nullptr;
QTimer* timer = nullptr;

constexpr int kPumpPeriodMs = 50;

}  // namespace

void AppInit(int argc, char** argv) {
  s_argc = argc;
  s_argv = argv;
  // Qt reads this attribute only when the application object is built, so it is set just before.
  QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
  new QApplication(s_argc, s_argv);
  QCoreApplication::addLibraryPath(QStringLiteral("."));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":resources/images/app.png")));
  if (!timer) {
    timer = new QTimer;
    // The timer is both sender and context, so the connection ends when the timer goes.
    QObject::connect(timer, &QTimer::timeout, timer,
                     [] { QCoreApplication::processEvents(QEventLoop::AllEvents); });
  }
}

void StartMessageLoop() { timer->start(kPumpPeriodMs); }

int AppExec() {
  CefRunMessageLoop();
  return 0;
}

void StopMessageLoop() { timer->stop(); }

LaterStartServer* ServeLaterStarts(BrowserContext* context, const char* socketPath,
                                   const wchar_t* startUrl) {
  // The server is returned even when listening fails; the caller still owns it and frees it
  // through StopServingLaterStarts.
  auto* server = new LaterStartServer(context, startUrl);
  QString problem;
  if (!server->listen(QString::fromLocal8Bit(socketPath), &problem))
    std::cerr << "Later starts cannot reach this program (" << socketPath << ": "
              << problem.toStdString() << "); they say so and end" << std::endl;
  return server;
}

void StopServingLaterStarts(LaterStartServer* server) { delete server; }

bool HandOverToRunningProgram(const char* socketPath, int timeoutMs) {
  return AskRunningProgramForWindow(QString::fromLocal8Bit(socketPath), timeoutMs);
}
