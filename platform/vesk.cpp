/*
 * Exposes the framework's entry points: creating the application object, and serving zip archives
 * registered by lowercased name in the shared framework state. Registration replaces whatever was
 * stored under the name. Reads look the entry up in that same map through the archive's Find.
 */
#include "platform/vesk.h"

#include <QString>

#include "platform/framework/framework_state.h"
#include "platform/framework/vesk_app.h"

namespace vesk {

void InitCefApp(CefRefPtr<CefApp>& app, int, char**) { app = new VeskApp; }

namespace {

std::string archiveHost(const std::wstring& name) {
  // Lowercasing makes names that differ only in case share one archive.
  return QString::fromStdWString(name).toLower().toStdString();
}

}  // namespace

bool InsertResourceFileMap(const std::wstring& name, const std::wstring& zipPath,
                           const std::wstring& password) {
  const std::string host = archiveHost(name);
  // Erasing first means that an empty name or a failed load leaves nothing served under the name,
  // not the archive it had before.
  FrameworkState::instance().archives.erase(host);
  if (host.empty()) return false;
  std::unique_ptr<ResourceArchive> archive =
      ResourceArchive::Load(QString::fromStdWString(zipPath).toStdString(),
                            QString::fromStdWString(password).toStdString());
  if (!archive) return false;
  FrameworkState::instance().archives[host] = std::move(archive);
  return true;
}

bool ReadResourceFile(const std::wstring& name, const std::string& path, std::string& content) {
  const auto& archives = FrameworkState::instance().archives;
  const auto archive = archives.find(archiveHost(name));
  if (archive == archives.end()) return false;
  const std::string* entry = archive->second->Find(path);
  if (!entry) return false;
  content = *entry;
  return true;
}

}  // namespace vesk
