#ifndef APPLICATIONS_CLIENT_PANORA_WINDOW_LATER_STARTS_H_
#define APPLICATIONS_CLIENT_PANORA_WINDOW_LATER_STARTS_H_

#include <QObject>
#include <QString>

#include <string>

class BrowserContext;
class QLocalServer;
class QLocalSocket;

// The running program's side of a later start with the same profile: that start connects to a
// local socket in the settings folder, only the user can reach it, and asks for a window, which
// opens on the start address before the answer goes back.
class LaterStartServer : public QObject {
  Q_OBJECT

 public:
  LaterStartServer(BrowserContext* context, std::wstring startUrl, QObject* parent = nullptr);

  // Listens on `socketPath`, replacing what a killed copy left there (the caller holds the
  // profile, so no running copy serves it). False, with `problem` saying why, when it cannot.
  bool listen(const QString& socketPath, QString* problem);

 private:
  void onConnection();
  void onRequest(QLocalSocket* socket);

  BrowserContext* context_;
  std::wstring startUrl_;
  QLocalServer* server_;
};

// The later start's side: asks the program serving `socketPath` for a window. True once it has
// opened it; false when nobody answered within `timeoutMs` (a copy still starting gets that long
// to begin listening).
bool AskRunningProgramForWindow(const QString& socketPath, int timeoutMs);

#endif  // APPLICATIONS_CLIENT_PANORA_WINDOW_LATER_STARTS_H_
