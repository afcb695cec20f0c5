#include "platform/vesk.h"

#include <QString>

#include "platform/framework_state.h"
#include "platform/vesk_app.h"

namespace vesk {

void InitCefApp(CefRefPtr<CefApp>& app, int, char**) { app = new VeskApp; }

bool InsertResourceFileMap(const std::wstring& name, const std::wstring& zipPath,
                           const std::wstring& password) {
  const std::string host = QString::fromStdWString(name).toLower().toStdString();
  FrameworkState::instance().archives.erase(host);
  if (host.empty()) return false;
  std::unique_ptr<ResourceArchive> archive =
      ResourceArchive::Load(QString::fromStdWString(zipPath).toStdString(),
                            QString::fromStdWString(password).toStdString());
  if (!archive) return false;
  FrameworkState::instance().archives[host] = std::move(archive);
  return true;
}

}  // namespace vesk
