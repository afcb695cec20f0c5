#include "platform/vesk.h"

#include <QDebug>
#include <QFileInfo>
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
  const QString path = QString::fromStdWString(zipPath);
  std::string problem;
  std::unique_ptr<ResourceArchive> archive = ResourceArchive::Load(
      path.toStdString(), QString::fromStdWString(password).toStdString(), &problem);
  if (!archive) {
    // A missing archive is the program's to report; one that is there but unusable only shows
    // here.
    if (QFileInfo::exists(path)) {
      qWarning().noquote() << path << QString::fromStdString(problem)
                           << "- the pages under" << QStringLiteral("chrome://%1/").arg(
                                                         QString::fromStdString(host))
                           << "cannot be shown";
    }
    return false;
  }
  FrameworkState::instance().archives[host] = std::move(archive);
  return true;
}

}  // namespace vesk
